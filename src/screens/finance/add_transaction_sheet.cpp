/*
 * Builds the add-entry sheet's widgets and binds them to an AddTransactionController it owns. User
 * actions call the controller, and every changed signal runs refresh, which rebuilds the visible
 * state from the controller's getters: the toggle label, the category form, the spinner, the combo
 * box, the busy buttons and the error lines. Category loading starts in the constructor. Creating
 * a category and saving the entry run as coroutines in scope_, each guarded by AliveGuard so
 * nothing is touched once the sheet is gone. Submitting checks the category and fields and builds
 * the entry. It may then ask whether this is the same entry, holds back navigation during the
 * save, and closes the route with the stored entry.
 */
#include "screens/finance/add_transaction_sheet.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "navigation/navigator.h"
#include "navigation/navigator_key.h"
#include "navigation/route_handle.h"
#include "screens/finance/add_transaction_controller.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_styles.h"
#include "theme/app_theme.h"
#include "widgets/drop_down_field.h"
#include "widgets/circular_progress.h"
#include "widgets/progress_button.h"
#include "widgets/same_entry_dialog.h"
#include "widgets/widget_parts.h"

namespace {

// A scroll area as tall as what it holds, so the sheet grows with its form
// up to the navigator's cap and scrolls beyond it.
class FittingScrollArea : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;
  // Reports the inner widget's preferred height plus the frame on both edges, e.g. 300 px content
  // with a 1 px frame gives 302; with no inner widget the base hint is used.
  QSize sizeHint() const override {
    if (!widget()) return QScrollArea::sizeHint();
    const QSize inner = widget()->sizeHint();
    return {inner.width(), inner.height() + 2 * frameWidth()};
  }
};

QLabel* fieldLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(AppTheme::font(14, QFont::DemiBold));
  label->setStyleSheet(AppStyles::textColour(AppPalette::inkSoft));
  return label;
}

// Plain-text format keeps server-supplied error text from being read as rich text; the line starts
// hidden until setError gives it text.
QLabel* errorLine(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(AppTheme::font(12.5));
  label->setStyleSheet(AppStyles::textColour(AppPalette::dangerDark));
  label->hide();
  return label;
}

// nullopt hides and empties the line; a present but empty string still shows it.
void setError(QLabel* label, const std::optional<QString>& text) {
  label->setText(text.value_or(QString()));
  label->setVisible(text.has_value());
}

// A non-floating snack, unlike the floating one submit uses for a missing category.
void plainSnack(const QString& text, SnackKind kind) {
  SnackBarOptions options;
  options.kind = kind;
  options.floating = false;
  navigatorKey().showSnackBar(text, options);
}

}  // namespace

