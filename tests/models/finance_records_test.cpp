/*
 * Checks how cash-book entries (FinanceTransaction) are read from JSON and written back in two
 * forms: an API form and a stored form. Also checks the FinanceCategory reader and
 * CashBookFormat's money and date text. The entry helper builds each test object around a valid
 * amount, so only the field under test can change the outcome.
 */
#include <gtest/gtest.h>

#include "models/cash_book_format.h"
#include "models/finance_category.h"
#include "models/finance_transaction.h"
#include "support/qt_printers.h"

namespace {

FinanceTransaction entry(const std::string& fields) {
  // amount is required (see the failing list), so every helper object carries one. The empty check
  // avoids a stray comma when no fields are added.
  return FinanceTransaction::fromJson(Json::parse(R"({"amount":1000)" + (fields.empty() ? "" : "," + fields) + "}"));
}

// Both id fields accept a JSON integer or decimal text with surrounding spaces, as in " 12 "
// giving 12. Anything else (a real, bool, object, array, out-of-range number, mixed or hex text)
// becomes nullopt instead of failing the entry.
TEST(FinanceRecordsTest, EntryIdsAreTolerant) {
  struct Case {
    const char* value;
    std::optional<qint64> id;
  } cases[] = {
      {"12", 12},
      {R"("12")", 12},
      {R"(" 12 ")", 12},
      {R"("12a")", std::nullopt},
      {"12.5", std::nullopt},
      {"null", std::nullopt},
      {"true", std::nullopt},
      {R"({"id":1})", std::nullopt},
      {"[12]", std::nullopt},
      {"18446744073709551615", std::nullopt},
      {R"("0x1F")", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(entry(std::string(R"("id":)") + c.value).id, c.id);
    EXPECT_EQ(entry(std::string(R"("finance_category_id":)") + c.value).financeCategoryId, c.id);
  }
  EXPECT_EQ(entry("").id, std::nullopt);
  EXPECT_EQ(entry("").financeCategoryId, std::nullopt);
}

TEST(FinanceRecordsTest, EntryFieldsAndWhatFailsTheRead) {
  // The finance_category object's name wins over the category text, and the text id "3" still
  // reads as 3.
  const FinanceTransaction full = FinanceTransaction::fromJson(Json::parse(R"({
    "id": 7, "type": "income", "amount": 1250000.5, "description": "Modal awal",
    "transaction_date": "2026-12-14", "finance_category_id": "3",
    "finance_category": {"id": 3, "name": "Modal"}, "category": "Lain"})"));
  EXPECT_EQ(full.type, "income");
  EXPECT_DOUBLE_EQ(full.amount, 1250000.5);
  EXPECT_EQ(full.category, "Modal");  // the object wins over the text
  EXPECT_EQ(full.description, "Modal awal");
  EXPECT_EQ(full.date.date(), QDate(2026, 12, 14));
  EXPECT_EQ(full.financeCategoryId, 3);

  // With only an amount, type defaults to "expense" and description to empty.
  const FinanceTransaction bare = entry("");
  EXPECT_EQ(bare.type, "expense");
  EXPECT_EQ(bare.description, "");

  // Category text is used only when finance_category is missing or null. A present object decides
  // alone, even when it is empty. Non-text category text quietly gives an empty name.
  struct Category {
    const char* fields;
    const char* name;
  } categories[] = {
      {R"("category":"Sewa")", "Sewa"},
      {R"("category":5)", ""},
      {R"("finance_category":null,"category":"Sewa")", "Sewa"},
      {R"("finance_category":{},"category":"Sewa")", ""},
      {R"("finance_category":{"name":null})", ""},
  };
  for (const auto& c : categories) {
    SCOPED_TRACE(c.fields);
    EXPECT_EQ(entry(c.fields).category, c.name);
  }

  // A bad transaction_date fails the read even when a valid "date" is present, so the fallback
  // applies only when transaction_date is missing or null.
  const char* failing[] = {
      R"({"amount":"1000"})",
      R"({})",
      R"({"amount":null})",
      R"({"amount":1,"type":1})",
      R"({"amount":1,"description":false})",
      R"({"amount":1,"finance_category":"Sewa"})",
      R"({"amount":1,"finance_category":{"name":3}})",
      R"({"amount":1,"transaction_date":"kemarin"})",
      R"({"amount":1,"transaction_date":20261214})",
      R"({"amount":1,"transaction_date":"kemarin","date":"2026-12-14"})",
  };
  for (const char* json : failing) {
    SCOPED_TRACE(json);
    EXPECT_THROW(FinanceTransaction::fromJson(Json::parse(json)), JsonReadError);
  }
}

// With neither date key the entry takes the current time, bounded here by a second of slack before
// and the clock after the read.
TEST(FinanceRecordsTest, EntryDateFallsBack) {
  EXPECT_EQ(entry(R"("date":"2026-11-30T10:15:00")").date, QDateTime(QDate(2026, 11, 30), QTime(10, 15)));
  EXPECT_EQ(entry(R"("transaction_date":null,"date":"2026-11-30")").date.date(), QDate(2026, 11, 30));
  const QDateTime before = QDateTime::currentDateTime();
  const QDateTime read = entry("").date;
  EXPECT_GE(read, before.addSecs(-1));
  EXPECT_LE(read, QDateTime::currentDateTime());
}

TEST(FinanceRecordsTest, WrittenForms) {
  FinanceTransaction t;
  t.type = "income";
  t.amount = 50000;
  t.category = "Modal";
  t.description = "  setoran ";
  t.date = QDateTime(QDate(2026, 3, 5), QTime(23, 59));
  EXPECT_EQ(
      t.toApiJson().dump(),
      R"({"finance_category_id":null,"type":"income","amount":50000.0,"description":"  setoran ","transaction_date":"2026-03-05"})");
  t.financeCategoryId = 9;
  t.id = 4;
  EXPECT_EQ(t.toApiJson()["finance_category_id"], 9);
  EXPECT_EQ(
      t.toJson().dump(),
      R"({"id":4,"type":"income","amount":50000.0,"category":"Modal","description":"  setoran ","date":"2026-03-05T23:59:00.000","finance_category_id":9})");
}

TEST(FinanceRecordsTest, CategoryReader) {
  // A category id may be text digits but must be present and not null. name defaults to empty, and
  // type, if present, must be text.
  EXPECT_EQ(FinanceCategory::fromJson(Json::parse(R"({"id":"9","name":"Sewa"})")), (FinanceCategory{9, "Sewa"}));
  EXPECT_EQ(FinanceCategory::fromJson(Json::parse(R"({"id":2,"type":"income"})")), (FinanceCategory{2, ""}));
  for (const char* json :
       {R"({"name":"Sewa"})", R"({"id":"x"})", R"({"id":null})", R"({"id":1,"name":2})", R"({"id":1,"type":3})"}) {
    SCOPED_TRACE(json);
    EXPECT_THROW(FinanceCategory::fromJson(Json::parse(json)), JsonReadError);
  }
}

// Money is "Rp " with a space, dots between thousands and a leading minus. Halves round away from
// zero (1499.5 gives 1.500, 12.5 gives 13), and -0.4 rounds to "Rp 0" with no minus. An invalid
// date gives empty text.
TEST(FinanceRecordsTest, CashBookMoneyAndDate) {
  struct Case {
    double amount;
    const char* text;
  } cases[] = {
      {1250000, "Rp 1.250.000"}, {-1250000, "-Rp 1.250.000"}, {0, "Rp 0"},    {999, "Rp 999"},
      {1000, "Rp 1.000"},        {1499.5, "Rp 1.500"},        {-0.4, "Rp 0"}, {12.5, "Rp 13"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CashBookFormat::money(c.amount), c.text);
  }
  EXPECT_EQ(CashBookFormat::date(QDateTime(QDate(2026, 8, 5), QTime(9, 0))), "05 Agu 2026");
  EXPECT_EQ(CashBookFormat::date(QDateTime(QDate(2026, 12, 31), QTime(0, 0))), "31 Des 2026");
  EXPECT_EQ(CashBookFormat::date(QDateTime()), "");
}

}  // namespace
