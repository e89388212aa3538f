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

QLabel* errorLine(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(AppTheme::font(12.5));
  label->setStyleSheet(AppStyles::textColour(AppPalette::dangerDark));
  label->hide();
  return label;
}

void setError(QLabel* label, const std::optional<QString>& text) {
  label->setText(text.value_or(QString()));
  label->setVisible(text.has_value());
}

void plainSnack(const QString& text, SnackKind kind) {
  SnackBarOptions options;
  options.kind = kind;
  options.floating = false;
  navigatorKey().showSnackBar(text, options);
}

}  // namespace

AddTransactionSheet::AddTransactionSheet(QString type, QWidget* parent)
    : QWidget(parent), _controller(new AddTransactionController(std::move(type), this)) {
  const bool expense = _controller->isExpense();
  const QColor kind = kindColour();
  const QString kindCss = AppPalette::css(kind);
  setObjectName(QStringLiteral("addTransactionSheet"));

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  _scroll = new FittingScrollArea(this);
  _scroll->setFrameShape(QFrame::NoFrame);
  _scroll->setWidgetResizable(true);
  _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("sheetBody"));
  body->setStyleSheet(QStringLiteral("#sheetBody { background: white; }"));
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(24, 12, 24, 24);
  column->setSpacing(8);
  _scroll->setWidget(body);
  outer->addWidget(_scroll);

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
  _closeButton = new QPushButton(AppIcons::icon(QStringLiteral("close"), AppPalette::muted, 22), QString(), body);
  _closeButton->setProperty("variant", "text");
  _closeButton->setAccessibleName(QStringLiteral("Tutup"));
  _closeButton->setToolTip(QStringLiteral("Tutup"));
  _closeButton->setCursor(Qt::PointingHandCursor);
  connect(_closeButton, &QPushButton::clicked, this, [this] { RouteHandle::of(this).close(); });
  header->addWidget(_closeButton);
  column->addLayout(header);
  column->addSpacing(12);

  // "Kategori" and the new-category form.
  auto* categoryRow = new QHBoxLayout;
  categoryRow->addWidget(fieldLabel(QStringLiteral("Kategori"), body), 1);
  _categoryToggle = new QPushButton(body);
  _categoryToggle->setProperty("variant", "text");
  _categoryToggle->setCursor(Qt::PointingHandCursor);
  _categoryToggle->setStyleSheet(QStringLiteral("QPushButton { color: %1; min-height: 30px; padding: 0 8px; }").arg(kindCss));
  connect(_categoryToggle, &QPushButton::clicked, this, [this] { _toggleCategoryForm(); });
  categoryRow->addWidget(_categoryToggle);
  column->addLayout(categoryRow);

  _categoryForm = new QWidget(body);
  auto* form = new QVBoxLayout(_categoryForm);
  form->setContentsMargins(0, 0, 0, 4);
  form->setSpacing(6);
  _newCategoryField = new QLineEdit(_categoryForm);
  _newCategoryField->setPlaceholderText(QStringLiteral("Nama kategori baru"));
  _newCategoryField->setAccessibleName(QStringLiteral("Nama kategori baru"));
  _newCategoryField->setMaxLength(100);
  connect(_newCategoryField, &QLineEdit::returnPressed, this, [this] { _scope.start(_saveNewCategory()); });
  form->addWidget(_newCategoryField);
  _categoryError = errorLine(_categoryForm);
  _categoryError->setMaximumHeight(2 * _categoryError->fontMetrics().lineSpacing() + 2);
  form->addWidget(_categoryError);
  _saveCategoryButton = new ProgressButton(QStringLiteral("Simpan Kategori"), QStringLiteral("filled"), _categoryForm);
  _saveCategoryButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; min-height: 44px; }").arg(kindCss));
  connect(_saveCategoryButton, &QPushButton::clicked, this, [this] { _scope.start(_saveNewCategory()); });
  form->addWidget(_saveCategoryButton);
  column->addWidget(_categoryForm);

  // The category choice.
  _categorySpinner = new CircularProgress(24, kind, 2.5, body);
  column->addWidget(_categorySpinner, 0, Qt::AlignHCenter);
  _emptyCategories = new QLabel(QStringLiteral("Belum ada kategori. Tekan Tambah untuk membuat kategori baru."), body);
  _emptyCategories->setWordWrap(true);
  _emptyCategories->setFont(AppTheme::font(13.5));
  _emptyCategories->setStyleSheet(AppStyles::textColour(AppPalette::muted));
  column->addWidget(_emptyCategories);
  _categoryBox = new QComboBox(body);
  _categoryBox->setAccessibleName(QStringLiteral("Kategori"));
  _categoryBox->setPlaceholderText(QStringLiteral("Pilih kategori"));
  _categoryBox->setMinimumHeight(50);
  _categoryBox->setIconSize(QSize(20, 20));
  _categoryBox->setFont(AppTheme::font(15));
  connect(_categoryBox, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!_filling) _controller->selectCategory(index);
  });
  column->addWidget(_categoryBox);
  column->addSpacing(8);

  // "Jumlah" and "Deskripsi".
  column->addWidget(fieldLabel(QStringLiteral("Jumlah"), body));
  auto* amountRow = new QHBoxLayout;
  amountRow->setSpacing(8);
  auto* prefix = new QLabel(QStringLiteral("Rp"), body);
  prefix->setFont(AppTheme::font(15, QFont::DemiBold));
  prefix->setStyleSheet(AppStyles::textColour(AppPalette::inkSoft));
  amountRow->addWidget(prefix);
  _amountField = new QLineEdit(body);
  _amountField->setAccessibleName(QStringLiteral("Jumlah"));
  _amountField->setPlaceholderText(QStringLiteral("0"));
  _amountField->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  // Whatever is typed stays as typed (a dropped mark would turn "1.000" into
  // another amount); the check on submit says what cannot be read. There is
  // room for an amount that is too long, so that it is refused as typed
  // instead of being cut to one that looks right.
  _amountField->setMaxLength(40);
  amountRow->addWidget(_amountField, 1);
  column->addLayout(amountRow);
  _amountError = errorLine(body);
  column->addWidget(_amountError);
  column->addSpacing(4);
  column->addWidget(fieldLabel(QStringLiteral("Deskripsi"), body));
  _descriptionField = new QPlainTextEdit(body);
  _descriptionField->setAccessibleName(QStringLiteral("Deskripsi"));
  _descriptionField->setPlaceholderText(QStringLiteral("Tambahkan catatan..."));
  _descriptionField->setTabChangesFocus(true);
  _descriptionField->setFixedHeight(2 * _descriptionField->fontMetrics().lineSpacing() + 40);
  column->addWidget(_descriptionField);
  _descriptionError = errorLine(body);
  column->addWidget(_descriptionError);
  column->addSpacing(12);

  _submitButton = new ProgressButton(QStringLiteral("Simpan"), QStringLiteral("filled"), body);
  _submitButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; }").arg(kindCss));
  connect(_submitButton, &QPushButton::clicked, this, [this] { _submit(); });
  column->addWidget(_submitButton);
  _saveError = errorLine(body);
  column->addWidget(_saveError);
  _uncertainNote = errorLine(body);
  _uncertainNote->setText(QString::fromUtf8(EntryAttempt::kUncertainText));
  column->addWidget(_uncertainNote);

  connect(_controller, &AddTransactionController::changed, this, [this] { _refresh(); });
  connect(_controller, &AddTransactionController::categoriesFailed, this,
          [](const QString& message) { plainSnack(message, SnackKind::Error); });
  _refresh();
  _scope.start(_controller->loadCategories());
}

