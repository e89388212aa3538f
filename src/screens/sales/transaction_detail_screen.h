#pragma once

#include <QWidget>

#include "models/sale_response.h"
#include "screens/sales/transaction_detail_controller.h"

class CustomInput;
class PageScaffold;
class QPushButton;
class QToolButton;

// The page a history card opens: the sale in full, reloaded on opening, with
// the confirmation of a pending non-cash payment and the reprint on the
// saved printer. It answers nothing to the history.
class TransactionDetailScreen : public QWidget {
  Q_OBJECT

 public:
  explicit TransactionDetailScreen(SaleResponse sale, QWidget* parent = nullptr);

  TransactionDetailController& controller() { return controller_; }
  void refreshData() { controller_.reload(); }
  void openPrinterSettings();

  // What is on screen, for tests.
  PageScaffold* scaffold() const { return scaffold_; }
  QToolButton* refreshButton() const { return refresh_; }
  CustomInput* referenceField() const { return reference_; }
  QPushButton* confirmButton() const { return confirm_; }
  QPushButton* printButton() const { return print_; }
  QPushButton* settingsButton() const { return settings_; }
  QWidget* confirmSection() const { return confirmSection_; }

 private:
  void rebuild();
  QWidget* buildHeader();
  QWidget* buildItems();
  QWidget* buildSummary();
  QWidget* buildConfirmSection();
  QWidget* buildPrintSection();

  TransactionDetailController controller_;
  PageScaffold* scaffold_ = nullptr;
  QToolButton* refresh_ = nullptr;
  // Kept across redraws, so its text (and focus) survive every change.
  CustomInput* reference_ = nullptr;
  QPushButton* confirm_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* settings_ = nullptr;
  QWidget* confirmSection_ = nullptr;
};
