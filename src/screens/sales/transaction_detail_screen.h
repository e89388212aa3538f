#pragma once

#include <QWidget>

#include "models/sale_response.h"
#include "screens/sales/transaction_detail_screen_state.h"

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

  TransactionDetailScreenState& state() { return _state; }
  void _refreshData() { _state.reload(); }
  void _openPrinterSettings();

  // What is on screen, for tests.
  PageScaffold* scaffold() const { return _scaffold; }
  QToolButton* refreshButton() const { return _refresh; }
  CustomInput* referenceField() const { return _reference; }
  QPushButton* confirmButton() const { return _confirm; }
  QPushButton* printButton() const { return _print; }
  QPushButton* settingsButton() const { return _settings; }
  QWidget* confirmSection() const { return _confirmSection; }

 private:
  void _rebuild();
  QWidget* _buildHeader();
  QWidget* _buildItems();
  QWidget* _buildSummary();
  QWidget* _buildConfirmSection();
  QWidget* _buildPrintSection();

  TransactionDetailScreenState _state;
  PageScaffold* _scaffold = nullptr;
  QToolButton* _refresh = nullptr;
  // Kept across redraws, so its text (and focus) survive every change.
  CustomInput* _reference = nullptr;
  QPushButton* _confirm = nullptr;
  QPushButton* _print = nullptr;
  QPushButton* _settings = nullptr;
  QWidget* _confirmSection = nullptr;
};
