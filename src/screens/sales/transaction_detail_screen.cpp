/*
 * Draws the transaction detail page from TransactionDetailController's state. Each changed signal
 * makes rebuild clear the scroll column and build the header, items, summary, the confirm section
 * when it applies, and the print section again. One CustomInput for the payment reference lives
 * across rebuilds. Before the column is cleared it is hidden and moved back under the screen, and
 * the new confirm section then takes it in. Its typed text and, where possible, its focus survive.
 * Controller signals become snack bars through the Navigator found for this widget, and the
 * constructor starts the first reload.
 */
#include "screens/sales/transaction_detail_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "models/formatters.h"
#include "navigation/navigator.h"
#include "screens/ports/screen_factory.h"
#include "screens/ports/screen_navigation.h"
#include "screens/sales/sale_labels.h"
#include "screens/sales/sale_widgets.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_styles.h"
#include "theme/app_theme.h"
#include "theme/breakpoints.h"
#include "widgets/app_text.h"
#include "widgets/centered_scroll_area.h"
#include "widgets/circular_progress.h"
#include "widgets/custom_input.h"
#include "widgets/elided_label.h"
#include "widgets/page_scaffold.h"
#include "widgets/rounded_box.h"
#include "widgets/widget_parts.h"

namespace {

// The layout comes back through `body`. The card is made without a parent and joins the page when
// a column adds it. An empty title adds no heading.
QWidget* sectionCard(const QString& title, QVBoxLayout*& body) {
  auto* card = RoundedBox::card();
  body = new QVBoxLayout(card);
  body->setContentsMargins(16, 16, 16, 16);
  body->setSpacing(10);
  if (!title.isEmpty()) body->addWidget(AppText::label(title, 15.5, QFont::Bold, AppPalette::ink, card));
  return card;
}

QWidget* summaryRow(const QString& label, const QString& value, const QColor& colour, double size, int weight,
                    QWidget* parent) {
  auto* row = new QWidget(parent);
  // The row is named by its label text, so the "Total" row can be found by that name and its
  // amount by "value".
  row->setObjectName(label);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(AppText::label(label, 13.5, QFont::Normal, AppPalette::muted, row));
  layout->addStretch(1);
  QLabel* shown = AppText::label(value, size, weight, colour, row);
  shown->setObjectName(QStringLiteral("value"));
  layout->addWidget(shown);
  return row;
}

}  // namespace

TransactionDetailScreen::TransactionDetailScreen(SaleResponse sale, QWidget* parent)
    : QWidget(parent), controller_(std::move(sale)) {
  setObjectName(QStringLiteral("transactionDetail"));
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  scaffold_ = new PageScaffold(QStringLiteral("Detail Transaksi"), true, this);
  // A refresh while loading is ignored; rebuild also disables the action then.
  refresh_ = scaffold_->addRefreshAction([this] {
    if (!controller_.isLoading()) refreshData();
  });
  page->addWidget(scaffold_);

  CustomInput::Options field;
  field.label = QStringLiteral("Referensi pembayaran (opsional)");
  field.hint = QStringLiteral("Contoh: TRX-001 atau ID transaksi");
  // Made once and kept hidden under the screen until a confirm section takes it.
  reference_ = new CustomInput(field);
  reference_->setObjectName(QStringLiteral("referenceField"));
  reference_->lineEdit()->setAccessibleName(field.label);
  reference_->hide();
  // Parenting it to the screen keeps it alive while no confirm section exists and frees it with
  // the screen.
  reference_->setParent(this);

  connect(&controller_, &TransactionDetailController::changed, this, &TransactionDetailScreen::rebuild);
  // Load failures show as a non-floating error snack bar. Without a Navigator nothing is shown.
  connect(&controller_, &TransactionDetailController::loadFailed, this, [this](const QString& text) {
    if (Navigator* nav = navigatorFor(this)) {
      SnackBarOptions plain;
      plain.kind = SnackKind::Error;
      plain.floating = false;
      nav->showSnackBar(text, plain);
    }
  });
  connect(&controller_, &TransactionDetailController::confirmed, this, [this] {
    if (Navigator* nav = navigatorFor(this))
      nav->showSnackBar(QStringLiteral("Pembayaran berhasil dikonfirmasi"), SnackKind::Success);
  });
  connect(&controller_, &TransactionDetailController::printed, this, [this] {
    if (Navigator* nav = navigatorFor(this))
      nav->showSnackBar(QStringLiteral("Struk berhasil dicetak"), SnackKind::Success);
  });
  // The sale passed in is drawn until the fetched detail replaces it; the reload's first changed
  // shows the loading view.
  controller_.reload();
}

void TransactionDetailScreen::openPrinterSettings() {
  // Nothing follows when it closes; a shown print failure stays.
  if (Navigator* nav = navigatorFor(this)) nav->pushRoute(ScreenFactory::createPrinterSettingsScreen());
}