AddTransactionSheet::AddTransactionSheet(QString type, QWidget* parent)
    : QWidget(parent), controller_(new AddTransactionController(std::move(type), this)) {
  const bool expense = controller_->isExpense();
  const QColor kind = kindColour();
  const QString kindCss = AppPalette::css(kind);
  setObjectName(QStringLiteral("addTransactionSheet"));

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll_ = new FittingScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  // Resizable content with the horizontal bar off keeps the body as wide as the viewport, so only
  // vertical scrolling happens.
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("sheetBody"));
  body->setStyleSheet(QStringLiteral("#sheetBody { background: white; }"));
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(24, 12, 24, 24);
  column->setSpacing(8);
  scroll_->setWidget(body);
  outer->addWidget(scroll_);

  // Drag handle and header.
  column->addWidget(WidgetParts::sheetHandle(body), 0, Qt::AlignHCenter);
  column->addSpacing(8);
  auto* header = new QHBoxLayout;
  header->setSpacing(12);
  auto* badge = new QLabel(body);
  badge->setFixedSize(40, 40);
  badge->setAlignment(Qt::AlignCenter);
  badge->setPixmap(AppIcons::pixmap(expense ? QStringLiteral("trending_down") : QStringLiteral("trending_up"), kind, 22));
  badge->setStyleSheet(AppStyles::fill(AppPalette::withOpacity(kind, 0.1), 12));
  header->addWidget(badge);
  auto* title = new QLabel(expense ? QStringLiteral("Tambah Kas Keluar") : QStringLiteral("Tambah Kas Masuk"), body);
  title->setObjectName(QStringLiteral("sheetTitle"));
  title->setFont(AppTheme::font(18, QFont::Bold));
  header->addWidget(title, 1);
  closeButton_ = new QPushButton(AppIcons::icon(QStringLiteral("close"), AppPalette::muted, 22), QString(), body);
  closeButton_->setProperty("variant", "text");
  closeButton_->setAccessibleName(QStringLiteral("Tutup"));
  closeButton_->setToolTip(QStringLiteral("Tutup"));
  closeButton_->setCursor(Qt::PointingHandCursor);
  // The route is looked up at click time; refresh disables this button while a save runs.
  connect(closeButton_, &QPushButton::clicked, this, [this] { RouteHandle::of(this).close(); });
  header->addWidget(closeButton_);
  column->addLayout(header);
  column->addSpacing(12);

  // "Kategori" and the new-category form.
  auto* categoryRow = new QHBoxLayout;
  categoryRow->addWidget(fieldLabel(QStringLiteral("Kategori"), body), 1);
  categoryToggle_ = new QPushButton(body);
  categoryToggle_->setProperty("variant", "text");
  categoryToggle_->setCursor(Qt::PointingHandCursor);
  categoryToggle_->setStyleSheet(
      QStringLiteral("QPushButton { color: %1; min-height: 30px; padding: 0 8px; }").arg(kindCss));
  // Goes through toggleCategoryForm, which refuses while categories load or a category is being
  // saved.
  connect(categoryToggle_, &QPushButton::clicked, this, [this] { toggleCategoryForm(); });
  categoryRow->addWidget(categoryToggle_);
  column->addLayout(categoryRow);

  categoryForm_ = new QWidget(body);
  auto* form = new QVBoxLayout(categoryForm_);
  form->setContentsMargins(0, 0, 0, 4);
  form->setSpacing(6);
  newCategoryField_ = new QLineEdit(categoryForm_);
  newCategoryField_->setPlaceholderText(QStringLiteral("Nama kategori baru"));
  newCategoryField_->setAccessibleName(QStringLiteral("Nama kategori baru"));
  newCategoryField_->setMaxLength(100);
  // Enter and the save button start the same coroutine; the controller refuses a second one while
  // a save runs.
  connect(newCategoryField_, &QLineEdit::returnPressed, this, [this] { scope_.start(saveNewCategory()); });
  form->addWidget(newCategoryField_);
  categoryError_ = errorLine(categoryForm_);
  // The error line is capped at two text lines; a longer message, which can reach 123 characters,
  // is clipped.
  categoryError_->setMaximumHeight(2 * categoryError_->fontMetrics().lineSpacing() + 2);
  form->addWidget(categoryError_);
  saveCategoryButton_ = new ProgressButton(QStringLiteral("Simpan Kategori"), QStringLiteral("filled"), categoryForm_);
  saveCategoryButton_->setStyleSheet(QStringLiteral("QPushButton { background: %1; min-height: 44px; }").arg(kindCss));
  connect(saveCategoryButton_, &QPushButton::clicked, this, [this] { scope_.start(saveNewCategory()); });
  form->addWidget(saveCategoryButton_);
  column->addWidget(categoryForm_);

  // The category choice.
  categorySpinner_ = new CircularProgress(24, kind, 2.5, body);
  column->addWidget(categorySpinner_, 0, Qt::AlignHCenter);
  emptyCategories_ = new QLabel(QStringLiteral("Belum ada kategori. Tekan Tambah untuk membuat kategori baru."), body);
  emptyCategories_->setWordWrap(true);
  emptyCategories_->setFont(AppTheme::font(13.5));
  emptyCategories_->setStyleSheet(AppStyles::textColour(AppPalette::muted));
  column->addWidget(emptyCategories_);
  categoryBox_ = new DropDownField(QStringLiteral("Kategori"), body);
  categoryBox_->setPlaceholderText(QStringLiteral("Pilih kategori"));
  categoryBox_->setMinimumHeight(50);
  categoryBox_->setIconSize(QSize(20, 20));
  categoryBox_->setFont(AppTheme::font(15));
  connect(categoryBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // filling_ keeps the index changes fired while fillCategoryBox clears and refills the box from
    // reaching selectCategory and overwriting the controller's choice.
    if (!filling_) controller_->selectCategory(index);
  });
  column->addWidget(categoryBox_);
  column->addSpacing(8);

  // "Jumlah" and "Deskripsi".
  column->addWidget(fieldLabel(QStringLiteral("Jumlah"), body));
  auto* amountRow = new QHBoxLayout;
  amountRow->setSpacing(8);
  auto* prefix = new QLabel(QStringLiteral("Rp"), body);
  prefix->setFont(AppTheme::font(15, QFont::DemiBold));
  prefix->setStyleSheet(AppStyles::textColour(AppPalette::inkSoft));
  amountRow->addWidget(prefix);
  amountField_ = new QLineEdit(body);
  amountField_->setAccessibleName(QStringLiteral("Jumlah"));
  amountField_->setPlaceholderText(QStringLiteral("0"));
  amountField_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  // Whatever is typed stays as typed (a dropped mark would turn "1.000" into
  // another amount); the check on submit says what cannot be read. There is
  // room for an amount that is too long, so that it is refused as typed
  // instead of being cut to one that looks right.
  amountField_->setMaxLength(40);
  amountRow->addWidget(amountField_, 1);
  column->addLayout(amountRow);
  amountError_ = errorLine(body);
  column->addWidget(amountError_);
  column->addSpacing(4);
  column->addWidget(fieldLabel(QStringLiteral("Deskripsi"), body));
  descriptionField_ = new QPlainTextEdit(body);
  descriptionField_->setAccessibleName(QStringLiteral("Deskripsi"));
  descriptionField_->setPlaceholderText(QStringLiteral("Tambahkan catatan..."));
  descriptionField_->setTabChangesFocus(true);
  // Two lines of text plus 40 px of padding.
  descriptionField_->setFixedHeight(2 * descriptionField_->fontMetrics().lineSpacing() + 40);
  column->addWidget(descriptionField_);
  descriptionError_ = errorLine(body);
  column->addWidget(descriptionError_);
  column->addSpacing(12);

  submitButton_ = new ProgressButton(QStringLiteral("Simpan"), QStringLiteral("filled"), body);
  submitButton_->setStyleSheet(QStringLiteral("QPushButton { background: %1; }").arg(kindCss));
  connect(submitButton_, &QPushButton::clicked, this, [this] { submit(); });
  column->addWidget(submitButton_);
  saveError_ = errorLine(body);
  column->addWidget(saveError_);
  uncertainNote_ = errorLine(body);
  // The text is set once; refresh only shows or hides this line.
  uncertainNote_->setText(QString::fromUtf8(EntryAttempt::kUncertainText));
  column->addWidget(uncertainNote_);

  // Every controller change redraws the whole sheet through refresh.
  connect(controller_, &AddTransactionController::changed, this, [this] { refresh(); });
  connect(controller_, &AddTransactionController::categoriesFailed, this,
          [](const QString& message) { plainSnack(message, SnackKind::Error); });
  // Run before loading starts, so the spinner shows from the first frame, since
  // isLoadingCategories starts true.
  refresh();
  // A load failure reaches the user only through the categoriesFailed snack connected above.
  scope_.start(controller_->loadCategories());
}

