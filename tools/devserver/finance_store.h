#pragma once

#include <map>
#include <string>
#include <vector>

#include "store_state.h"

// The cash book of one tenant in the stand-in: entries per outlet and the
// categories of both kinds. Kept in a StoreData extension slot; reach it only
// inside StoreState::read/write.
namespace devserver {

struct FinanceCategoryRecord {
  int id = 0;
  std::string name;
  std::string type;  // "expense" or "income"
};

struct FinanceEntryRecord {
  int id = 0;
  int outletId = 0;
  int categoryId = 0;
  std::string type;
  double amount = 0;
  std::string description;
  std::string transactionDate;  // "2026-12-15"
  std::string createdAt;
};

struct FinanceTenant {
  std::vector<FinanceCategoryRecord> categories;
  std::vector<FinanceEntryRecord> entries;
  int nextCategoryId = 1;
  int nextEntryId = 1;

  const FinanceCategoryRecord* category(int id) const;
  Json entryJson(const FinanceEntryRecord& entry) const;
};

struct FinanceData {
  std::map<std::string, FinanceTenant> tenants;
};

// The tenant's cash book, seeded with demo categories and entries on first
// use for the demo tenant (other tenants start empty).
FinanceTenant& financeTenant(StoreData& data, const std::string& slug);

// Test helpers.
int financeEntryCount(StoreData& data, const std::string& slug);
// Adds an entry under the first category of its kind; returns its id.
int addFinanceEntry(StoreData& data, const std::string& slug, int outletId, const std::string& type, double amount,
                    const std::string& description, const std::string& date);

}  // namespace devserver