QColor AddTransactionSheet::kindColour() const {
  return _controller->isExpense() ? AppPalette::danger : AppPalette::emerald;
}

QString AddTransactionSheet::amountError() const { return _amountError->isVisibleTo(this) ? _amountError->text() : QString(); }
QString AddTransactionSheet::descriptionError() const {
  return _descriptionError->isVisibleTo(this) ? _descriptionError->text() : QString();
}
QString AddTransactionSheet::categoryErrorText() const {
  return _categoryError->isVisibleTo(this) ? _categoryError->text() : QString();
}
QString AddTransactionSheet::saveErrorText() const { return _saveError->isVisibleTo(this) ? _saveError->text() : QString(); }
QString AddTransactionSheet::uncertainNoteText() const {
  return _uncertainNote->isVisibleTo(this) ? _uncertainNote->text() : QString();
}

void AddTransactionSheet::_fillCategoryBox() {
  _filling = true;
  _categoryBox->clear();
  const QColor kind = kindColour();
  for (const FinanceCategory& category : _controller->categories()) {
    _categoryBox->addItem(AppIcons::icon(AddTransactionController::categoryIcon(category.name), kind, 20), category.name);
  }
  _categoryBox->setCurrentIndex(_controller->selectedIndex());
  _filling = false;
}

