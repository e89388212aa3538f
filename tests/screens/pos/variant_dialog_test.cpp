/*
 * Checks the colours that the variant dialog gives each variant card. A stock lookup gives variant
 * 11 five and every other variant zero. Each card's name and price labels are then found by their
 * exact text, and their text colour is compared with the palette.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "models/formatters.h"
#include "screens/pos/variant_dialog.h"
#include "theme/app_palette.h"

namespace {

// Returns the first label whose text matches exactly, or null when no label in the card has that
// text.
QLabel* labelWithText(QWidget* card, const QString& text) {
  for (QLabel* l : card->findChildren<QLabel*>())
    if (l->text() == text) return l;
  return nullptr;
}

}  // namespace

// The price reads as ordinary text on a variant that can be sold and turns
// grey with the name when the variant is out of stock.
TEST(VariantDialog, PriceIsInkUnlessTheVariantIsOutOfStock) {
  Product product;
  product.id = 1;
  product.name = "Es Teh";
  ProductVariant small, large;
  small.id = 11;
  small.name = QStringLiteral("Kecil");
  small.sellPrice = 8000;
  large.id = 12;
  large.name = QStringLiteral("Besar");
  large.sellPrice = 12000;
  product.variants = {small, large};
  // Kecil (id 11) gets 5 from the lookup and Besar (id 12) gets 0, which makes Besar the
  // out-of-stock case.
  VariantDialog dialog(
      product, [](qint64, qint64 variant) -> qint64 { return variant == 11 ? 5 : 0; }, true);

  struct Case {
    int card;
    QString name, price;
    QColor colour;
  } const cases[] = {
      {0, "Kecil", formatRupiah(8000), AppPalette::ink},
      {1, "Besar", formatRupiah(12000), AppPalette::faint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    // value() gives null for an index past the last card, so the assert below stops on a missing
    // card rather than dereferencing it.
    QPushButton* card = dialog.cards().value(c.card);
    ASSERT_TRUE(card);
    QLabel* name = labelWithText(card, c.name);
    QLabel* price = labelWithText(card, c.price);
    ASSERT_TRUE(name && price);
    EXPECT_EQ(price->palette().color(QPalette::WindowText), c.colour);
    EXPECT_EQ(name->palette().color(QPalette::WindowText), c.colour);
  }
}
