/*
 * Builds the new-order page as four stacked cards: customer, items, payment and total. Each widget
 * writes straight into the controller's form. Each LaundryItemRowView holds a pointer to that form
 * and its row index, and rowViews_ is kept in the same order as the form's rows by addRowView and
 * removeRow. rowEdited refreshes every row and the total after any change. The submit button hands
 * the save to the controller, passing a same-order question. The controller's saved signal closes
 * the route with true.
 */
#include "screens/laundry/laundry_create_screen.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "models/formatters.h"
#include "navigation/navigator.h"
#include "screens/laundry/laundry_form_field.h"
#include "screens/laundry/laundry_item_row_view.h"
#include "screens/laundry/laundry_payment_method_sheet.h"
#include "screens/laundry/laundry_snack.h"
#include "screens/laundry/laundry_vocabulary.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/app_text.h"
#include "widgets/centered_scroll_area.h"
#include "widgets/progress_button.h"
#include "widgets/rounded_box.h"
#include "widgets/same_entry_dialog.h"
#include "widgets/toggle_switch.h"

// The cards are built before the connections and the first row, because addRowView needs
// rowsColumn_ (from buildItemsCard) and totalLabel_ (from buildTotalCard).
LaundryCreateScreen::LaundryCreateScreen(QWidget* parent)
    : PageScaffold(QStringLiteral("Kain Masuk"), true, parent), controller_(new LaundryCreateController(this)) {
  scrollArea()->setMaxColumnWidth(760);
  scrollArea()->setOuterMargins(16, 16, 16, 24);
  QVBoxLayout* column = scrollArea()->column();
  column->setSpacing(16);
  column->addWidget(buildCustomerCard());
  column->addWidget(buildItemsCard());
  column->addWidget(buildPaymentCard());
  column->addWidget(buildTotalCard());
  column->addStretch(1);

  connect(controller_, &LaundryCreateController::servicesChanged, this, [this] {
    // The catalogue can arrive after row views exist, so each row view is handed the new list.
    for (LaundryItemRowView* view : rowViews_) view->refreshServices(controller_->services());
  });
  connect(controller_, &LaundryCreateController::sendingChanged, this,
          [this] { submitButton_->setBusy(controller_->isSending()); });
  connect(controller_, &LaundryCreateController::snack, this,
          [this](const QString& message, bool error) { showLaundrySnack(this, message, error); });
  // Closing with true is what tells the board to refetch.
  connect(controller_, &LaundryCreateController::saved, this, [this] { RouteHandle::of(this).closeWith(true); });

  // The form starts with one manual row.
  addRowView();
  // The first row view is added without form().addRow(), unlike the add button, so it pairs with
  // the row the form already starts with.
  scope_.start(controller_->loadServices());
}

// Makes a card whose heading carries the title and an optional trailing widget, which is
// reparented into the card. When body is given, it receives the card's column so the caller can
// add content under the heading.
QWidget* LaundryCreateScreen::makeCard(const QString& title, QWidget* trailing, QVBoxLayout** body) {
  auto* card = RoundedBox::card(nullptr, 16);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(16, 14, 16, 16);
  column->setSpacing(12);
  auto* head = new QHBoxLayout;
  head->addWidget(AppText::label(title, 16, QFont::Bold, AppPalette::ink, card), 1);
  if (trailing) {
    trailing->setParent(card);
    head->addWidget(trailing);
  }
  column->addLayout(head);
  if (body) *body = column;
  return card;
}

QWidget* LaundryCreateScreen::buildCustomerCard() {
  QVBoxLayout* body = nullptr;
  QWidget* card = makeCard(QStringLiteral("Data Pelanggan"), nullptr, &body);
  body->addWidget(
      LaundryFormField::make(QStringLiteral("Nama Pelanggan"), QStringLiteral("Opsional"), &customerName_, card));
  body->addWidget(LaundryFormField::make(QStringLiteral("No. HP"), QStringLiteral("Opsional"), &customerPhone_, card));
  // The phone field hints for dialable characters only.
  customerPhone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  // Any change, typed, pasted or set by assistive technology.
  connect(customerName_, &QLineEdit::textChanged, this,
          [this](const QString& t) { controller_->form().customerName = t; });
  connect(customerPhone_, &QLineEdit::textChanged, this,
          [this](const QString& t) { controller_->form().customerPhone = t; });

  QLabel* noteCaption = AppText::label(QStringLiteral("Catatan"), 12.5, QFont::DemiBold, AppPalette::slate, card);
  body->addWidget(noteCaption);
  note_ = new QTextEdit(card);
  note_->setAcceptRichText(false);
  note_->setTabChangesFocus(true);
  note_->setPlaceholderText(QStringLiteral("Catatan umum untuk order ini (opsional)"));
  note_->setAccessibleName(QStringLiteral("Catatan"));
  note_->setFont(AppTheme::font(14));
  // Two text lines plus 26 px for the frame and padding. Example: a lineSpacing of 20 gives a
  // height of 66.
  note_->setFixedHeight(note_->fontMetrics().lineSpacing() * 2 + 26);
  // Makes the caption the note's label for mnemonics and accessibility.
  noteCaption->setBuddy(note_);
  connect(note_, &QTextEdit::textChanged, this, [this] { controller_->form().note = note_->toPlainText(); });
  body->addWidget(note_);
  return card;
}

