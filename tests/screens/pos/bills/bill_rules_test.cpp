/*
 * Pins BillRules' text helpers: how long ago a bill was opened, the card and banner subtitles and
 * the banner title, and which failure text a cashier sees. It also pins RequestFate's verdict on
 * whether a failed request may already have been applied on the server. Every time is measured
 * from one fixed `now`, so no case depends on the clock.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include <stdexcept>

#include "screens/pos/bills/bill_rules.h"
#include "services/http/http_error.h"
#include "services/http/request_fate.h"
#include "support/checkout_fakes.h"

namespace {

TEST(BillRules, ElapsedTimeInMinutesAndHours) {
  const QDateTime now = QDateTime::fromString(QStringLiteral("2026-12-16T10:00:00Z"), Qt::ISODate);
  struct Case {
    std::optional<qint64> secondsAgo;
    const char* text;
  };
  // Under a minute, and also an opening time in the future, reads as "baru saja". Below an hour it
  // shows minutes; from an hour on it shows hours plus the remaining minutes, leaving the minutes
  // out when they are 0 (120 min gives "2j"). Leftover seconds are dropped (26 h 59 s gives
  // "26j"). No opening time at all gives "".
  const Case cases[] = {
      {std::nullopt, ""},      {30, "baru saja"}, {59, "baru saja"},   {60, "1m"},          {59 * 60, "59m"},
      {90 * 60, "1j 30m"},     {120 * 60, "2j"},  {125 * 60, "2j 5m"}, {-300, "baru saja"},  // a clock ahead of ours
      {26 * 3600 + 59, "26j"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<QDateTime> opened;
    // secondsAgo is subtracted, so a positive value means the bill was opened in the past and -300
    // puts the opening five minutes after now.
    if (c.secondsAgo) opened = now.addSecs(-*c.secondsAgo);
    EXPECT_EQ(BillRules::elapsedFrom(opened, now), c.text);
  }
}

TEST(BillRules, TheCardCountsPiecesTheBannerCountsLines) {
  const QDateTime now = QDateTime::fromString(QStringLiteral("2026-12-16T10:00:00Z"), Qt::ISODate);
  OpenBill bill;
  for (int i = 0; i < 3; ++i) {
    SaleItemResponse line;
    line.productName = QStringLiteral("Produk %1").arg(i);
    line.quantity = 2;
    bill.items.append(line);
  }
  bill.grandTotal = 45000;
  // The card counts pieces: three lines of quantity 2 give "6 item". The elapsed part and its " •
  // " appear only once openedAt is set.
  EXPECT_EQ(BillRules::cardSubtitle(bill, now), "6 item");
  bill.openedAt = now.addSecs(-90 * 60);
  EXPECT_EQ(BillRules::cardSubtitle(bill, now), "6 item • 1j 30m");
  // The banner counts lines, not pieces: the same three lines give "3 item", followed by the
  // formatted total.
  EXPECT_EQ(BillRules::bannerSubtitle(bill.items.size(), bill.grandTotal), "3 item terkirim • Rp45.000");
  EXPECT_EQ(BillRules::bannerTitle(QStringLiteral("Meja 4")), "Bill: Meja 4");
  EXPECT_EQ(BillRules::bannerTitle(std::nullopt), "Bill: -");
  // A missing name and an empty name both show "-".
  EXPECT_EQ(BillRules::bannerTitle(QString()), "Bill: -");
}

TEST(BillRules, FailureTextsAndLostAnswers) {
  HttpResponse withMessage;
  withMessage.status = 409;
  withMessage.body = Json{{"message", "Bill sudah diubah"}};
  HttpResponse withoutMessage;
  withoutMessage.status = 500;
  withoutMessage.body = Json{{"message", 12}};
  // The message is used only when the body holds it as a string. The 500's numeric message, and
  // the timeout with no response at all, fall back to the caller's fixed text, while a non-HTTP
  // exception gets a generic text whatever fixed text is passed.
  const HttpError conflict(HttpError::Kind::BadResponse, {}, withMessage, QStringLiteral("409"));
  const HttpError bare(HttpError::Kind::BadResponse, {}, withoutMessage, QStringLiteral("500"));
  HttpError timeout(HttpError::Kind::Timeout, {}, std::nullopt, QStringLiteral("timed out"));
  timeout.setOutcomeUnknown(true);
  const HttpError refused(HttpError::Kind::Connection, {}, std::nullopt, QStringLiteral("refused"));
  const std::runtime_error other("unreadable");
  const QString fixed = QStringLiteral("Gagal menambah pesanan");

  EXPECT_EQ(BillRules::failureText(conflict, fixed), "Bill sudah diubah");
  EXPECT_EQ(BillRules::failureText(bare, fixed), fixed);
  EXPECT_EQ(BillRules::failureText(timeout, fixed), fixed);
  EXPECT_EQ(BillRules::failureText(other, fixed), "Terjadi kesalahan");

  // Uncertain covers the timeout marked outcome-unknown, the 500 and the unknown exception. A
  // refused connection and a 409 answer count as not applied.
  EXPECT_EQ(RequestFate::of(timeout), RequestFate::Kind::Uncertain);
  EXPECT_EQ(RequestFate::of(refused), RequestFate::Kind::NotApplied);  // it never reached the server
  EXPECT_EQ(RequestFate::of(conflict), RequestFate::Kind::NotApplied);
  EXPECT_EQ(RequestFate::of(bare), RequestFate::Kind::Uncertain);
  EXPECT_EQ(RequestFate::of(other), RequestFate::Kind::Uncertain);
}

}  // namespace
