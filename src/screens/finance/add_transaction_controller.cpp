/*
 * Holds the state of the add-entry form for one transaction type and runs its three requests:
 * loading categories, creating a category and saving the entry through FinanceService. Each
 * coroutine first takes a scope_ token and catches any exception into an exception_ptr. After the
 * await it returns without touching members if the token says the controller is gone; otherwise it
 * updates flags and error texts and emits changed so the view redraws. Saving asks attempt_ for a
 * key from the entry's serialised body and reports the outcome back to it. Static helpers check
 * input, merge a new category into the sorted list, shorten error text and map names to icons.
 */
#include "screens/finance/add_transaction_controller.h"

#include <algorithm>

#include "models/money_input.h"
#include "services/finance/finance_service.h"
#include "services/http/error_text.h"

AddTransactionController::AddTransactionController(QString type, QObject* parent)
    : QObject(parent), type_(std::move(type)) {}

std::optional<FinanceCategory> AddTransactionController::selectedCategory() const {
  // Gives nothing when the stored category no longer equals any entry of categories_, e.g. after a
  // reload that dropped it.
  if (selectedIndex() < 0) return std::nullopt;
  return selectedCategory_;
}

int AddTransactionController::selectedIndex() const {
  if (!selectedCategory_) return -1;
  // indexOf returns -1 when the record is absent, the same answer as no choice at all.
  return static_cast<int>(categories_.indexOf(*selectedCategory_));
}

void AddTransactionController::selectCategory(int index) {
  // Out-of-range indices, including -1 from a cleared combo box, are ignored and the previous
  // choice stays.
  if (index < 0 || index >= categories_.size()) return;
  selectedCategory_ = categories_.at(index);
  emit changed();
}

void AddTransactionController::openAddCategoryForm() {
  showAddCategoryForm_ = true;
  // Opening clears an error left by an earlier failed save of a category.
  categoryError_.reset();
  emit changed();
}

void AddTransactionController::closeAddCategoryForm() {
  showAddCategoryForm_ = false;
  isSavingCategory_ = false;
  categoryError_.reset();
  emit changed();
}

QCoro::Task<> AddTransactionController::loadCategories() {
  const TaskScope::Token alive = scope_.token();
  // Set again although it starts true, so that a later reload also shows the loading state.
  isLoadingCategories_ = true;
  emit changed();
  std::exception_ptr failure;
  QList<FinanceCategory> categories;
  try {
    FinanceService service;
    QCoro::Task<QList<FinanceCategory>> request = service.getCategories(type_);
    categories = co_await std::move(request);
  } catch (...) {
    failure = std::current_exception();
  }
  // If the controller is gone, return before any member is touched.
  if (!alive) co_return;
  isLoadingCategories_ = false;
  // On failure categories_ keeps its previous contents (empty on a first load), and the message
  // leaves through categoriesFailed rather than a stored field.
  if (failure) {
    emit changed();
    emit categoriesFailed(QStringLiteral("Gagal memuat kategori: ") + errorText(failure));
    co_return;
  }
  categories_ = std::move(categories);
  emit changed();
}

QCoro::Task<bool> AddTransactionController::saveNewCategory(QString name) {
  const TaskScope::Token alive = scope_.token();
  const QString trimmedName = name.trimmed();
  // The blank-name check comes before the busy check, so an empty name shows its error even while
  // a save runs.
  if (trimmedName.isEmpty()) {
    categoryError_ = QStringLiteral("Nama kategori wajib diisi");
    emit changed();
    co_return false;
  }
  // A second request during a save returns false and leaves the shown error alone.
  if (isSavingCategory_) co_return false;
  isSavingCategory_ = true;
  categoryError_.reset();
  emit changed();
  std::exception_ptr failure;
  FinanceCategory created;
  try {
    FinanceService service;
    QCoro::Task<FinanceCategory> request = service.createCategory(trimmedName, type_);
    created = co_await std::move(request);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!alive) co_return false;
  isSavingCategory_ = false;
  if (failure) {
    // The error text is stripped of its "Exception: " prefix and shortened before it is shown.
    categoryError_ = normalizeCategoryError(errorText(failure));
    emit changed();
    co_return false;
  }
  // The new category is merged into the sorted list first, so selectedIndex then finds its sorted
  // position.
  categories_ = withCategory(std::move(categories_), created);
  selectedCategory_ = created;
  // The form closes only on success; on failure it stays open with the error.
  showAddCategoryForm_ = false;
  emit changed();
  co_return true;
}

AddTransactionController::Checks AddTransactionController::validate(const QString& amountText,
                                                                    const QString& descriptionText) {
  Checks checks;
  const MoneyInput::FieldReading amount = MoneyInput::readField(MoneyInput::Field::cashBook, amountText);
  // The reading's own error text is kept whenever no value could be read from the field.
  if (!amount.value) checks.amount = amount.error;
  // Not trimmed: blanks count as a description.
  if (descriptionText.isEmpty()) checks.description = QStringLiteral("Masukkan deskripsi");
  return checks;
}