QWidget* LaundryCreateScreen::buildItemsCard() {
  addRow_ = new QPushButton(QStringLiteral("Tambah Baris"));
  addRow_->setProperty("variant", QStringLiteral("text"));
  addRow_->setAccessibleName(QStringLiteral("Tambah Baris"));
  addRow_->setIcon(AppIcons::icon(QStringLiteral("add"), AppPalette::primary, 18));
  addRow_->setCursor(Qt::PointingHandCursor);
  // The form row is added first, then its view. addRowView uses rowViews_.size() as the index,
  // which equals the new row's index in the form.
  connect(addRow_, &QPushButton::clicked, this, [this] {
    controller_->form().addRow();
    addRowView();
  });
  QVBoxLayout* body = nullptr;
  QWidget* card = makeCard(QStringLiteral("Rincian Cucian"), addRow_, &body);
  rowsColumn_ = new QVBoxLayout;
  rowsColumn_->setSpacing(12);
  body->addLayout(rowsColumn_);
  return card;
}

QWidget* LaundryCreateScreen::buildPaymentCard() {
  QVBoxLayout* body = nullptr;
  QWidget* card = makeCard(QStringLiteral("Bayar Sekarang"), nullptr, &body);
  auto* line = new QHBoxLayout;
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  QLabel* title = AppText::label(QStringLiteral("Tandai lunas"), 14.5, QFont::DemiBold, AppPalette::ink, card);
  texts->addWidget(title);
  QLabel* hint = AppText::paragraph(QStringLiteral("Aktifkan bila pelanggan membayar saat menyerahkan cucian"), 12.5,
                                    AppPalette::muted, 1.4, Qt::AlignLeft, card);
  texts->addWidget(hint);
  line->addLayout(texts, 1);
  payNow_ = new ToggleSwitch(QStringLiteral("Tandai lunas"), card);
  payNow_->addLabel(title);
  payNow_->addLabel(hint);
  // The method button is shown only while payNow is on; refreshPayment applies that.
  connect(payNow_, &QCheckBox::toggled, this, [this](bool on) {
    controller_->form().payNow = on;
    refreshPayment();
  });
  line->addWidget(payNow_, 0, Qt::AlignVCenter);
  body->addLayout(line);

  methodButton_ = new QPushButton(card);
  methodButton_->setObjectName(QStringLiteral("laundryMethodButton"));
  methodButton_->setCursor(Qt::PointingHandCursor);
  methodButton_->setMinimumHeight(48);
  methodButton_->setStyleSheet(
      QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 12px; }"
                     "QPushButton:hover { border-color: %3; }")
          .arg(AppPalette::css(AppPalette::page), AppPalette::css(AppPalette::border),
               AppPalette::css(AppPalette::primaryLine)));
  // The icon, label and arrow inside the button ignore the mouse, so every click reaches the
  // button itself.
  auto* inside = new QHBoxLayout(methodButton_);
  inside->setContentsMargins(14, 0, 12, 0);
  inside->setSpacing(10);
  auto* icon = new QLabel(methodButton_);
  icon->setPixmap(AppIcons::pixmap(QStringLiteral("payments"), AppPalette::primary, 20));
  icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  inside->addWidget(icon);
  methodLabel_ = AppText::label(QString(), 14, QFont::Medium, AppPalette::ink, methodButton_);
  methodLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
  inside->addWidget(methodLabel_, 1);
  auto* arrow = new QLabel(methodButton_);
  arrow->setPixmap(AppIcons::pixmap(QStringLiteral("expand_more"), AppPalette::muted, 20));
  arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
  inside->addWidget(arrow);
  connect(methodButton_, &QPushButton::clicked, this, [this] { scope_.start(pickPaymentMethod()); });
  body->addWidget(methodButton_);
  // Sets the button's starting visibility and label from the form before the first toggle.
  refreshPayment();
  return card;
}

