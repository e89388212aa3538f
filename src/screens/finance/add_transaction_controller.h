#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

#include "base/task_scope.h"
#include "models/finance_category.h"
#include "models/finance_transaction.h"
#include "services/http/entry_attempt.h"

// The add-entry sheet without its widgets: the categories of one kind, the
// choice among them, the inline new-category form, the field checks and the
// saving of the entry. The sheet sends the entry itself, so a failed save
// leaves everything typed in place for another try.
class AddTransactionController : public QObject {
  Q_OBJECT

 public:
  explicit AddTransactionController(QString type, QObject* parent = nullptr);

  const QString& type() const { return type_; }
  bool isExpense() const { return type_ == QLatin1String("expense"); }

  const QList<FinanceCategory>& categories() const { return categories_; }
  // The chosen category while that very record is in the list.
  std::optional<FinanceCategory> selectedCategory() const;
  int selectedIndex() const;
  void selectCategory(int index);

  bool isLoadingCategories() const { return isLoadingCategories_; }
  bool showAddCategoryForm() const { return showAddCategoryForm_; }
  bool isSavingCategory() const { return isSavingCategory_; }
  const std::optional<QString>& categoryError() const { return categoryError_; }
  // "Tambah"/"Batal" next to "Kategori" is usable.
  bool canToggleCategoryForm() const { return !isLoadingCategories_ && !isSavingCategory_; }
  void openAddCategoryForm();
  void closeAddCategoryForm();

  bool isSaving() const { return isSaving_; }
  const std::optional<QString>& saveError() const { return saveError_; }

  [[nodiscard]] QCoro::Task<> loadCategories();
  // True when the category was stored (it is then in the list and chosen).
  [[nodiscard]] QCoro::Task<bool> saveNewCategory(QString name);

  struct Checks {
    std::optional<QString> amount;
    std::optional<QString> description;
    bool ok() const { return !amount && !description; }
  };
  static Checks validate(const QString& amountText, const QString& descriptionText);
  // The entry the form describes, dated now; needs a chosen category.
  FinanceTransaction buildEntry(const QString& amountText, const QString& descriptionText) const;
  // Sends the entry; the stored entry, or none after a failure (saveError()
  // then holds the text). After a save whose outcome is uncertain the entry
  // keeps its key, so resending it cannot store it twice; a changed entry
  // first needs the cashier's word (asksBeforeSaving): the same entry keeps
  // the key, another one (startAnotherEntry) gets a new key.
  [[nodiscard]] QCoro::Task<std::optional<FinanceTransaction>> save(FinanceTransaction entry);
  bool asksBeforeSaving(const FinanceTransaction& entry) const;
  void startAnotherEntry() { attempt_.startAnotherEntry(); }
  // The last save may have stored the entry although it failed.
  bool isUncertain() const { return attempt_.isUncertain(); }

  static QList<FinanceCategory> withCategory(QList<FinanceCategory> categories, const FinanceCategory& added);
  static QString normalizeCategoryError(const QString& text);
  // The AppIcons name for a category name.
  static QString categoryIcon(const QString& name);

 signals:
  void changed();
  // "Gagal memuat kategori: " and the error's text.
  void categoriesFailed(const QString& message);

 private:
  TaskScope scope_;
  QString type_;
  QList<FinanceCategory> categories_;
  std::optional<FinanceCategory> selectedCategory_;
  bool isLoadingCategories_ = true;
  bool showAddCategoryForm_ = false;
  bool isSavingCategory_ = false;
  std::optional<QString> categoryError_;
  bool isSaving_ = false;
  std::optional<QString> saveError_;
  EntryAttempt attempt_;
};
