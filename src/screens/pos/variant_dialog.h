#pragma once

#include <QList>
#include <QWidget>

#include <functional>

#include "models/product.h"

class QPushButton;

// The "Pilih Variant" dialog: one card per variant of the product with its
// price and stock badge. A chosen variant closes the dialog's route with the
// variant's id (qint64); "Batal" closes it with nothing. A variant out of
// stock is grey, and cannot be chosen while the stock rule holds the product.
class VariantDialog : public QWidget {
  Q_OBJECT

 public:
  using StockLookup = std::function<qint64(qint64 productId, qint64 variantId)>;

  VariantDialog(const Product& product, StockLookup stock, bool enforceStock, QWidget* parent = nullptr);

  // The card of each variant, in the product's order (disabled when it cannot be chosen).
  QList<QPushButton*> cards() const { return cards_; }
  QPushButton* cancelButton() const { return cancel_; }

  // The badge a variant shows: "Stok habis", "Stok: N", "Bahan baku" or "Non-stok".
  static QString badgeText(const Product& product, qint64 stock);

 private:
  QList<QPushButton*> cards_;
  QPushButton* cancel_;
};