QColor AddTransactionSheet::kindColour() const {
  return controller_->isExpense() ? AppPalette::danger : AppPalette::emerald;
}

QString AddTransactionSheet::amountError() const {
  // Each error getter gives the label's text only when the label would be visible with the sheet,
  // and an empty string otherwise.
  return amountError_->isVisibleTo(this) ? amountError_->text() : QString();
}
QString AddTransactionSheet::descriptionError() const {
  return descriptionError_->isVisibleTo(this) ? descriptionError_->text() : QString();
}
QString AddTransactionSheet::categoryErrorText() const {
  return categoryError_->isVisibleTo(this) ? categoryError_->text() : QString();
}
QString AddTransactionSheet::saveErrorText() const {
  return saveError_->isVisibleTo(this) ? saveError_->text() : QString();
}
QString AddTransactionSheet::uncertainNoteText() const {
  return uncertainNote_->isVisibleTo(this) ? uncertainNote_->text() : QString();
}

void AddTransactionSheet::fillCategoryBox() {
  filling_ = true;
  categoryBox_->clear();
  const QColor kind = kindColour();
  for (const FinanceCategory& category : controller_->categories()) {
    categoryBox_->addItem(AppIcons::icon(AddTransactionController::categoryIcon(category.name), kind, 20), category.name);
  }
  // A selectedIndex of -1 leaves the box on its placeholder.
  categoryBox_->setCurrentIndex(controller_->selectedIndex());
  filling_ = false;
}