QWidget* LaundryCreateScreen::buildTotalCard() {
  auto* card = RoundedBox::card(nullptr, 16);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(16, 14, 16, 16);
  column->setSpacing(12);
  auto* line = new QHBoxLayout;
  line->addWidget(AppText::label(QStringLiteral("TOTAL"), 14, QFont::Bold, AppPalette::muted, card, 1.0), 1);
  totalLabel_ = AppText::label(formatRupiah(0), 24, QFont::ExtraBold, AppPalette::ink, card);
  totalLabel_->setObjectName(QStringLiteral("laundryTotal"));
  line->addWidget(totalLabel_);
  column->addLayout(line);
  submitButton_ = new ProgressButton(QStringLiteral("Simpan Kain Masuk"), QStringLiteral("filled"), card);
  submitButton_->setAccessibleName(QStringLiteral("Simpan Kain Masuk"));
  submitButton_->setMinimumHeight(AppTheme::kButtonHeight);
  connect(submitButton_, &QPushButton::clicked, this, [this] {
    // The question is a lambda, so the same-order dialog is shown only when EntryAttempt asks for
    // it.
    scope_.start(controller_->submit([this] { return askSameEntry(Navigator::of(this), QStringLiteral("order")); }));
  });
  column->addWidget(submitButton_);
  return card;
}

// Connects the new view's signals, then renumber updates every view's removable flag and rowEdited
// recomputes the total, which now includes the new row.
void LaundryCreateScreen::addRowView() {
  auto* view = new LaundryItemRowView(&controller_->form(), int(rowViews_.size()), controller_->services());
  connect(view, &LaundryItemRowView::removeRequested, this, &LaundryCreateScreen::removeRow);
  connect(view, &LaundryItemRowView::serviceChosen, this, &LaundryCreateScreen::onServiceChanged);
  connect(view, &LaundryItemRowView::edited, this, &LaundryCreateScreen::rowEdited);
  rowViews_.append(view);
  rowsColumn_->addWidget(view);
  renumber();
  rowEdited();
}

void LaundryCreateScreen::removeRow(int index) {
  // The form decides whether a row can be removed; when it refuses, the view stays.
  if (!controller_->form().removeRow(index)) return;
  LaundryItemRowView* view = rowViews_.takeAt(index);
  rowsColumn_->removeWidget(view);
  view->hide();
  // The view is hidden at once and deleted later by the event loop. renumber then shifts the
  // indexes of the views after it to match the form.
  view->deleteLater();
  renumber();
  rowEdited();
}

void LaundryCreateScreen::renumber() {
  // A row is removable only while there is more than one, so a lone row view cannot be removed.
  const bool removable = rowViews_.size() > 1;
  for (int i = 0; i < rowViews_.size(); ++i) rowViews_[i]->setIndex(i, removable);
}

void LaundryCreateScreen::onServiceChanged(int index, qint64 serviceId) {
  controller_->chooseService(index, serviceId);
  rowEdited();
}

// Every view is refreshed, not just the one that was edited, and then the total is read again from
// the form.
void LaundryCreateScreen::rowEdited() {
  for (LaundryItemRowView* view : rowViews_) view->refresh();
  totalLabel_->setText(formatRupiah(controller_->form().total()));
}

void LaundryCreateScreen::refreshPayment() {
  const LaundryOrderForm& form = controller_->form();
  methodButton_->setVisible(form.payNow);
  // A method counts as chosen only when it is set and not empty; otherwise the prompt appears in
  // the faint colour.
  const bool chosen = form.paymentMethod && !form.paymentMethod->isEmpty();
  methodLabel_->setText(chosen ? laundryPaymentLabel(*form.paymentMethod) : QStringLiteral("Pilih metode pembayaran"));
  AppText::setColour(methodLabel_, chosen ? AppPalette::ink : AppPalette::faint);
  methodButton_->setAccessibleName(QStringLiteral("Metode pembayaran: ") + methodLabel_->text());
}

// A dismissed sheet (nullopt) leaves the method unchanged. alive is checked because the page can
// close while the sheet is open.
QCoro::Task<> LaundryCreateScreen::pickPaymentMethod() {
  AliveGuard alive(this);
  QCoro::Task<std::optional<QString>> asked = showLaundryPaymentMethodSheet(Navigator::of(this));
  const std::optional<QString> method = co_await std::move(asked);
  if (!alive || !method) co_return;
  controller_->setPaymentMethod(*method);
  refreshPayment();
}
