#pragma once

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>

#include "base/task_scope.h"
#include "models/open_bill.h"

class OpenBillCard;
class PageScaffold;

// "Bill Tersimpan": the open bills in the server's order, fetched once when
// the page opens. A progress ring while the list is on its way; the grey
// "Belum ada bill terbuka" when it failed or is empty. A tap on a card closes
// the page's route with that OpenBill.
class OpenBillsPage : public QWidget {
  Q_OBJECT

 public:
  using Loader = std::function<QCoro::Task<QList<OpenBill>>()>;

  static constexpr const char* kEmptyText = "Belum ada bill terbuka";

  explicit OpenBillsPage(Loader load, QWidget* parent = nullptr);

  bool isLoading() const { return loading_; }
  QList<OpenBillCard*> cards() const { return cards_; }
  // The empty text is showing.
  bool isEmptyShown() const;
  PageScaffold* scaffold() const { return scaffold_; }

 signals:
  void loaded();

 private:
  [[nodiscard]] QCoro::Task<> load(Loader loader);
  void present(const QList<OpenBill>& bills);

  PageScaffold* scaffold_ = nullptr;
  QList<OpenBillCard*> cards_;
  QWidget* empty_ = nullptr;
  bool loading_ = true;
  TaskScope scope_{QStringLiteral("[OpenBills]")};
};
