#pragma once

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

#include "base/task_scope.h"
#include "models/redemption.h"

// The reward-claim page without its widgets: the kind filter, the claims of
// the current outlet split into pending and handed-over ones, and the
// confirmations under way. A busy mark is held per claim, so one claim is
// never confirmed twice at once while other cards stay usable.
class RedemptionController : public QObject {
  Q_OBJECT

 public:
  explicit RedemptionController(QObject* parent = nullptr);

  const QString& filter() const { return filter_; }
  bool isLoading() const { return isLoading_; }
  const std::optional<QString>& error() const { return error_; }
  const QList<Redemption>& items() const { return items_; }
  QList<Redemption> pending() const;
  QList<Redemption> done() const;
  bool isProcessing(qint64 claimId) const { return processing_.contains(claimId); }

  // A chip was tapped: false (and no request) when it is the selected one.
  bool selectFilter(const QString& value);
  [[nodiscard]] QCoro::Task<> load();
  // Sets the claim's status to "redeemed". Emits confirmed() and reloads on
  // success, confirmFailed() otherwise; does nothing while that claim is busy.
  [[nodiscard]] QCoro::Task<> confirm(Redemption claim);

  struct StockLine {
    QString text;
    QColor colour;
  };
  // The quota line of a reward, none when the reward has no stock figure.
  static std::optional<StockLine> stockLine(const std::optional<qint64>& stock);
  // "Diajukan ..." for a pending claim, "Diserahkan ..." otherwise, with the
  // claim's hand-over date or else its creation date; none without either.
  static std::optional<QString> dateLine(const Redemption& claim);
  static QString confirmText(const Redemption& claim);

 signals:
  void changed();
  void confirmed(const Redemption& claim);
  void confirmFailed(const Redemption& claim);

 private:
  TaskScope scope_;
  RequestGeneration loads_;
  QString filter_;
  bool isLoading_ = true;
  std::optional<QString> error_;
  QList<Redemption> items_;
  QSet<qint64> processing_;
};
