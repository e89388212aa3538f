#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "models/sale_response.h"
#include "services/app/task_scope.h"
#include "services/sales/sale_service.h"

// The sales history's state and rules, without widgets: the chosen range, the
// last answer, the client-side range filter and the load with its failure
// texts. The screen draws whatever this holds whenever `changed` fires.
class HistoryScreenState : public QObject {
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
  explicit HistoryScreenState(Clock clock = {}, QObject* parent = nullptr);

  // Starts `_loadSales` without waiting for it.
  void reload();
  [[nodiscard]] QCoro::Task<> _loadSales();
  // Sets the label and the range in one change, then reloads.
  void _setFilter(const QString& label, const QDateTime& start, const QDateTime& end);
  void _applyDateFilter();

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
  static int _gridColumns(int availableWidth, int windowWidth);
  // Widest the centred column gets from tablet width on: 1380 from a window
  // of 1850, 1260 from 1500, 1140 from 1080, else the window's width.
  static int _contentMaxWidth(int windowWidth);

  QDateTime now() const;

  const QList<SaleResponse>& allSales() const { return _allSales; }
  const QList<SaleResponse>& filteredSales() const { return _filteredSales; }
  bool isLoading() const { return _isLoading; }
  const std::optional<QString>& error() const { return _error; }
  const QDateTime& startDate() const { return _startDate; }
  const QDateTime& endDate() const { return _endDate; }
  const QString& filterLabel() const { return _filterLabel; }
  // The server's count of matching sales, when it said more exist than arrived.
  std::optional<qint64> cappedTotal() const { return _cappedTotal; }

 signals:
  void changed();

 private:
  Clock _clock;
  SaleService _saleService;
  QList<SaleResponse> _allSales;
  QList<SaleResponse> _filteredSales;
  bool _isLoading = true;
  std::optional<QString> _error;
  QDateTime _startDate;
  QDateTime _endDate;
  QString _filterLabel = QStringLiteral("Hari Ini");
  std::optional<qint64> _cappedTotal;
  RequestGeneration _loads;
  TaskScope _scope{QStringLiteral("[History]")};
};
