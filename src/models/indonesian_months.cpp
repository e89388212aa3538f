#include "models/indonesian_months.h"

#include <array>

namespace {

constexpr std::array<const char*, 12> kAbbreviations = {"Jan", "Feb", "Mar", "Apr", "Mei", "Jun",
                                                        "Jul", "Agt", "Sep", "Okt", "Nov", "Des"};
constexpr std::array<const char*, 12> kNames = {"Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
                                                "Juli",    "Agustus",  "September", "Oktober", "November", "Desember"};

}  // namespace

QString indonesianMonthAbbreviation(int month) {
  if (month < 1 || month > 12) return {};
  return QString::fromLatin1(kAbbreviations[std::size_t(month - 1)]);
}

QString indonesianMonthName(int month) {
  if (month < 1 || month > 12) return {};
  return QString::fromLatin1(kNames[std::size_t(month - 1)]);
}
