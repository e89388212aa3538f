// The payment methods' table itself: what keeps each spelling reachable and
// each lookup unambiguous. What the screens show for each spelling is pinned
// in tests/screens/payment_vocabulary_readers_test.cpp.
#include <gtest/gtest.h>

#include <QSet>

#include "models/payment_vocabulary.h"
#include "support/qt_printers.h"

namespace {

// The readers lower-case, trim and turn "-" into "_" before they look a
// spelling up (the history only lower-cases), so a spelling held in any other
// form, or held twice, is never found or found for the wrong method.
TEST(PaymentVocabulary, EverySpellingIsHeldOnceAsTheReadersLookItUp) {
  QSet<QString> spellings;
  QSet<int> ranks;
  for (const PaymentKind& kind : PaymentVocabulary::kinds()) {
    SCOPED_TRACE(kind.code.toStdString());
    QStringList own{kind.code};
    for (const PaymentAlias& alias : kind.aliases) own << alias.spelling;
    for (const QString& spelling : own) {
      EXPECT_FALSE(spelling.isEmpty());
      EXPECT_EQ(spelling, spelling.trimmed().toLower().replace('-', '_'));
      EXPECT_FALSE(spelling.contains(' ')) << spelling.toStdString();
      EXPECT_FALSE(spellings.contains(spelling)) << spelling.toStdString() << " is held twice";
      spellings.insert(spelling);
      EXPECT_EQ(PaymentVocabulary::read(spelling).kind, &kind) << spelling.toStdString();
    }
    // An empty word would be inside every code.
    for (const QString& word : kind.words) EXPECT_TRUE(!word.isEmpty() && word == word.toLower()) << word.toStdString();
    EXPECT_FALSE(kind.reportLabel.isEmpty());
    EXPECT_FALSE(ranks.contains(kind.pageRank)) << "two methods share the payment page's rank " << kind.pageRank;
    ranks.insert(kind.pageRank);
    EXPECT_EQ(PaymentVocabulary::read(kind.code).reportKey, kind.code);
  }
  EXPECT_EQ(PaymentVocabulary::read("gopay").kind, nullptr);
  EXPECT_EQ(PaymentVocabulary::read("").kind, nullptr);
  EXPECT_EQ(PaymentVocabulary::read("Cash").kind, nullptr);
}

// The payment page tries the methods by rank: a code with the words of two
// methods shows the icon of the one ranked first.
TEST(PaymentVocabulary, TheFirstRankedMethodWhoseWordACodeHoldsGivesItsIcon) {
  using Icon = PaymentMethod::Icon;
  const std::pair<const char*, Icon> cases[] = {
      {"ovo_credit", Icon::card}, {"tunai_qris", Icon::cash}, {"debit_qr", Icon::qrCode}, {"dana_va", Icon::wallet},
      {"QRIS_BCA", Icon::qrCode}, {"bca_va", Icon::bank},     {"voucher", Icon::generic}, {"", Icon::generic},
  };
  for (const auto& [code, icon] : cases) EXPECT_EQ(PaymentVocabulary::pageIcon(code), icon) << code;
}

}  // namespace
