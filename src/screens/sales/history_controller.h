#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "base/task_scope.h"
#include "models/sale_response.h"
#include "services/sales/sale_service.h"

// The sales history's state and rules, without widgets: the chosen range, the
// last answer, the client-side range filter and the load with its failure
// texts. The screen draws whatever this holds whenever `changed` fires.
class HistoryController : public QObject {
  Q_OBJECT

 public:
  // Newest sales asked for in one request; the screen never pages further.
  static constexpr int kPerPage = 100;
  static constexpr const char* kHttpFailure = "Gagal memuat riwayat";
  static constexpr const char* kOtherFailure = "Gagal memuat riwayat transaksi";

  struct Preset {
    QString label;
    QDateTime start;
    QDateTime end;
  };

  // The clock that "today" is read from (tests set a fixed one).
  using Clock = std::function<QDateTime()>;
  explicit HistoryController(Clock clock = {}, QObject* parent = nullptr);

  // Starts `loadSales` without waiting for it.
  void reload();
  [[nodiscard]] QCoro::Task<> loadSales();
  // Sets the label and the range in one change, then reloads.
  void setFilter(const QString& label, const QDateTime& start, const QDateTime& end);
  void applyDateFilter();

  // The five presets for the moment `now`, in the sheet's order.
  static QList<Preset> presets(const QDateTime& now);
  // The custom range's label and bounds for the picked days.
  static Preset customRange(const QDate& first, const QDate& last);
  // The sales of `sales`, in order, that lie in the range: from `start` up
  // to (not including) the next day's 00:00 after `end`'s day, compared as
  // points in time. A sale without a date always stays.
  static QList<SaleResponse> filterByRange(const QList<SaleResponse>& sales, const QDateTime& start,
                                           const QDateTime& end);
  // The first three item lines and the count of further ones.
  static int shownItemLines(int itemCount) { return itemCount < 3 ? itemCount : 3; }
  static int furtherItemLines(int itemCount) { return itemCount > 3 ? itemCount - 3 : 0; }

  // Columns of cards for the width the content gets: 3 from 1180, 2 from
  // 760, else 2 at tablet window width and 1 below it.
  static int gridColumns(int availableWidth, int windowWidth);
  // Widest the centred column gets from tablet width on: 1380 from a window
  // of 1850, 1260 from 1500, 1140 from 1080, else the window's width.
  static int contentMaxWidth(int windowWidth);

  QDateTime now() const;

  const QList<SaleResponse>& allSales() const { return allSales_; }
  const QList<SaleResponse>& filteredSales() const { return filteredSales_; }
  bool isLoading() const { return isLoading_; }
  const std::optional<QString>& error() const { return error_; }
  const QDateTime& startDate() const { return startDate_; }
  const QDateTime& endDate() const { return endDate_; }
  const QString& filterLabel() const { return filterLabel_; }
  // The server's count of matching sales, when it said more exist than arrived.
  std::optional<qint64> cappedTotal() const { return cappedTotal_; }

 signals:
  void changed();

 private:
  Clock clock_;
  SaleService saleService_;
  QList<SaleResponse> allSales_;
  QList<SaleResponse> filteredSales_;
  bool isLoading_ = true;
  std::optional<QString> error_;
  QDateTime startDate_;
  QDateTime endDate_;
  QString filterLabel_ = QStringLiteral("Hari Ini");
  std::optional<qint64> cappedTotal_;
  RequestGeneration loads_;
  TaskScope scope_{QStringLiteral("[History]")};
};
