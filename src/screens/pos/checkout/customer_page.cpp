/*
 * Shows the customer selection page: the outlet's customers with a search box, and a form to
 * register a new one, as two pages of a stacked widget inside one card. The widgets only display
 * what a CustomerController holds; its changed, customersChanged, created and failed signals drive
 * redraw, rebuildList, choose and the error snack bar. The page ends by closing its route with a
 * CustomerSelectResult: the chosen customer, or skipped when "Lewati" is offered and tapped, which
 * CheckoutFlow::showCustomerSelect awaits. The first load starts in the constructor, after every
 * connection is in place.
 */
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

// Shows `text` as an error snack bar on the navigator holding `from`; nothing happens when there
// is none. It is used for failed registrations.
void showSearchError(QWidget* from, const QString& text) {
  if (Navigator* nav = Navigator::of(from)) nav->showSnackBar(text, SnackKind::Error);
}

}  // namespace

// Matching is exact and case-sensitive: "gold" gives "Gold", while "Gold", an empty level or any
// unknown one gives "Bronze".
QString CustomerPage::membershipLabel(const QString& level) {
  if (level == QLatin1String("silver")) return QStringLiteral("Silver");
  if (level == QLatin1String("gold")) return QStringLiteral("Gold");
  if (level == QLatin1String("platinum")) return QStringLiteral("Platinum");
  return QStringLiteral("Bronze");
}

// Follows the same levels as membershipLabel, with the same bronze fallback.
QColor CustomerPage::membershipColor(const QString& level) {
  if (level == QLatin1String("silver")) return AppPalette::muted;
  if (level == QLatin1String("gold")) return AppPalette::warning;
  if (level == QLatin1String("platinum")) return AppPalette::violet;
  return AppPalette::bronze;
}