void TransactionDetailScreen::rebuild() {
  // Refresh is enabled only when no load runs.
  refresh_->setEnabled(!controller_.isLoading());
  if (controller_.isLoading()) {
    // While loading, the field leaves its section and the button pointers are cleared, so nothing
    // refers to the old sections.
    reference_->hide();
    reference_->setParent(this);
    confirm_ = print_ = settings_ = nullptr;
    confirmSection_ = nullptr;
    scaffold_->showLoading();
    return;
  }
  // Read before hide(), since hiding the field takes its focus away.
  const bool hadFocus = reference_->lineEdit()->hasFocus();
  reference_->hide();
  // Moved out before clearLayout, so the field is not deleted with the old confirm card.
  reference_->setParent(this);

  CenteredScrollArea* scroll = scaffold_->scrollArea();
  // Padding follows the top-level window's width: 24 at desktop widths, 16 below.
  const int windowWidth = window() ? window()->width() : width();
  const int pad = isDesktopWidth(windowWidth) ? 24 : 16;
  scroll->setOuterMargins(pad, pad, pad, pad);
  scroll->setMaxColumnWidth(600);
  QVBoxLayout* column = scroll->column();
  WidgetParts::clearLayout(column);
  column->setSpacing(16);
  column->addWidget(buildHeader());
  column->addWidget(buildItems());
  column->addWidget(buildSummary());
  // Cleared here and set again only if buildConfirmSection runs.
  confirmSection_ = nullptr;
  confirm_ = nullptr;
  if (controller_.canConfirmPayment()) column->addWidget(buildConfirmSection());
  column->addWidget(buildPrintSection());
  column->addStretch(1);
  scaffold_->showContent();
  // Focus returns only when the field is shown again. After a successful confirmation the sale is
  // no longer a pending one, the section is gone and focus is not restored.
  if (hadFocus && reference_->isVisible()) reference_->lineEdit()->setFocus();
}

QWidget* TransactionDetailScreen::buildHeader() {
  const SaleResponse& sale = controller_.sale();
  auto* card = RoundedBox::card();
  card->setObjectName(QStringLiteral("detailHeader"));
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(16, 16, 16, 16);
  row->setSpacing(12);
  row->addWidget(
      SaleWidgets::iconSquare(QStringLiteral("receipt_long"), AppPalette::primary, AppPalette::primaryTint, 44, card));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(3);
  auto* invoice = new ElidedLabel(sale.invoiceNumber, card);
  // Middle eliding keeps both the start and the end of a long invoice number.
  invoice->setElideMode(Qt::ElideMiddle);
  invoice->setObjectName(QStringLiteral("invoice"));
  invoice->setFont(AppTheme::font(16, QFont::Bold));
  invoice->setStyleSheet(AppStyles::textColour(AppPalette::ink));
  texts->addWidget(invoice);
  QLabel* when = AppText::label(HistoryLabels::formatDate(sale.createdAt), 13, QFont::Normal, AppPalette::muted, card);
  when->setObjectName(QStringLiteral("date"));
  texts->addWidget(when);
  row->addLayout(texts, 1);
  QLabel* status =
      SaleWidgets::badge(DetailLabels::statusLabel(sale.status), DetailLabels::statusColor(sale.status), 0.10, card);
  status->setObjectName(QStringLiteral("status"));
  row->addWidget(status, 0, Qt::AlignTop);
  return card;
}

QWidget* TransactionDetailScreen::buildItems() {
  const SaleResponse& sale = controller_.sale();
  QVBoxLayout* body = nullptr;
  QWidget* card = sectionCard(QStringLiteral("Item Pesanan"), body);
  card->setObjectName(QStringLiteral("itemsCard"));
  // With no items the card gets an italic note and returns without dividers.
  if (sale.items.isEmpty()) {
    QLabel* none =
        AppText::label(QStringLiteral("Detail item tidak tersedia"), 13.5, QFont::Normal, AppPalette::faint, card);
    QFont italic = none->font();
    italic.setItalic(true);
    none->setFont(italic);
    body->addWidget(none);
    return card;
  }
  for (int i = 0; i < sale.items.size(); ++i) {
    const SaleItemResponse& item = sale.items[i];
    // Dividers go between items, never before the first.
    if (i > 0) body->addWidget(WidgetParts::divider(card));
    auto* line = new QHBoxLayout;
    line->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* name = AppText::label(item.productName, 14, QFont::DemiBold, AppPalette::ink, card);
    name->setWordWrap(true);
    texts->addWidget(name);
    // Unit price and quantity, e.g. the price followed by " x 2".
    texts->addWidget(AppText::label(formatRupiah(item.unitPrice) + QStringLiteral(" x ") + QString::number(item.quantity),
                                    12.5, QFont::Normal, AppPalette::muted, card));
    // Each modifier gets its own primary-coloured line under the price.
    for (const SaleItemModifierResponse& modifier : item.modifiers) {
      QLabel* addon = AppText::label(modifier.label(), 12.5, QFont::Medium, AppPalette::primary, card);
      addon->setObjectName(QStringLiteral("addon"));
      texts->addWidget(addon);
    }
    line->addLayout(texts, 1);
    line->addWidget(AppText::label(formatRupiah(item.subtotal), 14, QFont::DemiBold, AppPalette::ink, card), 0,
                    Qt::AlignTop);
    body->addLayout(line);
  }
  return card;
}

