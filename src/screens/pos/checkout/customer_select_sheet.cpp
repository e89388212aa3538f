/*
 * Shows a card whose stacked view switches between the customer list (search field, add button,
 * and a body that shows loading, empty or rows) and a new-customer form. Loads and the
 * registration run as coroutines under _scope. Search is debounced by a single-shot timer, and
 * each load takes a generation number so that only the newest answer is applied. _redraw derives
 * everything on screen from _showForm, _loading, _customers and _saving, so each change to those
 * is followed by a call to it. A tile, a successful registration or "Lewati" closes the route with
 * a CustomerSelectResult.
 */
#include "screens/pos/checkout/customer_select_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "navigation/navigator.h"
#include "services/http/http_error.h"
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

// Any server text shown to the user is cut to at most this many characters.
constexpr int kMaxShownChars = 300;

// A JSON value as the user reads it: a text as it is, anything else in its
// JSON form; cut short either way.
QString asText(const Json& value) {
  // A string is shown without JSON quotes, and any other value as its JSON dump; for example
  // "taken" becomes taken, and 5 becomes 5.
  const QString text = value.is_string() ? QString::fromStdString(value.get<std::string>())
                                         : QString::fromStdString(value.dump());
  return text.left(kMaxShownChars);
}

// With no Navigator above `from`, the error is dropped silently.
void showError(QWidget* from, const QString& text) {
  if (Navigator* nav = Navigator::of(from)) nav->showSnackBar(text, SnackKind::Error);
}

}  // namespace

// A 403 always gives the fixed no-access text, whatever the body holds; otherwise the first usable
// "errors" form wins. For example {"errors":{"phone":["taken"]}} gives "taken". An "errors" value
// that is a blank string, an empty array or object, or any other JSON type falls through to
// "message".
QString CustomerSelectSheet::createErrorText(const HttpError& error) {
  if (error.status() == 403) return QString::fromUtf8(kForbiddenText);
  const auto& response = error.response();
  if (response && response->body && response->body->is_object()) {
    const Json& body = *response->body;
    if (auto it = body.find("errors"); it != body.end()) {
      if (it->is_string()) {
        const QString text = asText(*it).trimmed();
        if (!text.isEmpty()) return text;
      } else if (it->is_array() && !it->empty()) {
        return asText(it->front());
      } else if (it->is_object() && !it->empty()) {
        const Json& first = it->begin().value();
        if (first.is_array() && !first.empty()) return asText(first.front());
        return asText(first);
      }
    }
    // Any non-null "message" is used, even a number or an object, through asText.
    if (auto it = body.find("message"); it != body.end() && !it->is_null()) return asText(*it);
  }
  return QString::fromUtf8(kCreateFailedText);
}

// Matching is exact and case-sensitive, so "Gold", an empty string or an unknown level all read as
// Bronze.
QString CustomerSelectSheet::_membershipLabel(const QString& level) {
  if (level == QLatin1String("silver")) return QStringLiteral("Silver");
  if (level == QLatin1String("gold")) return QStringLiteral("Gold");
  if (level == QLatin1String("platinum")) return QStringLiteral("Platinum");
  return QStringLiteral("Bronze");
}

// Uses the same fallback as _membershipLabel, so a chip's colour and its text always agree.
QColor CustomerSelectSheet::_membershipColor(const QString& level) {
  if (level == QLatin1String("silver")) return AppPalette::muted;
  if (level == QLatin1String("gold")) return AppPalette::warning;
  if (level == QLatin1String("platinum")) return AppPalette::violet;
  return AppPalette::bronze;
}