void AddTransactionSheet::refresh() {
  const AddTransactionController& c = *controller_;
  const bool formOpen = c.showAddCategoryForm();
  categoryToggle_->setText(formOpen ? QStringLiteral("Batal") : QStringLiteral("Tambah"));
  categoryToggle_->setIcon(AppIcons::icon(formOpen ? QStringLiteral("close") : QStringLiteral("add"), kindColour(), 18));
  categoryToggle_->setAccessibleName(formOpen ? QStringLiteral("Batal tambah kategori")
                                              : QStringLiteral("Tambah kategori"));
  categoryToggle_->setEnabled(c.canToggleCategoryForm());
  categoryForm_->setVisible(formOpen);
  newCategoryField_->setEnabled(!c.isSavingCategory());
  setError(categoryError_, c.categoryError());
  saveCategoryButton_->setBusy(c.isSavingCategory());

  categorySpinner_->setVisible(c.isLoadingCategories());
  emptyCategories_->setVisible(!c.isLoadingCategories() && c.categories().isEmpty());
  categoryBox_->setVisible(!c.isLoadingCategories() && !c.categories().isEmpty());
  // The box is refilled only when its item count or current index disagrees with the controller.
  // Example: after a category is created the list grows by one, so the box is rebuilt with the new
  // category chosen.
  if (categoryBox_->count() != c.categories().size() || categoryBox_->currentIndex() != c.selectedIndex()) {
    fillCategoryBox();
  }
  const bool chosen = c.selectedIndex() >= 0;
  // Once a category is chosen the border becomes 2 px in the kind colour; otherwise it is 1 px in
  // the border colour.
  categoryBox_->setStyleSheet(
      QStringLiteral(
          "QComboBox { background: white; border: %1px solid %2; border-radius: 14px; padding: 0 14px; color: %3; }"
          "QComboBox::drop-down { border: none; width: 34px; }"
          "QComboBox::down-arrow { image: url(:/assets/icons/expand_more.svg); width: 18px; height: 18px; }")
          .arg(chosen ? 2 : 1)
          .arg(AppPalette::css(chosen ? kindColour() : AppPalette::border), AppPalette::css(AppPalette::ink)));

  submitButton_->setBusy(c.isSaving());
  // Closing is disabled while saving, matching the back handler that save installs.
  closeButton_->setEnabled(!c.isSaving());
  setError(saveError_, c.saveError());
  // Shown only after a save whose outcome attempt_ considers uncertain, and hidden while a new
  // save runs.
  uncertainNote_->setVisible(c.isUncertain() && !c.isSaving());
  // Lines shown or hidden change the content's height, so FittingScrollArea's new size hint must
  // be picked up.
  scroll_->updateGeometry();
}

void AddTransactionSheet::toggleCategoryForm() {
  // The controller's rule is checked again here, so the form cannot flip while loading or saving.
  if (!controller_->canToggleCategoryForm()) return;
  if (controller_->showAddCategoryForm()) {
    controller_->closeAddCategoryForm();
    // Closing discards the typed name; opening puts the cursor in the field.
    newCategoryField_->clear();
  } else {
    controller_->openAddCategoryForm();
    newCategoryField_->setFocus();
  }
}

QCoro::Task<> AddTransactionSheet::saveNewCategory() {
  AliveGuard alive(this);
  QCoro::Task<bool> saving = controller_->saveNewCategory(newCategoryField_->text());
  const bool saved = co_await std::move(saving);
  // On failure the typed name stays and the controller's categoryError is shown by refresh.
  if (!alive || !saved) co_return;
  newCategoryField_->clear();
  plainSnack(QStringLiteral("Kategori berhasil ditambahkan"), SnackKind::Success);
}

void AddTransactionSheet::submit() {
  // asking_ blocks a second submit while the same-entry question is open.
  if (controller_->isSaving() || asking_) return;
  // The category is checked before the fields, so field errors are not updated when none is
  // chosen.
  if (!controller_->selectedCategory()) {
    SnackBarOptions options;
    options.kind = SnackKind::Error;
    options.floating = true;
    navigatorKey().showSnackBar(QStringLiteral("Pilih kategori terlebih dahulu"), options);
    return;
  }
  const QString amount = amountField_->text();
  const QString description = descriptionField_->toPlainText();
  const AddTransactionController::Checks checks = AddTransactionController::validate(amount, description);
  setError(amountError_, checks.amount);
  setError(descriptionError_, checks.description);
  // The error lines may have changed height, so the scroll area's size hint is refreshed.
  scroll_->updateGeometry();
  if (!checks.ok()) return;
  // The entry is built only after every check has passed.
  scope_.start(save(controller_->buildEntry(amount, description)));
}

QCoro::Task<> AddTransactionSheet::save(FinanceTransaction entry) {
  AliveGuard alive(this);
  if (controller_->asksBeforeSaving(entry)) {
    asking_ = true;
    QCoro::Task<std::optional<bool>> asked = askSameEntry(Navigator::of(this), QStringLiteral("kas"));
    // nullopt means the question was dismissed and nothing is sent; false starts another entry
    // with a new key; true keeps the key.
    const std::optional<bool> same = co_await std::move(asked);
    // If the sheet is gone, return without touching asking_.
    if (!alive) co_return;
    asking_ = false;
    if (!same) co_return;
    if (!*same) controller_->startAnotherEntry();
  }
  RouteHandle::of(this).setBackHandler(
      [guard = QPointer<AddTransactionSheet>(this)] { return !guard || !guard->controller_->isSaving(); });
  QCoro::Task<std::optional<FinanceTransaction>> saving = controller_->save(std::move(entry));
  std::optional<FinanceTransaction> stored = co_await std::move(saving);
  // After a failure the sheet stays open with the fields as typed, and refresh shows saveError.
  if (!alive || !stored) co_return;
  // The route closes with the stored entry as returned by the server call.
  RouteHandle::of(this).closeWith(*stored);
}
