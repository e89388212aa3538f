#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include "base/task_scope.h"
#include "models/finance_transaction.h"
#include "screens/ports/shell_tab_screen.h"

class CashBookController;
class ElidedLabel;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QBoxLayout;
class QFrame;
class QHBoxLayout;
class QVBoxLayout;

// The "Kas" tab: the cash book of the current outlet. The server's income
// and expense totals with their difference, then the expense ("Kas Keluar")
// and income ("Kas Masuk") entries on two tabs, and a button that opens the
// add-entry sheet for the selected tab's kind.
class FinanceScreen : public ShellTabScreen {
  Q_OBJECT

 public:
  explicit FinanceScreen(QWidget* parent = nullptr);

  void refreshData() override;
  void refreshAfterOutletSwitch() override;

  // Starts a reload (not awaited; the latest one wins).
  void loadTransactions();
  [[nodiscard]] QCoro::Task<> showAddTransactionDialog(QString type);

  // Widest the card and the lists get for a window `windowWidth` wide.
  static int contentMaxWidth(int windowWidth);
  // The add button's text for the selected tab (0 expense, 1 income).
  static QString addButtonText(int tabIndex);
  static QString kindOfTab(int tabIndex);

  // What is on screen, for tests.
  CashBookController* controller() const { return controller_; }
  QTabBar* tabBar() const { return tabs_; }
  QPushButton* addButton() const { return addButton_; }
  QString incomeText() const;
  QString expenseText() const;
  QString differenceText() const;
  // The entry cards' titles (category names) of a tab, top to bottom.
  QStringList entryTitles(int tabIndex) const;
  // The text of the empty view of a tab, "" while it has entries.
  QString emptyText(int tabIndex) const;
  bool showsSpinner() const;
  // The failure shown in place of the lists, "" when none.
  QString errorShown() const;
  QWidget* contentColumn() const { return column_; }

 protected:
  void startLoading() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void refresh();
  void applyWidth();
  void placeAddButton();
  QWidget* buildTransactionList(const QList<FinanceTransaction>& entries, const QString& type);
  QWidget* buildSummaryItem(const QString& label, const QString& icon, const QColor& colour, QLabel** amount);

  TaskScope scope_;
  CashBookController* controller_;
  QTabBar* tabs_ = nullptr;
  QWidget* body_ = nullptr;
  QHBoxLayout* bodyLayout_ = nullptr;
  QWidget* column_ = nullptr;
  QBoxLayout* totals_ = nullptr;
  QFrame* totalsDivider_ = nullptr;
  QLabel* incomeAmount_ = nullptr;
  QLabel* expenseAmount_ = nullptr;
  ElidedLabel* differenceLabel_ = nullptr;
  QLabel* difference_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  QWidget* spinnerPage_ = nullptr;
  QLabel* errorPage_ = nullptr;
  QStackedWidget* lists_ = nullptr;
  // The controller's list changes the two pages show (none yet at first).
  int listsBuiltFor_ = 0;
  QPushButton* addButton_ = nullptr;
};
