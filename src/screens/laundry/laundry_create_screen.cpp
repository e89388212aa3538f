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

LaundryCreateScreen::LaundryCreateScreen(QWidget* parent)
    : PageScaffold(QStringLiteral("Kain Masuk"), true, parent), _controller(new LaundryCreateController(this)) {
  scrollArea()->setMaxColumnWidth(760);
  scrollArea()->setOuterMargins(16, 16, 16, 24);
  QVBoxLayout* column = scrollArea()->column();
  column->setSpacing(16);
  column->addWidget(_buildCustomerCard());
  column->addWidget(_buildItemsCard());
  column->addWidget(_buildPaymentCard());
  column->addWidget(_buildTotalCard());
  column->addStretch(1);

  connect(_controller, &LaundryCreateController::servicesChanged, this, [this] {
    for (LaundryItemRowView* view : _rowViews) view->refreshServices(_controller->services());
  });
  connect(_controller, &LaundryCreateController::sendingChanged, this,
          [this] { _submitButton->setBusy(_controller->isSending()); });
  connect(_controller, &LaundryCreateController::snack, this,
          [this](const QString& message, bool error) { showLaundrySnack(this, message, error); });
  connect(_controller, &LaundryCreateController::saved, this, [this] { RouteHandle::of(this).closeWith(true); });

  // The form starts with one manual row.
  _addRowView();
  _scope.start(_controller->loadServices());
}

QWidget* LaundryCreateScreen::_card(const QString& title, QWidget* trailing, QVBoxLayout** body) {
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

QWidget* LaundryCreateScreen::_buildCustomerCard() {
  QVBoxLayout* body = nullptr;
  QWidget* card = _card(QStringLiteral("Data Pelanggan"), nullptr, &body);
  body->addWidget(LaundryFormField::make(QStringLiteral("Nama Pelanggan"), QStringLiteral("Opsional"), &_customerName, card));
  body->addWidget(LaundryFormField::make(QStringLiteral("No. HP"), QStringLiteral("Opsional"), &_customerPhone, card));
  _customerPhone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  // Any change, typed, pasted or set by assistive technology.
  connect(_customerName, &QLineEdit::textChanged, this, [this](const QString& t) { _controller->form().customerName = t; });
  connect(_customerPhone, &QLineEdit::textChanged, this, [this](const QString& t) { _controller->form().customerPhone = t; });

  QLabel* noteCaption = AppText::label(QStringLiteral("Catatan"), 12.5, QFont::DemiBold, AppPalette::slate, card);
  body->addWidget(noteCaption);
  _note = new QTextEdit(card);
  _note->setAcceptRichText(false);
  _note->setTabChangesFocus(true);
  _note->setPlaceholderText(QStringLiteral("Catatan umum untuk order ini (opsional)"));
  _note->setAccessibleName(QStringLiteral("Catatan"));
  _note->setFont(AppTheme::font(14));
  _note->setFixedHeight(_note->fontMetrics().lineSpacing() * 2 + 26);
  noteCaption->setBuddy(_note);
  connect(_note, &QTextEdit::textChanged, this, [this] { _controller->form().note = _note->toPlainText(); });
  body->addWidget(_note);
  return card;
}

QWidget* LaundryCreateScreen::_buildItemsCard() {
  _addRow = new QPushButton(QStringLiteral("Tambah Baris"));
  _addRow->setProperty("variant", QStringLiteral("text"));
  _addRow->setAccessibleName(QStringLiteral("Tambah Baris"));
  _addRow->setIcon(AppIcons::icon(QStringLiteral("add"), AppPalette::primary, 18));
  _addRow->setCursor(Qt::PointingHandCursor);
  connect(_addRow, &QPushButton::clicked, this, [this] {
    _controller->form().addRow();
    _addRowView();
  });
  QVBoxLayout* body = nullptr;
  QWidget* card = _card(QStringLiteral("Rincian Cucian"), _addRow, &body);
  _rowsColumn = new QVBoxLayout;
  _rowsColumn->setSpacing(12);
  body->addLayout(_rowsColumn);
  return card;
}

QWidget* LaundryCreateScreen::_buildPaymentCard() {
  QVBoxLayout* body = nullptr;
  QWidget* card = _card(QStringLiteral("Bayar Sekarang"), nullptr, &body);
  auto* line = new QHBoxLayout;
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(AppText::label(QStringLiteral("Tandai lunas"), 14.5, QFont::DemiBold, AppPalette::ink, card));
  QLabel* hint = AppText::paragraph(QStringLiteral("Aktifkan bila pelanggan membayar saat menyerahkan cucian"), 12.5,
                                    AppPalette::muted, 1.4, Qt::AlignLeft, card);
  texts->addWidget(hint);
  line->addLayout(texts, 1);
  _payNow = new QCheckBox(card);
  _payNow->setProperty("variant", QStringLiteral("switch"));
  _payNow->setAccessibleName(QStringLiteral("Tandai lunas"));
  _payNow->setCursor(Qt::PointingHandCursor);
  connect(_payNow, &QCheckBox::toggled, this, [this](bool on) {
    _controller->form().payNow = on;
    _refreshPayment();
  });
  line->addWidget(_payNow, 0, Qt::AlignVCenter);
  body->addLayout(line);

  _methodButton = new QPushButton(card);
  _methodButton->setObjectName(QStringLiteral("laundryMethodButton"));
  _methodButton->setCursor(Qt::PointingHandCursor);
  _methodButton->setMinimumHeight(48);
  _methodButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 12px; }"
                                              "QPushButton:hover { border-color: %3; }")
                                   .arg(AppPalette::css(AppPalette::page), AppPalette::css(AppPalette::border),
                                        AppPalette::css(AppPalette::primaryLine)));
  auto* inside = new QHBoxLayout(_methodButton);
  inside->setContentsMargins(14, 0, 12, 0);
  inside->setSpacing(10);
  auto* icon = new QLabel(_methodButton);
  icon->setPixmap(AppIcons::pixmap(QStringLiteral("payments"), AppPalette::primary, 20));
  icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  inside->addWidget(icon);
  _methodLabel = AppText::label(QString(), 14, QFont::Medium, AppPalette::ink, _methodButton);
  _methodLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  inside->addWidget(_methodLabel, 1);
  auto* arrow = new QLabel(_methodButton);
  arrow->setPixmap(AppIcons::pixmap(QStringLiteral("expand_more"), AppPalette::muted, 20));
  arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
  inside->addWidget(arrow);
  connect(_methodButton, &QPushButton::clicked, this, [this] { _scope.start(_pickPaymentMethod()); });
  body->addWidget(_methodButton);
  _refreshPayment();
  return card;
}

