#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include "base/task_scope.h"
#include "models/finance_transaction.h"

class AddTransactionController;
class ProgressButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The add-entry sheet of one kind ("expense" or "income"), shown as a
// bottom sheet. It stores the entry itself and closes with the stored
// FinanceTransaction once the server has it; after a failed save it stays
// open with what was typed and the error. Closing it otherwise gives nothing.
class AddTransactionSheet : public QWidget {
  Q_OBJECT

 public:
  explicit AddTransactionSheet(QString type, QWidget* parent = nullptr);

  AddTransactionController* controller() const { return controller_; }
  QColor kindColour() const;

  // Controls, for tests and for the screenshots.
  QComboBox* categoryBox() const { return categoryBox_; }
  QLabel* categoryPlaceholder() const { return emptyCategories_; }
  QLineEdit* amountField() const { return amountField_; }
  QPlainTextEdit* descriptionField() const { return descriptionField_; }
  QLineEdit* newCategoryField() const { return newCategoryField_; }
  QPushButton* categoryFormToggle() const { return categoryToggle_; }
  ProgressButton* saveCategoryButton() const { return saveCategoryButton_; }
  ProgressButton* submitButton() const { return submitButton_; }
  QString amountError() const;
  QString descriptionError() const;
  QString categoryErrorText() const;
  QString saveErrorText() const;
  // The reminder shown while the last save may have stored the entry.
  QString uncertainNoteText() const;
  // The same-entry question is open (or its answer not yet taken in).
  bool isAsking() const { return asking_; }

  // "Simpan": checks the choice and the fields, then saves; after an
  // uncertain save of an entry changed since, it first asks whether it is
  // the same entry.
  void submit();
  [[nodiscard]] QCoro::Task<> saveNewCategory();

 private:
  void refresh();
  void toggleCategoryForm();
  [[nodiscard]] QCoro::Task<> save(FinanceTransaction entry);
  void fillCategoryBox();

  TaskScope scope_;
  AddTransactionController* controller_;
  QScrollArea* scroll_ = nullptr;
  QPushButton* closeButton_ = nullptr;
  QPushButton* categoryToggle_ = nullptr;
  QWidget* categoryForm_ = nullptr;
  QLineEdit* newCategoryField_ = nullptr;
  QLabel* categoryError_ = nullptr;
  ProgressButton* saveCategoryButton_ = nullptr;
  QWidget* categorySpinner_ = nullptr;
  QLabel* emptyCategories_ = nullptr;
  QComboBox* categoryBox_ = nullptr;
  QLineEdit* amountField_ = nullptr;
  QLabel* amountError_ = nullptr;
  QPlainTextEdit* descriptionField_ = nullptr;
  QLabel* descriptionError_ = nullptr;
  ProgressButton* submitButton_ = nullptr;
  QLabel* saveError_ = nullptr;
  QLabel* uncertainNote_ = nullptr;
  bool filling_ = false;
  bool asking_ = false;
};