QWidget* TransactionDetailScreen::buildSummary() {
  const SaleResponse& sale = controller_.sale();
  QVBoxLayout* body = nullptr;
  QWidget* card = sectionCard(QStringLiteral("Ringkasan Pembayaran"), body);
  card->setObjectName(QStringLiteral("summaryCard"));
  auto add = [&](const QString& label, const QString& value, const QColor& colour = AppPalette::ink, double size = 13.5,
                 int weight = QFont::DemiBold) { body->addWidget(summaryRow(label, value, colour, size, weight, card)); };
  add(QStringLiteral("Metode Bayar"), HistoryLabels::paymentLabel(sale.paymentMethod));
  // No customer name means no row.
  if (sale.customerName) add(QStringLiteral("Pelanggan"), *sale.customerName);
  body->addWidget(WidgetParts::divider(card));
  add(QStringLiteral("Subtotal"), formatRupiah(sale.subtotal));
  // The discount and tax rows appear only above zero, and the discount is shown negative in red;
  // "Kembalian" likewise only above zero.
  if (sale.discountAmount > 0) {
    add(QStringLiteral("Diskon"), QStringLiteral("-") + formatRupiah(sale.discountAmount), AppPalette::danger);
  }
  if (sale.taxAmount > 0) add(QStringLiteral("Pajak"), formatRupiah(sale.taxAmount));
  body->addWidget(WidgetParts::divider(card));
  add(QStringLiteral("Total"), formatRupiah(sale.grandTotal), AppPalette::primary, 18, QFont::Bold);
  add(QStringLiteral("Dibayar"), formatRupiah(sale.amountPaid));
  if (sale.changeAmount > 0) add(QStringLiteral("Kembalian"), formatRupiah(sale.changeAmount));
  return card;
}

QWidget* TransactionDetailScreen::buildConfirmSection() {
  // Made without a parent, like the other sections; the column adds it.
  auto* card = new RoundedBox(AppPalette::warningTint, AppPalette::warningLine, 18);
  card->setObjectName(QStringLiteral("confirmSection"));
  confirmSection_ = card;
  auto* body = new QVBoxLayout(card);
  body->setContentsMargins(16, 16, 16, 16);
  body->setSpacing(10);
  body->addWidget(AppText::label(QStringLiteral("Konfirmasi Pembayaran Non-Tunai"), 15.5, QFont::Bold,
                                 AppPalette::warningText, card));
  body->addWidget(AppText::paragraph(QStringLiteral("Pastikan pembayaran non-tunai sudah masuk sebelum konfirmasi."),
                                     13, AppPalette::warningText, 1.4, Qt::AlignLeft, card));
  // The shared field moves into this card. The next rebuild takes it back before this card is
  // deleted.
  reference_->setParent(card);
  body->addWidget(reference_);
  reference_->show();
  if (const auto& error = controller_.confirmError()) {
    QWidget* box = SaleWidgets::warningBox(*error, AppPalette::dangerTint, QStringLiteral("confirmErrorText"), card);
    box->setObjectName(QStringLiteral("confirmError"));
    body->addWidget(box);
  }
  const bool busy = controller_.isConfirming();
  // While confirming, the button reads "Mengonfirmasi..." and is disabled, and the controller also
  // ignores a second call.
  confirm_ = new QPushButton(busy ? QStringLiteral("Mengonfirmasi...") : QStringLiteral("Konfirmasi Pembayaran"), card);
  confirm_->setObjectName(QStringLiteral("confirmButton"));
  confirm_->setAccessibleName(confirm_->text());
  confirm_->setIcon(AppIcons::icon(busy ? QStringLiteral("hourglass") : QStringLiteral("check"), AppPalette::white, 18));
  confirm_->setMinimumHeight(48);
  confirm_->setCursor(Qt::PointingHandCursor);
  confirm_->setEnabled(!busy);
  confirm_->setStyleSheet(
      QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 12px;"
                     " font-weight: 600; }"
                     "QPushButton:disabled { background: %2; }")
          .arg(AppPalette::css(AppPalette::warning), AppPalette::css(AppPalette::withOpacity(AppPalette::warning, 0.55))));
  // The reference is sent as typed, untrimmed; an empty one is allowed since the field is
  // optional.
  connect(confirm_, &QPushButton::clicked, this, [this] { controller_.confirm(reference_->text()); });
  // The line edit outlives rebuilds while each rebuild makes a new button. A connection to a
  // deleted button goes away with it, and UniqueConnection stops a repeat connect to the same
  // button from clicking twice.
  connect(reference_->lineEdit(), &QLineEdit::returnPressed, confirm_, &QPushButton::click, Qt::UniqueConnection);
  body->addWidget(confirm_);
  return card;
}