QWidget* LaundryCreateScreen::_buildTotalCard() {
  auto* card = RoundedBox::card(nullptr, 16);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(16, 14, 16, 16);
  column->setSpacing(12);
  auto* line = new QHBoxLayout;
  line->addWidget(AppText::label(QStringLiteral("TOTAL"), 14, QFont::Bold, AppPalette::muted, card, 1.0), 1);
  _totalLabel = AppText::label(formatRupiah(0), 24, QFont::ExtraBold, AppPalette::ink, card);
  _totalLabel->setObjectName(QStringLiteral("laundryTotal"));
  line->addWidget(_totalLabel);
  column->addLayout(line);
  _submitButton = new ProgressButton(QStringLiteral("Simpan Kain Masuk"), QStringLiteral("filled"), card);
  _submitButton->setAccessibleName(QStringLiteral("Simpan Kain Masuk"));
  _submitButton->setMinimumHeight(AppTheme::kButtonHeight);
  connect(_submitButton, &QPushButton::clicked, this, [this] {
    _scope.start(_controller->submit([this] { return askSameEntry(Navigator::of(this), QStringLiteral("order")); }));
  });
  column->addWidget(_submitButton);
  return card;
}

void LaundryCreateScreen::_addRowView() {
  auto* view = new LaundryItemRowView(&_controller->form(), int(_rowViews.size()), _controller->services());
  connect(view, &LaundryItemRowView::removeRequested, this, &LaundryCreateScreen::_removeRow);
  connect(view, &LaundryItemRowView::serviceChosen, this, &LaundryCreateScreen::_onServiceChanged);
  connect(view, &LaundryItemRowView::edited, this, &LaundryCreateScreen::_rowEdited);
  _rowViews.append(view);
  _rowsColumn->addWidget(view);
  _renumber();
  _rowEdited();
}

void LaundryCreateScreen::_removeRow(int index) {
  if (!_controller->form().removeRow(index)) return;
  LaundryItemRowView* view = _rowViews.takeAt(index);
  _rowsColumn->removeWidget(view);
  view->hide();
  view->deleteLater();
  _renumber();
  _rowEdited();
}

void LaundryCreateScreen::_renumber() {
  const bool removable = _rowViews.size() > 1;
  for (int i = 0; i < _rowViews.size(); ++i) _rowViews[i]->setIndex(i, removable);
}

void LaundryCreateScreen::_onServiceChanged(int index, qint64 serviceId) {
  _controller->chooseService(index, serviceId);
  _rowEdited();
}

void LaundryCreateScreen::_rowEdited() {
  for (LaundryItemRowView* view : _rowViews) view->refresh();
  _totalLabel->setText(formatRupiah(_controller->form().total()));
}

void LaundryCreateScreen::_refreshPayment() {
  const LaundryOrderForm& form = _controller->form();
  _methodButton->setVisible(form.payNow);
  const bool chosen = form.paymentMethod && !form.paymentMethod->isEmpty();
  _methodLabel->setText(chosen ? laundryPaymentLabel(*form.paymentMethod) : QStringLiteral("Pilih metode pembayaran"));
  AppText::setColour(_methodLabel, chosen ? AppPalette::ink : AppPalette::faint);
  _methodButton->setAccessibleName(QStringLiteral("Metode pembayaran: ") + _methodLabel->text());
}

QCoro::Task<> LaundryCreateScreen::_pickPaymentMethod() {
  AliveGuard alive(this);
  QCoro::Task<std::optional<QString>> asked = showLaundryPaymentMethodSheet(Navigator::of(this));
  const std::optional<QString> method = co_await std::move(asked);
  if (!alive || !method) co_return;
  _controller->setPaymentMethod(*method);
  _refreshPayment();
}
