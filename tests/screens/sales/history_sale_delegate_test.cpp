#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <memory>

#include "models/sale_response.h"
#include "screens/sales/history_controller.h"
#include "screens/sales/history_sale_delegate.h"
#include "screens/sales/history_sale_model.h"
#include "support/painted_texts.h"
#include "theme/breakpoints.h"
#include "widgets/pressable_row_list_view.h"

// The history card's size and its painting come from one layout: whatever
// optional part a card holds, every text it paints stands inside the card,
// no two overlap, and the card stands inside the row the view made room for.
namespace {

using kaveron::test::PaintedTexts;

// The dimensions a card varies in; the table is their product.
const int kItemLines[] = {0, 1, 3, 5};
const char* const kInvoices[] = {"INV-7", "INV-20261217-KOPISENJAPUSAT-CABANG-SELATAN-000123-0017"};
// A status outside the table is shown as the server wrote it, however long.
const char* const kStatuses[] = {"completed", "menunggu konfirmasi",
                                 "menunggu konfirmasi pembayaran dari bank penerbit kartu kredit pelanggan utama"};
const char* const kMethods[] = {"cash", "bank_transfer_virtual_account_permata_syariah"};
const int kWindowWidths[] = {400, 800, 1280};

struct Card {
  int lines;
  QString invoice;
  QString status;
  QString method;
};

QList<Card> cards() {
  QList<Card> out;
  for (const int lines : kItemLines)
    for (const char* invoice : kInvoices)
      for (const char* status : kStatuses)
        for (const char* method : kMethods) out.append({lines, invoice, status, method});
  return out;
}

SaleResponse saleOf(const Card& card, int row) {
  SaleResponse s;
  s.id = row + 1;
  s.invoiceNumber = card.invoice;
  s.status = card.status;
  s.paymentMethod = card.method;
  s.grandTotal = 150000;
  s.createdAt = QDateTime(QDate(2026, 12, 17), QTime(10, row % 60));
  for (int i = 0; i < card.lines; ++i) {
    SaleItemResponse line;
    line.productName = QStringLiteral("Kopi Susu Gula Aren %1").arg(i + 1);
    line.quantity = i + 1;
    line.subtotal = 25000;
    s.items.append(line);
  }
  return s;
}

// The list's width in a window that wide, as the screen lays it out.
int listWidth(int windowWidth) { return windowWidth - 32 - (isTabletWidth(windowWidth) ? 96 : 0); }

QRectF boxOf(const PaintedTexts::Text& text) {
  const QFontMetricsF metrics(text.font);
  return {text.at.x(), text.at.y() - metrics.ascent(), text.width, metrics.ascent() + metrics.descent()};
}

TEST(HistorySaleDelegateTest, EveryCardHoldsWhatItPaintsWithEveryOptionalPartPresentOrAbsent) {
  const QList<Card> table = cards();
  QList<SaleResponse> sales;
  for (int i = 0; i < table.size(); ++i) sales << saleOf(table[i], i);
  for (const int windowWidth : kWindowWidths) {
    SCOPED_TRACE(windowWidth);
    const int width = listWidth(windowWidth);
    HistorySaleDelegate::Grid grid;
    grid.columns = HistoryController::gridColumns(width, windowWidth);
    grid.padding = isTabletWidth(windowWidth) ? 14 : 16;
    auto window = std::make_unique<QWidget>();
    window->resize(windowWidth, 900);
    auto* view = new PressableRowListView("Riwayat Transaksi", window.get());
    view->setFlow(QListView::LeftToRight);
    view->setWrapping(true);
    auto* delegate = new HistorySaleDelegate(grid, view);
    view->setItemDelegate(delegate);
    view->setModel(new HistorySaleModel(sales, view));
    view->setGeometry(0, 0, width, 900);
    window->show();
    QApplication::processEvents();

    QList<QRect> cardsOfRow;
    for (int r = 0; r < table.size(); ++r) {
      const Card& c = table[r];
      SCOPED_TRACE(QStringLiteral("%1 lines, %2, %3, %4").arg(c.lines).arg(c.invoice, c.status, c.method).toStdString());
      const QModelIndex index = view->model()->index(r, 0);
      view->scrollTo(index);
      QApplication::processEvents();
      const QRect row = view->visualRect(index);
      const QRect card = delegate->cardRect(row, index, HistorySaleDelegate::layoutWidth(view));
      EXPECT_TRUE(row.contains(card)) << "the row the view made room for holds the card";

      PaintedTexts painted(view->viewport()->size());
      QPainter painter(&painted);
      QStyleOptionViewItem option;
      option.initFrom(view->viewport());
      option.widget = view;
      option.rect = row;
      delegate->paint(&painter, option, index);
      painter.end();

      // Invoice, date, status; each shown line's name and subtotal; the line
      // of further items; payment and total.
      const int shown = std::min(c.lines, 3);
      EXPECT_EQ(painted.runs().size(), 3 + 2 * shown + (c.lines > 3 ? 1 : 0) + 2)
          << painted.runs().join('\n').toStdString();
      const QList<PaintedTexts::Text>& texts = painted.items();
      for (int i = 0; i < texts.size(); ++i) {
        const QRectF box = boxOf(texts[i]);
        EXPECT_TRUE(QRectF(card).contains(box)) << texts[i].text.toStdString() << " stands outside the card";
        for (int j = i + 1; j < texts.size(); ++j) {
          // Pieces of one run only touch; texts apart never overlap.
          const QRectF both = box.intersected(boxOf(texts[j]));
          EXPECT_FALSE(both.width() > 0.75 && both.height() > 0.5)
              << texts[i].text.toStdString() << " overlaps " << texts[j].text.toStdString();
        }
      }
      cardsOfRow << card;
    }
    // The cards of a grid row stand side by side, equally tall.
    for (int r = 0; r + 1 < cardsOfRow.size(); ++r) {
      if (cardsOfRow[r + 1].top() != cardsOfRow[r].top()) continue;
      EXPECT_EQ(cardsOfRow[r + 1].height(), cardsOfRow[r].height()) << "cards " << r << " and " << r + 1;
    }
  }
}

}  // namespace