CustomerPage::CustomerPage(bool showSkip, QWidget* parent)
    : QWidget(parent), showSkip_(showSkip), controller_(new CustomerController(this)) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scaffold = new PageScaffold(QStringLiteral("Pilih Customer"), true, this);
  outer->addWidget(scaffold);
  // The skip action exists only when showSkip is set; it closes the route with skipped set and no
  // customer.
  if (showSkip_) {
    skip_ = scaffold->appBar()->addTextAction(QStringLiteral("Lewati"));
    connect(skip_, &QPushButton::clicked, this, [this] {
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
  // views_ switches between the list and the form; listBody_ below switches the list area between
  // loading, empty and rows.
  views_ = new QStackedWidget(card);
  cardLayout->addWidget(views_);

  // The list.
  listView_ = new QWidget(views_);
  auto* list = new QVBoxLayout(listView_);
  list->setContentsMargins(0, 0, 0, 0);
  list->setSpacing(12);
  auto* searchRow = new QHBoxLayout;
  searchRow->setSpacing(8);
  search_ = new QLineEdit(listView_);
  search_->setPlaceholderText(QStringLiteral("Cari nama atau telepon..."));
  search_->setAccessibleName(QStringLiteral("Cari nama atau telepon"));
  FieldIcons::addLeading(search_, AppIcons::icon(QStringLiteral("people"), AppPalette::muted, 20),
                         QStringLiteral("Cari nama atau telepon"));
  // Every keystroke goes to the controller, which holds back the search until typing pauses.
  connect(search_, &QLineEdit::textChanged, controller_, &CustomerController::onSearchChanged);
  searchRow->addWidget(search_, 1);
  auto* addButton = new QPushButton(listView_);
  addButton->setIcon(AppIcons::icon(QStringLiteral("person"), AppPalette::white, 22));
  addButton->setFixedSize(52, 52);
  addButton->setStyleSheet(QStringLiteral("QPushButton { padding: 0; min-height: 52px; }"));
  addButton->setAccessibleName(QStringLiteral("Tambah Customer Baru"));
  addButton->setToolTip(QStringLiteral("Tambah Customer Baru"));
  addButton->setCursor(Qt::PointingHandCursor);
  connect(addButton, &QPushButton::clicked, this, [this] { showForm(true); });
  searchRow->addWidget(addButton);
  list->addLayout(searchRow);
  // The three list states, picked in redraw by loading first, then emptiness.
  listBody_ = new QStackedWidget(listView_);
  progress_ = new LoadingView(QString(), listBody_);
  empty_ = new QWidget(listBody_);
  auto* empty = new QVBoxLayout(empty_);
  empty->addWidget(new EmptyView(QStringLiteral("people"), QStringLiteral("Customer tidak ditemukan"), QString(), empty_));
  auto* emptyAdd = new QPushButton(QStringLiteral("Tambah Customer Baru"), empty_);
  emptyAdd->setProperty("variant", QStringLiteral("outlined"));
  emptyAdd->setAccessibleName(QStringLiteral("Tambah Customer Baru"));
  connect(emptyAdd, &QPushButton::clicked, this, [this] { showForm(true); });
  empty->addWidget(emptyAdd, 0, Qt::AlignHCenter);
  rows_ = new QWidget(listBody_);
  rowsLayout_ = new QVBoxLayout(rows_);
  rowsLayout_->setContentsMargins(0, 0, 0, 0);
  rowsLayout_->setSpacing(8);
  listBody_->addWidget(progress_);
  listBody_->addWidget(empty_);
  listBody_->addWidget(rows_);
  list->addWidget(listBody_, 1);
  views_->addWidget(listView_);

  // The form.
  formView_ = new QWidget(views_);
  auto* form = new QVBoxLayout(formView_);
  form->setContentsMargins(0, 0, 0, 0);
  form->setSpacing(12);
  auto* back = new QPushButton(QStringLiteral("Kembali"), formView_);
  back->setProperty("variant", QStringLiteral("text"));
  back->setIcon(AppIcons::icon(QStringLiteral("arrow_back"), AppPalette::primary, 18));
  back->setAccessibleName(QStringLiteral("Kembali ke daftar"));
  connect(back, &QPushButton::clicked, this, [this] { showForm(false); });
  form->addWidget(back, 0, Qt::AlignLeft);
  form->addWidget(AppText::label(QStringLiteral("Customer Baru"), 18, QFont::Bold, AppPalette::ink, formView_));
  name_ = new CustomInput(
      {QStringLiteral("Nama *"), QStringLiteral("Masukkan nama customer"), QStringLiteral("person")}, formView_);
  phone_ = new CustomInput({QStringLiteral("No. Telepon *"), QStringLiteral("Contoh: 08123456789"),
                            QStringLiteral("phone"), false, CustomInput::Keyboard::Phone},
                           formView_);
  // Only digits can be typed into the phone field; submit still keeps only the digits of whatever
  // text it holds.
  phone_->lineEdit()->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), phone_));
  email_ = new CustomInput(
      {QStringLiteral("Email"), QStringLiteral("Opsional"), QStringLiteral("mail"), false, CustomInput::Keyboard::Email},
      formView_);
  address_ =
      new CustomInput({QStringLiteral("Alamat"), QStringLiteral("Opsional"), QStringLiteral("location")}, formView_);
  for (CustomInput* input : {name_, phone_, email_, address_}) form->addWidget(input);
  name_->lineEdit()->setAccessibleName(QStringLiteral("Nama"));
  phone_->lineEdit()->setAccessibleName(QStringLiteral("No. Telepon"));
  email_->lineEdit()->setAccessibleName(QStringLiteral("Email"));
  address_->lineEdit()->setAccessibleName(QStringLiteral("Alamat"));
  // "&&" shows a single "&", since a lone "&" in a button's text marks a shortcut key; the
  // accessible name keeps the plain form.
  submit_ = new ProgressButton(QStringLiteral("Simpan && Pilih"), QStringLiteral("filled"), formView_);
  submit_->setAccessibleName(QStringLiteral("Simpan & Pilih"));
  connect(submit_, &QPushButton::clicked, this, [this] { submitNewCustomer(); });
  form->addWidget(submit_);
  form->addStretch(1);
  views_->addWidget(formView_);

  scroll->column()->addWidget(card);
  scroll->column()->addStretch(1);
  // Connected before the first load starts, so its changed signals reach redraw.
  connect(controller_, &CustomerController::changed, this, [this] { redraw(); });
  connect(controller_, &CustomerController::customersChanged, this, [this] { rebuildList(); });
  connect(controller_, &CustomerController::created, this, [this](const Customer& customer) { choose(customer); });
  connect(controller_, &CustomerController::failed, this,
          [this](const QString& message) { showSearchError(this, message); });
  // The controller starts in the loading state, so the first redraw shows the progress view.
  redraw();
  scope_.start(controller_->loadCustomers());
}

