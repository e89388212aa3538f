// Every reader of the payment methods' words, colours and icons, over every
// code and alias in every way a server writes it: what each screen shows for
// a method stays as it is whichever table the words come from.
#include <gtest/gtest.h>

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "models/payment_method.h"
#include "models/payment_vocabulary.h"
#include "models/sale_response.h"
#include "screens/laundry/laundry_vocabulary.h"
#include "screens/sales/daily_sales_report_controller.h"
#include "screens/sales/sale_labels.h"
#include "support/qt_printers.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"

namespace {

using Icon = PaymentMethod::Icon;

// What each reader shows for one spelling, written as the vocabulary holds it
// (lower case, "_" between words). nullptr: the reader shows the text as sent.
struct Pin {
  const char* spelling;
  const char* historyLabel;  // the history and the transaction detail
  const char* reportKey;     // the report's breakdown row
  const char* reportLabel;   // the report's rows and chips; a blank method shows "-"
  QColor reportColour;
  const char* filter;        // the report filter that takes it, besides "all"
  const char* laundryLabel;  // the laundry's label of a method id; "" shows "-"
  Icon pageIcon;             // the payment page's icon of a method with this code
};

const Pin kPins[] = {
    {"cash", "Tunai", "cash", "Tunai", AppPalette::successDark, "cash", "Tunai", Icon::cash},
    {"qris", "QRIS", "qris", "QRIS", AppPalette::primary, "qris", "QRIS", Icon::qrCode},
    {"ewallet", nullptr, "ewallet", "E-Wallet", AppPalette::sky, "ewallet", "E-Wallet", Icon::wallet},
    {"e_wallet", nullptr, "ewallet", "E-Wallet", AppPalette::sky, "ewallet", nullptr, Icon::wallet},
    {"wallet", nullptr, "wallet", "E-Wallet", AppPalette::sky, "ewallet", nullptr, Icon::wallet},
    {"card", nullptr, "card", "Kartu", AppPalette::warning, "card", "Kartu", Icon::card},
    {"debit_card", nullptr, "card", "Kartu", AppPalette::warning, "card", nullptr, Icon::card},
    {"credit_card", nullptr, "card", "Kartu", AppPalette::warning, "card", nullptr, Icon::card},
    {"debit", "Debit", "debit", "Kartu", AppPalette::warning, "card", nullptr, Icon::card},
    {"credit", "Kredit", "credit", "Kartu", AppPalette::warning, "card", nullptr, Icon::card},
    {"transfer", "Transfer", "transfer", "Transfer", AppPalette::violet, "transfer", "Transfer", Icon::bank},
    {"bank_transfer", nullptr, "transfer", "Transfer", AppPalette::violet, "transfer", nullptr, Icon::bank},
    // Outside the vocabulary: a brand only the payment page knows, and none.
    {"gopay", nullptr, "gopay", nullptr, AppPalette::muted, "", nullptr, Icon::wallet},
    {"", nullptr, "", nullptr, AppPalette::muted, "", nullptr, Icon::generic},
};

// The ways a server writes a method.
struct Form {
  const char* name;
  QString (*write)(const QString&);
};
const Form kForms[] = {
    {"as held", [](const QString& s) { return s; }},
    {"upper case", [](const QString& s) { return s.toUpper(); }},
    {"blanks around", [](const QString& s) { return QStringLiteral(" %1 ").arg(s); }},
    {"dashes", [](const QString& s) { return QString(s).replace(QLatin1Char('_'), QLatin1Char('-')); }},
};

const char* const kFilterKeys[] = {"all", "cash", "qris", "ewallet", "card", "transfer"};

SaleResponse saleWith(const QString& method) {
  SaleResponse sale;
  sale.paymentMethod = method;
  sale.status = QStringLiteral("completed");
  sale.grandTotal = 1000;
  return sale;
}

TEST(PaymentVocabularyReaders, EverySpellingInEveryFormReadsAsBefore) {
  for (const Pin& pin : kPins) {
    const QString spelling = QString::fromUtf8(pin.spelling);
    for (const Form& form : kForms) {
      const QString sent = form.write(spelling);
      SCOPED_TRACE(QStringLiteral("%1 (%2): \"%3\"").arg(spelling, QLatin1String(form.name), sent).toStdString());

      // The history lower-cases only.
      const bool historyKnows = pin.historyLabel && sent.toLower() == spelling;
      EXPECT_EQ(HistoryLabels::paymentLabel(sent), historyKnows ? QString::fromUtf8(pin.historyLabel) : sent);

      // The report trims, lower-cases and reads "-" as "_".
      EXPECT_EQ(ReportLabels::normalizeMethod(sent), QString::fromUtf8(pin.reportKey));
      const QString otherLabel = sent.trimmed().isEmpty() ? QStringLiteral("-") : sent;
      EXPECT_EQ(ReportLabels::paymentLabel(sent), pin.reportLabel ? QString::fromUtf8(pin.reportLabel) : otherLabel);
      EXPECT_EQ(ReportLabels::paymentColor(sent), pin.reportColour);
      for (const char* key : kFilterKeys) {
        const bool takes = QLatin1String(key) == QLatin1String("all") || QLatin1String(key) == QLatin1String(pin.filter);
        EXPECT_EQ(ReportLabels::methodMatchesFilter(sent, QString::fromUtf8(key)), takes) << "filter " << key;
        EXPECT_EQ(DailySalesReportController::filterByMethod({saleWith(sent)}, key).size(), takes ? 1 : 0)
            << "filter " << key;
      }

      // The laundry compares exactly.
      const QString laundryOther = sent.isEmpty() ? QStringLiteral("-") : sent;
      EXPECT_EQ(laundryPaymentLabel(sent),
                pin.laundryLabel && sent == spelling ? QString::fromUtf8(pin.laundryLabel) : laundryOther);

      // The payment page looks for words inside the lower-cased code; a cash
      // method shows the cash icon whatever its code.
      for (bool isCash : {false, true}) {
        PaymentMethod method;
        method.code = sent;
        method.isCash = isCash;
        EXPECT_EQ(method.icon(), isCash ? Icon::cash : pin.pageIcon) << (isCash ? "cash method" : "");
      }
    }
  }
}

// The breakdown groups by the report's key, not by label: "debit", "credit"
// and "card" are three rows, each "Kartu".
TEST(PaymentVocabularyReaders, TheBreakdownSumsEverySpellingUnderItsReportKey) {
  QList<SaleResponse> counted;
  QMap<QString, int> expected;
  for (const Pin& pin : kPins) {
    for (const Form& form : kForms) {
      counted.append(saleWith(form.write(QString::fromUtf8(pin.spelling))));
      expected[QString::fromUtf8(pin.reportKey)] += 1;
    }
  }
  QMap<QString, int> rows;
  for (const MethodAggregateRow& row : DailySalesReportController::aggregateRows(counted)) {
    EXPECT_FALSE(rows.contains(row.method)) << row.method.toStdString();
    rows[row.method] = row.count;
    EXPECT_DOUBLE_EQ(row.total, 1000.0 * row.count);
  }
  EXPECT_EQ(rows, expected);
}

// A method added to the table without its row above would go unpinned.
TEST(PaymentVocabularyReaders, EveryCodeAndAliasOfTheTableIsPinned) {
  QStringList pinned;
  for (const Pin& pin : kPins)
    if (PaymentVocabulary::read(QString::fromUtf8(pin.spelling)).kind) pinned << QString::fromUtf8(pin.spelling);
  QStringList held;
  for (const PaymentKind& kind : PaymentVocabulary::kinds()) {
    held << kind.code;
    for (const PaymentAlias& alias : kind.aliases) held << alias.spelling;
    EXPECT_TRUE(AppIcons::exists(kind.icon)) << kind.icon.toStdString();
  }
  pinned.sort();
  held.sort();
  EXPECT_EQ(pinned, held);
}

TEST(PaymentVocabularyReaders, TheReportFilterOffersEveryMethodInItsOrder) {
  QStringList options;
  for (const PaymentMethodFilterOption& o : DailySalesReportController::paymentFilterOptions())
    options << o.key + "=" + o.label + "=" + o.icon;
  EXPECT_EQ(options,
            (QStringList{"all=Semua Metode=filter", "cash=Tunai=payments", "qris=QRIS=qr_code",
                         "ewallet=E-Wallet=wallet", "card=Kartu=credit_card", "transfer=Transfer=account_balance"}));
  for (qsizetype i = 0; i < options.size(); ++i)
    EXPECT_EQ(DailySalesReportController::filterLabel(options[i].section('=', 0, 0)), options[i].section('=', 1, 1));
  EXPECT_EQ(DailySalesReportController::filterLabel("debit"), "Semua Metode");
}

}  // namespace