FinanceTransaction AddTransactionController::buildEntry(const QString& amountText, const QString& descriptionText) const {
  FinanceTransaction entry;
  entry.type = type_;
  // Meant for text that validate accepted; unreadable text would give an amount of 0.0.
  entry.amount = MoneyInput::readField(MoneyInput::Field::cashBook, amountText).value.value_or(0.0);
  const std::optional<FinanceCategory> category = selectedCategory();
  entry.category = category ? category->name : QString();
  // Without a chosen category the name is empty and the id is nullopt.
  entry.financeCategoryId = category ? std::optional<qint64>(category->id) : std::nullopt;
  entry.description = descriptionText;
  entry.date = QDateTime::currentDateTime();
  return entry;
}

namespace {
// asksBeforeSaving and save both work from this same serialised form, so they compare and key the
// identical bytes.
QByteArray bodyOf(const FinanceTransaction& entry) { return QByteArray::fromStdString(entry.toApiJson().dump()); }
}  // namespace

bool AddTransactionController::asksBeforeSaving(const FinanceTransaction& entry) const {
  return attempt_.asksBeforeSending(bodyOf(entry));
}

QCoro::Task<std::optional<FinanceTransaction>> AddTransactionController::save(FinanceTransaction entry) {
  const TaskScope::Token alive = scope_.token();
  // While a save runs, a second call returns nullopt at once and changes nothing.
  if (isSaving_) co_return std::nullopt;
  // The key is derived before the entry is moved into the request below.
  const QString key = attempt_.keyFor(bodyOf(entry));
  isSaving_ = true;
  saveError_.reset();
  emit changed();
  std::exception_ptr failure;
  std::optional<FinanceTransaction> stored;
  try {
    FinanceService service;
    QCoro::Task<FinanceTransaction> request = service.addTransaction(std::move(entry), key);
    stored = co_await std::move(request);
  } catch (...) {
    failure = std::current_exception();
  }
  // When the controller is gone the result is still returned, but attempt_ is not told the
  // outcome.
  if (!alive) co_return stored;
  // attempt_ learns the outcome before changed fires, so isUncertain is already current when the
  // view redraws.
  attempt_.conclude(failure);
  isSaving_ = false;
  if (failure) saveError_ = QStringLiteral("Gagal menyimpan: ") + errorText(failure);
  emit changed();
  co_return stored;
}

QList<FinanceCategory> AddTransactionController::withCategory(QList<FinanceCategory> categories,
                                                              const FinanceCategory& added) {
  categories.append(added);
  // Case-insensitive sort; stable_sort keeps insertion order for equal names, so a new duplicate
  // lands after the existing one. Example: ["Bonus","modal"] plus "Gaji" gives
  // ["Bonus","Gaji","modal"].
  std::stable_sort(categories.begin(), categories.end(), [](const FinanceCategory& a, const FinanceCategory& b) {
    return a.name.toLower() < b.name.toLower();
  });
  return categories;
}

QString AddTransactionController::normalizeCategoryError(const QString& text) {
  QString cleaned = text;
  const qsizetype at = cleaned.indexOf(QLatin1String("Exception: "));
  // 11 is the length of "Exception: ", and only its first occurrence is removed. Example:
  // "Exception: Nama sudah ada" becomes "Nama sudah ada".
  if (at >= 0) cleaned.remove(at, 11);
  cleaned = cleaned.trimmed();
  if (cleaned.isEmpty()) return QStringLiteral("Gagal menambahkan kategori");
  // Text longer than 120 characters is cut to 120 and "..." is appended, 123 characters in all.
  if (cleaned.size() > 120) return cleaned.left(120) + QStringLiteral("...");
  return cleaned;
}

QString AddTransactionController::categoryIcon(const QString& name) {
  static const std::pair<const char*, const char*> kIcons[] = {
      {"Operasional", "settings"},         {"Gaji Karyawan", "people"}, {"Sewa", "home"},
      {"Utilitas (Listrik, Air)", "bolt"}, {"Peralatan", "build"},      {"Transportasi", "local_shipping"},
      {"Maintenance", "handyman"},         {"Penjualan", "storefront"}, {"Modal", "account_balance"},
      {"Investasi", "trending_up"},        {"Bonus", "card_giftcard"},
  };
  for (const auto& [category, icon] : kIcons) {
    // An exact, case-sensitive match is needed; any other name gets more_horiz.
    if (name == QLatin1String(category)) return QString::fromLatin1(icon);
  }
  return QStringLiteral("more_horiz");
}
