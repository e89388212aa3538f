/*
 * Builds four back-office lists (cash book, sales history, daily report and laundry board) with
 * long texts beside each amount, and lays each out in a window of each test width. Each row is
 * then painted with its own delegate into a PaintedTexts device that records the runs of text
 * drawn. The first test checks that every amount text the model gives for a row is painted as one
 * whole run, and that the invoice is whole from 800 wide on. The second test uses three long
 * invoices that differ only in their last four characters and checks that each painted invoice
 * keeps that tail.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QListView>

#include <functional>
#include <memory>

#include "models/cash_book_format.h"
#include "models/finance_transaction.h"
#include "models/formatters.h"
#include "models/laundry/laundry_order.h"
#include "models/sale_response.h"
#include "screens/finance/cash_book_entry_delegate.h"
#include "screens/finance/cash_book_entry_model.h"
#include "screens/laundry/laundry_order_delegate.h"
#include "screens/laundry/laundry_order_model.h"
#include "screens/sales/history_controller.h"
#include "screens/sales/history_sale_delegate.h"
#include "screens/sales/history_sale_model.h"
#include "screens/sales/report_transaction_delegate.h"
#include "screens/sales/report_transaction_model.h"
#include "support/painted_texts.h"
#include "support/qt_printers.h"
#include "theme/breakpoints.h"
#include "widgets/button_row_list_view.h"
#include "widgets/fitted_list_view.h"
#include "widgets/pressable_row_list_view.h"
#include "widgets/row_list_view.h"

// What every list of the back office paints for money and invoices, read
// back from the painter: an amount is painted whole, in every list, at
// every window width, however long the texts beside it; an invoice keeps the
// tail that tells it from the day's others.
namespace {

using kaveron::test::PaintedTexts;

// Six- to twelve-digit amounts, positive and negative, so the widest money texts are part of the
// check.
const double kAmounts[] = {150000, 350000, 850000, 2500000, 999999999999, -150000, -2500000, -999999999999};
const int kWidths[] = {400, 800, 1280};

// The list's width in a window that wide: the page's margins, and from
// tablet width on the shell's rail beside it.
int listWidth(int windowWidth) { return windowWidth - 32 - (isTabletWidth(windowWidth) ? 96 : 0); }

const QString kLongText = "Pembelian perlengkapan dapur dan kebersihan untuk cabang utama bulan Desember";

// All rows fall on the same day a minute apart, so only their invoices tell them apart.
QDateTime at(int minute) { return QDateTime(QDate(2026, 12, 17), QTime(10, minute)); }

// A completed sale with a long payment method id and two long-named lines, each with the full
// amount as subtotal.
SaleResponse sale(const QString& invoice, double amount, int minute) {
  SaleResponse s;
  s.invoiceNumber = invoice;
  s.status = "completed";
  s.grandTotal = amount;
  s.paymentMethod = "bank_transfer_virtual_account";
  s.createdAt = at(minute);
  SaleItemResponse line;
  line.productName = kLongText;
  line.quantity = 2;
  line.subtotal = amount;
  s.items = {line, line};
  return s;
}

// One list as its screen builds it, with one row per amount.
struct List {
  // The name also picks the money format the first test expects, since the cash book has its own.
  const char* name;
  // The view with its delegate and rows, `width` wide in a `windowWidth` window.
  std::function<QListView*(const QList<double>& amounts, const QStringList& invoices, int width, int windowWidth)> build;
  // The amount texts a row must show whole.
  std::function<QStringList(const QModelIndex&)> amountsOf;
  // The invoice the row shows, when it shows one.
  int invoiceRole = -1;
};

// A role may hold a single text or a list of texts, and both come back as a list so callers can
// join them.
QStringList roleTexts(const QModelIndex& row, int role) {
  const QVariant v = row.data(role);
  return v.typeId() == QMetaType::QStringList ? v.toStringList() : QStringList{v.toString()};
}

// A fresh set of builders on each call. Each view is built without a parent and becomes owned by
// the window from windowFor.
QList<List> lists() {
  return {
      {"cash book",
       [](const QList<double>& amounts, const QStringList&, int, int) -> QListView* {
         QList<FinanceTransaction> entries;
         for (int i = 0; i < amounts.size(); ++i) {
           FinanceTransaction t;
           // Rows alternate expense and income: row 0 is an expense, row 1 income, and so on.
           t.type = i % 2 ? "income" : "expense";
           t.amount = amounts[i];
           t.category = "Utilitas (Listrik, Air) dan Perlengkapan Kantor";
           t.description = kLongText;
           t.date = at(i);
           entries << t;
         }
         auto* view = new RowListView("Kas Keluar");
         view->setItemDelegate(new CashBookEntryDelegate(view));
         view->setModel(new CashBookEntryModel(entries, view));
         return view;
       },
       [](const QModelIndex& row) { return roleTexts(row, CashBookEntryModel::AmountRole); }},
      {"history",
       [](const QList<double>& amounts, const QStringList& invoices, int width, int windowWidth) -> QListView* {
         QList<SaleResponse> sales;
         for (int i = 0; i < amounts.size(); ++i) sales << sale(invoices.value(i), amounts[i], i);
         HistorySaleDelegate::Grid grid;
         // Columns come from both list and window width, and the padding is 14 at tablet width, 16
         // otherwise.
         grid.columns = HistoryController::gridColumns(width, windowWidth);
         grid.padding = isTabletWidth(windowWidth) ? 14 : 16;
         auto* view = new PressableRowListView("Riwayat Transaksi");
         // Left-to-right flow with wrapping lays the sales out as cards in a grid.
         view->setFlow(QListView::LeftToRight);
         view->setWrapping(true);
         view->setItemDelegate(new HistorySaleDelegate(grid, view));
         view->setModel(new HistorySaleModel(sales, view));
         return view;
       },
       [](const QModelIndex& row) {
         // A history card must show its lines' totals as well as the sale's total.
         return roleTexts(row, HistorySaleModel::ItemTotalsRole) + roleTexts(row, HistorySaleModel::TotalRole);
       },
       HistorySaleModel::InvoiceRole},
      {"daily report",
       [](const QList<double>& amounts, const QStringList& invoices, int, int) -> QListView* {
         QList<SaleResponse> sales;
         for (int i = 0; i < amounts.size(); ++i) sales << sale(invoices.value(i), amounts[i], i);
         auto* view = new FittedListView("Daftar Transaksi");
         view->setItemDelegate(new ReportTransactionDelegate(view));
         auto* rows = new ReportTransactionModel(view);
         rows->setSales(sales);
         view->setModel(rows);
         return view;
       },
       [](const QModelIndex& row) { return roleTexts(row, ReportTransactionModel::TotalRole); },
       ReportTransactionModel::InvoiceRole},
      {"laundry board",
       [](const QList<double>& amounts, const QStringList& invoices, int, int) -> QListView* {
         QList<LaundryOrder> orders;
         for (int i = 0; i < amounts.size(); ++i) {
           LaundryOrder o;
           o.id = i + 1;
           o.invoiceNumber = invoices.value(i);
           o.customerName = "Raden Ayu Siti Nurhaliza Kusumawardhani Prawirodirdjo";
           o.customerPhone = "0812-3456-7890-1234-5678";
           o.status = "received";
           o.total = amounts[i];
           o.createdAt = at(i);
           o.items = {{kLongText, "kg", 3.5, kLongText}};
           orders << o;
         }
         auto* view = new ButtonRowListView("Daftar Order");
         view->setItemDelegate(new LaundryOrderDelegate(view));
         auto* rows = new LaundryOrderModel(view);
         rows->setOrders(orders);
         view->setModel(rows);
         return view;
       },
       [](const QModelIndex& row) { return roleTexts(row, LaundryOrderModel::TotalRole); }},
  };
}

// What the view paints, row by row: the runs of text painted inside each
// row's rectangle.
QList<QStringList> paintedRows(QListView* view) {
  QList<QStringList> rows;
  // For each row the view scrolls the row into view and processes events, so visualRect gives its
  // laid-out place. Only that row is then painted, onto a fresh recorder the size of the viewport,
  // and the rows' runs are collected in row order.
  for (int r = 0; r < view->model()->rowCount(); ++r) {
    const QModelIndex index = view->model()->index(r, 0);
    view->scrollTo(index);
    QApplication::processEvents();
    PaintedTexts painted(view->viewport()->size());
    QPainter painter(&painted);
    QStyleOptionViewItem option;
    // The option is taken from the viewport with the view as widget, as the view's own painting
    // would set it, so the delegate sees the same style and font.
    option.initFrom(view->viewport());
    option.widget = view;
    option.rect = view->visualRect(index);
    view->itemDelegate()->paint(&painter, option, index);
    painter.end();
    rows << painted.runs();
  }
  return rows;
}

// The window is 2000 high so that no row is clipped. The view is given its list width, and the
// returned window owns the view, keeping it alive until the caller's scope ends.
std::unique_ptr<QWidget> windowFor(QListView* view, int width) {
  auto window = std::make_unique<QWidget>();
  window->resize(width, 2000);
  view->setParent(window.get());
  view->setGeometry(0, 0, listWidth(width), 2000);
  window->show();
  QApplication::processEvents();
  return window;
}

TEST(PaintedAmountsTest, EveryListPaintsEveryAmountWhole) {
  QList<double> amounts(std::begin(kAmounts), std::end(kAmounts));
  QStringList invoices;
  // Invoices are numbered from 1 and padded to four digits, so row 0 gets INV-20261217-0001.
  for (int i = 0; i < amounts.size(); ++i) invoices << QString("INV-20261217-%1").arg(i + 1, 4, 10, QChar('0'));
  for (const List& list : lists()) {
    for (const int width : kWidths) {
      SCOPED_TRACE(std::string(list.name) + " at " + std::to_string(width));
      QListView* view = list.build(amounts, invoices, listWidth(width), width);
      const auto window = windowFor(view, width);
      const QList<QStringList> painted = paintedRows(view);
      // ASSERT so the per-row loop below never indexes past the painted rows.
      ASSERT_EQ(painted.size(), amounts.size());
      for (int r = 0; r < painted.size(); ++r) {
        const QModelIndex index = view->model()->index(r, 0);
        const QStringList expected = list.amountsOf(index);
        // The rows show the amount in their list's own form.
        EXPECT_TRUE(expected.contains(list.name == std::string("cash book") ? CashBookFormat::money(amounts[r])
                                                                            : formatRupiah(amounts[r])));
        for (const QString& amount : expected) {
          EXPECT_TRUE(painted[r].contains(amount)) << "row " << r << " wants " << amount.toStdString() << ", painted:\n"
                                                   << painted[r].join('\n').toStdString();
        }
        // The invoice must be whole only from 800 wide; at 400 it may be shortened.
        if (list.invoiceRole >= 0 && width >= 800) {
          EXPECT_TRUE(painted[r].contains(invoices[r])) << "an invoice of the day, whole where there is room:\n"
                                                        << painted[r].join('\n').toStdString();
        }
      }
    }
  }
}

// Invoices that differ only in their last digits, too long for a narrow
// card: each keeps its tail, so no two read alike.
TEST(PaintedAmountsTest, InvoicesThatDifferInTheirLastDigitsStayApart) {
  const QList<double> amounts = {150000, 150000, 150000};
  const QStringList invoices = {"INV-20261217-KOPISENJAPUSAT-000123-0017", "INV-20261217-KOPISENJAPUSAT-000123-0018",
                                "INV-20261217-KOPISENJAPUSAT-000123-0019"};
  for (const List& list : lists()) {
    // Lists that show no invoice are skipped.
    if (list.invoiceRole < 0) continue;
    for (const int width : kWidths) {
      SCOPED_TRACE(std::string(list.name) + " at " + std::to_string(width));
      QListView* view = list.build(amounts, invoices, listWidth(width), width);
      const auto window = windowFor(view, width);
      const QList<QStringList> painted = paintedRows(view);
      QStringList shown;
      for (int r = 0; r < painted.size(); ++r) {
        // The first painted run that begins with "INV-" must end with the invoice's last four
        // characters, for example "0017".
        const QString tail = invoices[r].right(4);
        const auto it = std::find_if(painted[r].begin(), painted[r].end(),
                                     [](const QString& run) { return run.startsWith("INV-"); });
        ASSERT_NE(it, painted[r].end()) << painted[r].join('\n').toStdString();
        EXPECT_TRUE(it->endsWith(tail)) << it->toStdString();
        shown << *it;
      }
      // Only if no two rows painted the same shortened text do three distinct runs remain after
      // removing duplicates.
      shown.removeDuplicates();
      EXPECT_EQ(shown.size(), invoices.size()) << shown.join('\n').toStdString();
    }
  }
}

}  // namespace
