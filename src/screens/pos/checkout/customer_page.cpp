#include "screens/pos/checkout/customer_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "navigation/navigator.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/app_bar.h"
#include "widgets/app_text.h"
#include "widgets/centered_scroll_area.h"
#include "widgets/custom_input.h"
#include "widgets/empty_view.h"
#include "widgets/field_icons.h"
#include "widgets/loading_view.h"
#include "widgets/page_scaffold.h"
#include "widgets/progress_button.h"
#include "widgets/rounded_box.h"

namespace {

void showError(QWidget* from, const QString& text) {
  if (Navigator* nav = Navigator::of(from)) nav->showSnackBar(text, SnackKind::Error);
}

}  // namespace

QString CustomerPage::_membershipLabel(const QString& level) {
  if (level == QLatin1String("silver")) return QStringLiteral("Silver");
  if (level == QLatin1String("gold")) return QStringLiteral("Gold");
  if (level == QLatin1String("platinum")) return QStringLiteral("Platinum");
  return QStringLiteral("Bronze");
}

QColor CustomerPage::_membershipColor(const QString& level) {
  if (level == QLatin1String("silver")) return AppPalette::muted;
  if (level == QLatin1String("gold")) return AppPalette::warning;
  if (level == QLatin1String("platinum")) return AppPalette::violet;
  return AppPalette::bronze;
}