CustomerSelectSheet::CustomerSelectSheet(bool showSkip, QWidget* parent) : QWidget(parent), _showSkip(showSkip) {
  _searchTimer.setSingleShot(true);
  _searchTimer.setInterval(kSearchDelayMs);
  // Every keystroke restarts the timer, so the load starts 350 ms after the last change and reads
  // the field at that moment. Cleared text loads the unfiltered list.
  connect(&_searchTimer, &QTimer::timeout, this, [this] {
    const QString text = _search->text();
    _scope.start(_loadCustomers(text.isEmpty() ? std::nullopt : std::optional<QString>(text)));
  });

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scaffold = new PageScaffold(QStringLiteral("Pilih Customer"), true, this);
  outer->addWidget(scaffold);
  if (_showSkip) {
    _skip = scaffold->appBar()->addTextAction(QStringLiteral("Lewati"));
    // Skipping closes the route with skipped set and no customer.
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
  // _views holds exactly two pages, the list and the form, and _redraw picks between them.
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
  connect(_search, &QLineEdit::textChanged, this, &CustomerSelectSheet::_onSearchChanged);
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
  // Holds three pages, progress, empty and rows, chosen by _redraw from _loading and _customers.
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
  // Only ASCII digits can be typed, so spaces, "+" and dashes are refused at entry.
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
  // "&&" shows a single ampersand, because a button's text treats "&" as a shortcut marker.
  _submit = new ProgressButton(QStringLiteral("Simpan && Pilih"), QStringLiteral("filled"), _formView);
  _submit->setAccessibleName(QStringLiteral("Simpan & Pilih"));
  // Repeated clicks while a save runs are ignored inside _submitNewCustomer.
  connect(_submit, &QPushButton::clicked, this, [this] { _scope.start(_submitNewCustomer()); });
  form->addWidget(_submit);
  form->addStretch(1);
  _views->addWidget(_formView);

  scroll->column()->addWidget(card);
  scroll->column()->addStretch(1);
  // _loading starts true, so this first redraw already shows the progress page before the initial
  // unfiltered load starts.
  _redraw();
  _scope.start(_loadCustomers());
}

QPushButton* CustomerSelectSheet::submitButton() const { return _submit; }

QPushButton* CustomerSelectSheet::tileAt(int index) const {
  // Out-of-range indexes give nullptr rather than failing.
  return index >= 0 && index < _tiles.size() ? _tiles[index] : nullptr;
}

// The form fields keep their text when the form is left and reopened.
void CustomerSelectSheet::showForm(bool form) {
  _showForm = form;
  _redraw();
  if (form) _name->lineEdit()->setFocus();
}

QCoro::Task<> CustomerSelectSheet::_loadCustomers(std::optional<QString> search) {
  AliveGuard alive(this);
  // Searches overlap while the cashier types: only the newest one's answer counts.
  const quint64 load = _loads.next();
  _loading = true;
  _redraw();
  try {
    QCoro::Task<QList<Customer>> task = _service.getCustomers(search);
    QList<Customer> answer = co_await std::move(task);
    // A superseded load also leaves _loading alone, because the newer load still owns it and will
    // clear it.
    if (!alive || !_loads.isCurrent(load)) co_return;
    _customers = std::move(answer);
    _rebuildList();
  } catch (const std::exception&) {
    // On failure the previous customers and tiles stay. _loading is still cleared and
    // customersLoaded is still emitted.
    if (!alive || !_loads.isCurrent(load)) co_return;
    // The last list stays; the page says nothing.
  }
  _loading = false;
  _redraw();
  emit customersLoaded();
}

// The argument is ignored; the timer's handler reads the field itself when it fires.
void CustomerSelectSheet::_onSearchChanged(const QString&) { _searchTimer.start(); }

void CustomerSelectSheet::_choose(const Customer& customer) {
  CustomerSelectResult result;
  result.customer = customer;
  RouteHandle::of(this).closeWith(result);
}

bool CustomerSelectSheet::_validate() {
  // Both fields are checked on every call, so all errors show together, and a field that now
  // passes has its old error cleared.
  bool ok = true;
  const QString name = _name->text().trimmed();
  // The name is checked after trimming: " A " fails with the minimum-length text, and " Al "
  // passes.
  if (name.isEmpty()) {
    _name->setErrorText(QStringLiteral("Nama wajib diisi"));
    ok = false;
  } else if (name.size() < 2) {
    _name->setErrorText(QStringLiteral("Nama minimal 2 karakter"));
    ok = false;
  } else {
    _name->setErrorText(std::nullopt);
  }
  // The phone is checked only for being non-empty; its digits are checked in _submitNewCustomer.
  if (_phone->text().trimmed().isEmpty()) {
    _phone->setErrorText(QStringLiteral("No. telepon wajib diisi"));
    ok = false;
  } else {
    _phone->setErrorText(std::nullopt);
  }
  return ok;
}

QCoro::Task<> CustomerSelectSheet::_submitNewCustomer() {
  // A second submit during a save, or an invalid form, returns before the busy state is set.
  if (_saving || !_validate()) co_return;
  AliveGuard alive(this);
  _saving = true;
  _redraw();
  // Keeps only ASCII digits from the field, so text that passed _validate but holds none is
  // refused below.
  QString digits;
  for (const QChar c : _phone->text())
    if (c >= u'0' && c <= u'9') digits += c;
  if (digits.isEmpty()) {
    showError(this, QStringLiteral("No. telepon harus diisi dengan angka"));
  } else {
    const QString email = _email->text().trimmed();
    const QString address = _address->text().trimmed();
    try {
      // Empty email and address are sent as nullopt rather than as empty strings.
      QCoro::Task<Customer> task = _service.createCustomer(
          _name->text().trimmed(), digits, email.isEmpty() ? std::nullopt : std::optional<QString>(email),
          address.isEmpty() ? std::nullopt : std::optional<QString>(address));
      Customer customer = co_await std::move(task);
      if (!alive) co_return;
      // On success there is no _redraw, because _choose closes the route straight after.
      _saving = false;
      emit submitFinished();
      _choose(customer);
      co_return;
    } catch (const HttpError& error) {
      if (!alive) co_return;
      showError(this, createErrorText(error));
    }
  }
  // Both the no-digits path and the failed request end here, clearing the busy state and emitting
  // submitFinished.
  if (!alive) co_return;
  _saving = false;
  _redraw();
  emit submitFinished();
}

void CustomerSelectSheet::_rebuildList() {
  // Old tiles are deleted later by the event loop, and the list is cleared at once so tileAt sees
  // only the new tiles.
  for (QPushButton* tile : _tiles) tile->deleteLater();
  _tiles.clear();
  // Tiles follow _customers in order, so tileAt(i) is the tile for customers()[i].
  for (const Customer& customer : _customers) {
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
    // The icon and labels let mouse events pass through, so a click anywhere on the tile reaches
    // the button.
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
    // The outlet's own level is used when present; otherwise the general membership level is used.
    const QString level = customer.outletMembershipLevel.value_or(customer.membershipLevel);
    const QColor colour = _membershipColor(level);
    auto* badges = new QVBoxLayout;
    badges->setSpacing(2);
    QLabel* chip = AppText::label(_membershipLabel(level), 12, QFont::Bold, colour, tile);
    // The chip's background is its level colour at 15% opacity.
    chip->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; padding: 2px 8px;")
                            .arg(AppPalette::css(AppPalette::withOpacity(colour, 0.15))));
    chip->setAttribute(Qt::WA_TransparentForMouseEvents);
    QLabel* points = AppText::label(QString::number(customer.pointsAtOutlet()) + QStringLiteral(" poin"), 12,
                                    QFont::Medium, AppPalette::muted, tile);
    points->setAttribute(Qt::WA_TransparentForMouseEvents);
    badges->addWidget(chip, 0, Qt::AlignRight);
    badges->addWidget(points, 0, Qt::AlignRight);
    row->addLayout(badges);
    // The customer is captured by value, so a click still has its data after _customers is
    // replaced.
    const Customer chosen = customer;
    connect(tile, &QPushButton::clicked, this, [this, chosen] { _choose(chosen); });
    _rowsLayout->addWidget(tile);
    _tiles.append(tile);
  }
}

void CustomerSelectSheet::_redraw() {
  _views->setCurrentWidget(_showForm ? _formView : _listView);
  // Loading takes priority over empty, so during a reload the progress page replaces the old rows.
  if (_loading) _listBody->setCurrentWidget(_progress);
  else if (_customers.isEmpty()) _listBody->setCurrentWidget(_empty);
  else _listBody->setCurrentWidget(_rows);
  _submit->setBusy(_saving);
}