void AddTransactionSheet::_refresh() {
  const AddTransactionController& c = *_controller;
  const bool formOpen = c.showAddCategoryForm();
  _categoryToggle->setText(formOpen ? QStringLiteral("Batal") : QStringLiteral("Tambah"));
  _categoryToggle->setIcon(AppIcons::icon(formOpen ? QStringLiteral("close") : QStringLiteral("add"), kindColour(), 18));
  _categoryToggle->setAccessibleName(formOpen ? QStringLiteral("Batal tambah kategori") : QStringLiteral("Tambah kategori"));
  _categoryToggle->setEnabled(c.canToggleCategoryForm());
  _categoryForm->setVisible(formOpen);
  _newCategoryField->setEnabled(!c.isSavingCategory());
  setError(_categoryError, c.categoryError());
  _saveCategoryButton->setBusy(c.isSavingCategory());

  _categorySpinner->setVisible(c.isLoadingCategories());
  _emptyCategories->setVisible(!c.isLoadingCategories() && c.categories().isEmpty());
  _categoryBox->setVisible(!c.isLoadingCategories() && !c.categories().isEmpty());
  if (_categoryBox->count() != c.categories().size() || _categoryBox->currentIndex() != c.selectedIndex()) {
    _fillCategoryBox();
  }
  const bool chosen = c.selectedIndex() >= 0;
  _categoryBox->setStyleSheet(
      QStringLiteral("QComboBox { background: white; border: %1px solid %2; border-radius: 14px; padding: 0 14px; color: %3; }"
                     "QComboBox::drop-down { border: none; width: 34px; }"
                     "QComboBox::down-arrow { image: url(:/assets/icons/expand_more.svg); width: 18px; height: 18px; }")
          .arg(chosen ? 2 : 1)
          .arg(AppPalette::css(chosen ? kindColour() : AppPalette::border), AppPalette::css(AppPalette::ink)));

  _submitButton->setBusy(c.isSaving());
  _closeButton->setEnabled(!c.isSaving());
  setError(_saveError, c.saveError());
  _uncertainNote->setVisible(c.isUncertain() && !c.isSaving());
  _scroll->updateGeometry();
}

void AddTransactionSheet::_toggleCategoryForm() {
  if (!_controller->canToggleCategoryForm()) return;
  if (_controller->showAddCategoryForm()) {
    _controller->closeAddCategoryForm();
    _newCategoryField->clear();
  } else {
    _controller->openAddCategoryForm();
    _newCategoryField->setFocus();
  }
}

QCoro::Task<> AddTransactionSheet::_saveNewCategory() {
  AliveGuard alive(this);
  QCoro::Task<bool> saving = _controller->saveNewCategory(_newCategoryField->text());
  const bool saved = co_await std::move(saving);
  if (!alive || !saved) co_return;
  _newCategoryField->clear();
  plainSnack(QStringLiteral("Kategori berhasil ditambahkan"), SnackKind::Success);
}

void AddTransactionSheet::_submit() {
  if (_controller->isSaving() || _asking) return;
  if (!_controller->selectedCategory()) {
    SnackBarOptions options;
    options.kind = SnackKind::Error;
    options.floating = true;
    navigatorKey().showSnackBar(QStringLiteral("Pilih kategori terlebih dahulu"), options);
    return;
  }
  const QString amount = _amountField->text();
  const QString description = _descriptionField->toPlainText();
  const AddTransactionController::Checks checks = AddTransactionController::validate(amount, description);
  setError(_amountError, checks.amount);
  setError(_descriptionError, checks.description);
  _scroll->updateGeometry();
  if (!checks.ok()) return;
  _scope.start(_save(_controller->buildEntry(amount, description)));
}

QCoro::Task<> AddTransactionSheet::_save(FinanceTransaction entry) {
  AliveGuard alive(this);
  if (_controller->asksBeforeSaving(entry)) {
    _asking = true;
    QCoro::Task<std::optional<bool>> asked = askSameEntry(Navigator::of(this), QStringLiteral("kas"));
    const std::optional<bool> same = co_await std::move(asked);
    if (!alive) co_return;
    _asking = false;
    if (!same) co_return;
    if (!*same) _controller->startAnotherEntry();
  }
  RouteHandle::of(this).setBackHandler(
      [guard = QPointer<AddTransactionSheet>(this)] { return !guard || !guard->_controller->isSaving(); });
  QCoro::Task<std::optional<FinanceTransaction>> saving = _controller->save(std::move(entry));
  std::optional<FinanceTransaction> stored = co_await std::move(saving);
  if (!alive || !stored) co_return;
  RouteHandle::of(this).closeWith(*stored);
}