CustomerPage::CustomerPage(bool showSkip, QWidget* parent)
    : QWidget(parent), _showSkip(showSkip), _controller(new CustomerController(this)) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scaffold = new PageScaffold(QStringLiteral("Pilih Customer"), true, this);
  outer->addWidget(scaffold);
  if (_showSkip) {
    _skip = scaffold->appBar()->addTextAction(QStringLiteral("Lewati"));
    connect(_skip, &QPushButton::clicked, this, [this] {
      CustomerSelectResult result;
      result.skipped = true;
      RouteHandle::of(this).closeWith(result);
    });
  }
  CenteredScrollArea* scroll = scaffold->scrollArea();
  scroll->setOuterMargins(16, 12, 16, 12);
  scroll->setMaxColumnWidth(680);

  RoundedBox* card = RoundedBox::card();
  auto* cardLayout = new QVBoxLayout(card);
  cardLayout->setContentsMargins(16, 16, 16, 16);
  _views = new QStackedWidget(card);
  cardLayout->addWidget(_views);

  // The list.
  _listView = new QWidget(_views);
  auto* list = new QVBoxLayout(_listView);
  list->setContentsMargins(0, 0, 0, 0);
  list->setSpacing(12);
  auto* searchRow = new QHBoxLayout;
  searchRow->setSpacing(8);
  _search = new QLineEdit(_listView);
  _search->setPlaceholderText(QStringLiteral("Cari nama atau telepon..."));
  _search->setAccessibleName(QStringLiteral("Cari nama atau telepon"));
  FieldIcons::addLeading(_search, AppIcons::icon(QStringLiteral("people"), AppPalette::muted, 20),
                         QStringLiteral("Cari nama atau telepon"));
  connect(_search, &QLineEdit::textChanged, _controller, &CustomerController::onSearchChanged);
  searchRow->addWidget(_search, 1);
  auto* addButton = new QPushButton(_listView);
  addButton->setIcon(AppIcons::icon(QStringLiteral("person"), AppPalette::white, 22));
  addButton->setFixedSize(52, 52);
  addButton->setStyleSheet(QStringLiteral("QPushButton { padding: 0; min-height: 52px; }"));
  addButton->setAccessibleName(QStringLiteral("Tambah Customer Baru"));
  addButton->setToolTip(QStringLiteral("Tambah Customer Baru"));
  addButton->setCursor(Qt::PointingHandCursor);
  connect(addButton, &QPushButton::clicked, this, [this] { showForm(true); });
  searchRow->addWidget(addButton);
  list->addLayout(searchRow);
  _listBody = new QStackedWidget(_listView);
  _progress = new LoadingView(QString(), _listBody);
  _empty = new QWidget(_listBody);
  auto* empty = new QVBoxLayout(_empty);
  empty->addWidget(new EmptyView(QStringLiteral("people"), QStringLiteral("Customer tidak ditemukan"), QString(), _empty));
  auto* emptyAdd = new QPushButton(QStringLiteral("Tambah Customer Baru"), _empty);
  emptyAdd->setProperty("variant", QStringLiteral("outlined"));
  emptyAdd->setAccessibleName(QStringLiteral("Tambah Customer Baru"));
  connect(emptyAdd, &QPushButton::clicked, this, [this] { showForm(true); });
  empty->addWidget(emptyAdd, 0, Qt::AlignHCenter);
  _rows = new QWidget(_listBody);
  _rowsLayout = new QVBoxLayout(_rows);
  _rowsLayout->setContentsMargins(0, 0, 0, 0);
  _rowsLayout->setSpacing(8);
  _listBody->addWidget(_progress);
  _listBody->addWidget(_empty);
  _listBody->addWidget(_rows);
  list->addWidget(_listBody, 1);
  _views->addWidget(_listView);

  // The form.
  _formView = new QWidget(_views);
  auto* form = new QVBoxLayout(_formView);
  form->setContentsMargins(0, 0, 0, 0);
  form->setSpacing(12);
  auto* back = new QPushButton(QStringLiteral("Kembali"), _formView);
  back->setProperty("variant", QStringLiteral("text"));
  back->setIcon(AppIcons::icon(QStringLiteral("arrow_back"), AppPalette::primary, 18));
  back->setAccessibleName(QStringLiteral("Kembali ke daftar"));
  connect(back, &QPushButton::clicked, this, [this] { showForm(false); });
  form->addWidget(back, 0, Qt::AlignLeft);
  form->addWidget(AppText::label(QStringLiteral("Customer Baru"), 18, QFont::Bold, AppPalette::ink, _formView));
  _name = new CustomInput({QStringLiteral("Nama *"), QStringLiteral("Masukkan nama customer"), QStringLiteral("person")}, _formView);
  _phone = new CustomInput({QStringLiteral("No. Telepon *"), QStringLiteral("Contoh: 08123456789"), QStringLiteral("phone"),
                            false, CustomInput::Keyboard::Phone},
                           _formView);
  _phone->lineEdit()->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), _phone));
  _email = new CustomInput({QStringLiteral("Email"), QStringLiteral("Opsional"), QStringLiteral("mail"), false,
                            CustomInput::Keyboard::Email},
                           _formView);
  _address = new CustomInput({QStringLiteral("Alamat"), QStringLiteral("Opsional"), QStringLiteral("location")}, _formView);
  for (CustomInput* input : {_name, _phone, _email, _address}) form->addWidget(input);
  _name->lineEdit()->setAccessibleName(QStringLiteral("Nama"));
  _phone->lineEdit()->setAccessibleName(QStringLiteral("No. Telepon"));
  _email->lineEdit()->setAccessibleName(QStringLiteral("Email"));
  _address->lineEdit()->setAccessibleName(QStringLiteral("Alamat"));
  _submit = new ProgressButton(QStringLiteral("Simpan && Pilih"), QStringLiteral("filled"), _formView);
  _submit->setAccessibleName(QStringLiteral("Simpan & Pilih"));
  connect(_submit, &QPushButton::clicked, this, [this] { _submitNewCustomer(); });
  form->addWidget(_submit);
  form->addStretch(1);
  _views->addWidget(_formView);

  scroll->column()->addWidget(card);
  scroll->column()->addStretch(1);
  connect(_controller, &CustomerController::changed, this, [this] { _redraw(); });
  connect(_controller, &CustomerController::customersChanged, this, [this] { _rebuildList(); });
  connect(_controller, &CustomerController::created, this, [this](const Customer& customer) { _choose(customer); });
  connect(_controller, &CustomerController::failed, this, [this](const QString& message) { showError(this, message); });
  _redraw();
  _scope.start(_controller->loadCustomers());
}