QWidget* TransactionDetailScreen::buildPrintSection() {
  const bool failed = controller_.printError().has_value();
  const bool busy = controller_.isPrinting();
  // A shown failure picks the danger palette; otherwise the fill is success tint at 0.6 with a
  // success border at 0.35.
  auto* card = failed ? new RoundedBox(AppPalette::dangerTint, AppPalette::dangerLine, 18)
                      : new RoundedBox(AppPalette::withOpacity(AppPalette::successTint, 0.6),
                                       AppPalette::withOpacity(AppPalette::success, 0.35), 18);
  card->setObjectName(QStringLiteral("printSection"));
  const QColor tone = failed ? AppPalette::dangerDark : AppPalette::successDark;
  auto* body = new QVBoxLayout(card);
  body->setContentsMargins(16, 16, 16, 16);
  body->setSpacing(12);

  auto* head = new QHBoxLayout;
  head->setSpacing(12);
  head->addWidget(SaleWidgets::iconSquare(QStringLiteral("print"), tone, AppPalette::withOpacity(tone, 0.12), 40, card));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  QLabel* title = AppText::label(failed ? QStringLiteral("Printer Terputus") : QStringLiteral("Cetak Struk"), 15,
                                 QFont::Bold, failed ? AppPalette::dangerDeep : AppPalette::successDeep, card);
  title->setObjectName(QStringLiteral("printTitle"));
  texts->addWidget(title);
  texts->addWidget(AppText::label(
      failed ? QStringLiteral("Hubungkan printer untuk mencetak") : QStringLiteral("Tekan untuk mencetak ulang struk"),
      12.5, QFont::Normal, AppPalette::muted, card));
  head->addLayout(texts, 1);
  // While printing, a spinner takes the badge's place.
  if (busy) {
    head->addWidget(new CircularProgress(20, tone, 2.5, card));
  } else {
    QLabel* badge = SaleWidgets::badge(failed ? QStringLiteral("Terputus") : QStringLiteral("Siap"), tone, 0.12, card);
    badge->setObjectName(QStringLiteral("printBadge"));
    head->addWidget(badge);
  }
  body->addLayout(head);

  // The failure text sits in a white warning box inside the danger-tinted card.
  if (failed) {
    QWidget* box =
        SaleWidgets::warningBox(*controller_.printError(), AppPalette::white, QStringLiteral("printErrorText"), card);
    box->setObjectName(QStringLiteral("printError"));
    body->addWidget(box);
  }

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(10);
  settings_ = new QPushButton(QStringLiteral("Pengaturan"), card);
  settings_->setObjectName(QStringLiteral("printerSettingsButton"));
  settings_->setAccessibleName(QStringLiteral("Pengaturan"));
  settings_->setProperty("variant", QStringLiteral("outlined"));
  settings_->setIcon(AppIcons::icon(QStringLiteral("settings"), AppPalette::primary, 18));
  settings_->setMinimumHeight(46);
  settings_->setCursor(Qt::PointingHandCursor);
  // Opens printer settings; nothing is refreshed when that page closes.
  connect(settings_, &QPushButton::clicked, this, &TransactionDetailScreen::openPrinterSettings);
  buttons->addWidget(settings_, 1);
  // Busy is tested first, so "Mencetak..." wins over "Coba Lagi".
  const QString label = busy     ? QStringLiteral("Mencetak...")
                        : failed ? QStringLiteral("Coba Lagi")
                                 : QStringLiteral("Cetak Ulang");
  print_ = new QPushButton(label, card);
  print_->setObjectName(QStringLiteral("printButton"));
  print_->setAccessibleName(label);
  print_->setIcon(AppIcons::icon(busy     ? QStringLiteral("hourglass")
                                 : failed ? QStringLiteral("refresh")
                                          : QStringLiteral("print"),
                                 AppPalette::white, 18));
  print_->setMinimumHeight(46);
  print_->setCursor(Qt::PointingHandCursor);
  // Disabled while printing, and printReceipt also ignores a second call.
  print_->setEnabled(!busy);
  connect(print_, &QPushButton::clicked, this, [this] { controller_.print(); });
  buttons->addWidget(print_, 2);
  body->addLayout(buttons);
  return card;
}