QPushButton* CustomerPage::submitButton() const { return submit_; }

// Out-of-range indexes give null rather than failing.
QPushButton* CustomerPage::tileAt(int index) const {
  return index >= 0 && index < tiles_.size() ? tiles_[index] : nullptr;
}

void CustomerPage::showForm(bool form) {
  showForm_ = form;
  redraw();
  // Opening the form puts the cursor in the name field; going back to the list leaves focus alone.
  if (form) name_->lineEdit()->setFocus();
}

void CustomerPage::choose(const Customer& customer) {
  CustomerSelectResult result;
  result.customer = customer;
  // Closing with a result ends the awaited route in the checkout flow, which then sets the
  // customer on the cart.
  RouteHandle::of(this).closeWith(result);
}

void CustomerPage::submitNewCustomer() {
  // Refused while a registration is saving, so the form's errors are not reset under it.
  if (controller_->isSaving()) return;
  const CustomerController::NewCustomer form{name_->text(), phone_->text(), email_->text(), address_->text()};
  const CustomerController::FormErrors errors = CustomerController::validate(form);
  // Both error texts are set each time, so a field that is now valid loses its old message.
  name_->setErrorText(errors.name);
  phone_->setErrorText(errors.phone);
  // An invalid form sends nothing; only the name and phone are checked.
  if (!errors.ok()) return;
  scope_.start(controller_->submit(form));
}

void CustomerPage::rebuildList() {
  // Old tiles are deleted later, and the list is cleared at once, so tileAt sees only the new
  // tiles.
  for (QPushButton* tile : tiles_) tile->deleteLater();
  tiles_.clear();
  for (const Customer& customer : controller_->customers()) {
    auto* tile = new QPushButton(rows_);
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
    // The labels let mouse events through, so a click anywhere on the row reaches the tile's
    // button.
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
    // The outlet's own membership level wins over the customer's general one when both exist.
    const QString level = customer.outletMembershipLevel.value_or(customer.membershipLevel);
    const QColor colour = membershipColor(level);
    auto* badges = new QVBoxLayout;
    badges->setSpacing(2);
    QLabel* chip = AppText::label(membershipLabel(level), 12, QFont::Bold, colour, tile);
    chip->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; padding: 2px 8px;")
                            .arg(AppPalette::css(AppPalette::withOpacity(colour, 0.15))));
    chip->setAttribute(Qt::WA_TransparentForMouseEvents);
    QLabel* points = AppText::label(QString::number(customer.pointsAtOutlet()) + QStringLiteral(" poin"), 12,
                                    QFont::Medium, AppPalette::muted, tile);
    points->setAttribute(Qt::WA_TransparentForMouseEvents);
    badges->addWidget(chip, 0, Qt::AlignRight);
    badges->addWidget(points, 0, Qt::AlignRight);
    row->addLayout(badges);
    // The lambda keeps its own copy, since the controller's list is replaced on the next load.
    const Customer chosen = customer;
    connect(tile, &QPushButton::clicked, this, [this, chosen] { choose(chosen); });
    rowsLayout_->addWidget(tile);
    tiles_.append(tile);
  }
}

void CustomerPage::redraw() {
  // While loading, the progress view hides old rows; the empty view shows only once loading has
  // finished with no customers.
  views_->setCurrentWidget(showForm_ ? formView_ : listView_);
  if (controller_->isLoading()) listBody_->setCurrentWidget(progress_);
  else if (controller_->customers().isEmpty()) listBody_->setCurrentWidget(empty_);
  else listBody_->setCurrentWidget(rows_);
  // The submit button shows progress for as long as the controller is saving.
  submit_->setBusy(controller_->isSaving());
}