QPushButton* CustomerPage::submitButton() const { return _submit; }

QPushButton* CustomerPage::tileAt(int index) const {
  return index >= 0 && index < _tiles.size() ? _tiles[index] : nullptr;
}

void CustomerPage::showForm(bool form) {
  _showForm = form;
  _redraw();
  if (form) _name->lineEdit()->setFocus();
}

void CustomerPage::_choose(const Customer& customer) {
  CustomerSelectResult result;
  result.customer = customer;
  RouteHandle::of(this).closeWith(result);
}

void CustomerPage::_submitNewCustomer() {
  if (_controller->isSaving()) return;
  const CustomerController::NewCustomer form{_name->text(), _phone->text(), _email->text(), _address->text()};
  const CustomerController::FormErrors errors = CustomerController::validate(form);
  _name->setErrorText(errors.name);
  _phone->setErrorText(errors.phone);
  if (!errors.ok()) return;
  _scope.start(_controller->submit(form));
}

void CustomerPage::_rebuildList() {
  for (QPushButton* tile : _tiles) tile->deleteLater();
  _tiles.clear();
  for (const Customer& customer : _controller->customers()) {
    auto* tile = new QPushButton(_rows);
    tile->setAccessibleName(customer.name);
    tile->setCursor(Qt::PointingHandCursor);
    tile->setStyleSheet(QStringLiteral("QPushButton { background: white; border: 1px solid %1; border-radius: 14px;"
                                       " min-height: 64px; padding: 0; text-align: left; }"
                                       " QPushButton:hover { background: %2; }")
                            .arg(AppPalette::css(AppPalette::border), AppPalette::css(AppPalette::primaryTint)));
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    auto* icon = new QLabel(tile);
    icon->setPixmap(AppIcons::pixmap(QStringLiteral("person"), AppPalette::primary, 24));
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* name = AppText::label(customer.name, 15, QFont::DemiBold, AppPalette::ink, tile);
    QLabel* phone = AppText::label(customer.phone, 13, QFont::Normal, AppPalette::muted, tile);
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    phone->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(name);
    texts->addWidget(phone);
    row->addLayout(texts, 1);
    const QString level = customer.outletMembershipLevel.value_or(customer.membershipLevel);
    const QColor colour = _membershipColor(level);
    auto* badges = new QVBoxLayout;
    badges->setSpacing(2);
    QLabel* chip = AppText::label(_membershipLabel(level), 12, QFont::Bold, colour, tile);
    chip->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; padding: 2px 8px;")
                            .arg(AppPalette::css(AppPalette::withOpacity(colour, 0.15))));
    chip->setAttribute(Qt::WA_TransparentForMouseEvents);
    QLabel* points = AppText::label(QString::number(customer.pointsAtOutlet()) + QStringLiteral(" poin"), 12,
                                    QFont::Medium, AppPalette::muted, tile);
    points->setAttribute(Qt::WA_TransparentForMouseEvents);
    badges->addWidget(chip, 0, Qt::AlignRight);
    badges->addWidget(points, 0, Qt::AlignRight);
    row->addLayout(badges);
    const Customer chosen = customer;
    connect(tile, &QPushButton::clicked, this, [this, chosen] { _choose(chosen); });
    _rowsLayout->addWidget(tile);
    _tiles.append(tile);
  }
}

void CustomerPage::_redraw() {
  _views->setCurrentWidget(_showForm ? _formView : _listView);
  if (_controller->isLoading()) _listBody->setCurrentWidget(_progress);
  else if (_controller->customers().isEmpty()) _listBody->setCurrentWidget(_empty);
  else _listBody->setCurrentWidget(_rows);
  _submit->setBusy(_controller->isSaving());
}
