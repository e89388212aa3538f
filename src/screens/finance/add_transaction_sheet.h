#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include "models/finance_transaction.h"
#include "services/app/task_scope.h"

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

  AddTransactionController* controller() const { return _controller; }
  QColor kindColour() const;

  // Controls, for tests and for the screenshots.
  QComboBox* categoryBox() const { return _categoryBox; }
  QLabel* categoryPlaceholder() const { return _emptyCategories; }
  QLineEdit* amountField() const { return _amountField; }
  QPlainTextEdit* descriptionField() const { return _descriptionField; }
  QLineEdit* newCategoryField() const { return _newCategoryField; }
  QPushButton* categoryFormToggle() const { return _categoryToggle; }
  ProgressButton* saveCategoryButton() const { return _saveCategoryButton; }
  ProgressButton* submitButton() const { return _submitButton; }
  QString amountError() const;
  QString descriptionError() const;
  QString categoryErrorText() const;
  QString saveErrorText() const;
  // The reminder shown while the last save may have stored the entry.
  QString uncertainNoteText() const;
  // The same-entry question is open (or its answer not yet taken in).
  bool isAsking() const { return _asking; }

  // "Simpan": checks the choice and the fields, then saves; after an
  // uncertain save of an entry changed since, it first asks whether it is
  // the same entry.
  void _submit();
  [[nodiscard]] QCoro::Task<> _saveNewCategory();

 private:
  void _refresh();
  void _toggleCategoryForm();
  [[nodiscard]] QCoro::Task<> _save(FinanceTransaction entry);
  void _fillCategoryBox();

  TaskScope _scope;
  AddTransactionController* _controller;
  QScrollArea* _scroll = nullptr;
  QPushButton* _closeButton = nullptr;
  QPushButton* _categoryToggle = nullptr;
  QWidget* _categoryForm = nullptr;
  QLineEdit* _newCategoryField = nullptr;
  QLabel* _categoryError = nullptr;
  ProgressButton* _saveCategoryButton = nullptr;
  QWidget* _categorySpinner = nullptr;
  QLabel* _emptyCategories = nullptr;
  QComboBox* _categoryBox = nullptr;
  QLineEdit* _amountField = nullptr;
  QLabel* _amountError = nullptr;
  QPlainTextEdit* _descriptionField = nullptr;
  QLabel* _descriptionError = nullptr;
  ProgressButton* _submitButton = nullptr;
  QLabel* _saveError = nullptr;
  QLabel* _uncertainNote = nullptr;
  bool _filling = false;
  bool _asking = false;
};
