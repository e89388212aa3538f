#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include "models/redemption.h"
#include "services/app/task_scope.h"

class PageScaffold;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class RedemptionController;

// "Konfirmasi Klaim": the reward claims of the current outlet that customers
// made in the member application, and the hand-over confirmation of each
// pending one. Opened as a page from the settings tab; returns nothing.
class RedemptionScreen : public QWidget {
  Q_OBJECT

 public:
  explicit RedemptionScreen(QWidget* parent = nullptr);

  RedemptionController* controller() const { return _controller; }
  // The chip of "" (Semua), "point" (Poin) or "stamp" (Stamp).
  QPushButton* filterChip(const QString& value) const;
  // The "Konfirmasi Penyerahan" button of a pending claim's card.
  QPushButton* confirmButton(qint64 claimId) const;
  // Section titles on screen, in order.
  QStringList sectionTitles() const;
  // What the body shows: "loading", "error", "empty" or "list".
  QString bodyState() const;

  void _onFilterChip(const QString& value);
  void _load();
  [[nodiscard]] QCoro::Task<> _confirm(Redemption claim);

 private:
  void _refresh();
  QWidget* _filterChipWidget(const QString& label, const QString& value);
  QWidget* _buildCard(const Redemption& claim);
  QWidget* _sectionTitle(const QString& title, int count);
  QWidget* _messageState(const QString& icon, const QString& text, const QString& title);
  void _toast(const QString& text, bool ok = false);

  TaskScope _scope;
  RedemptionController* _controller;
  PageScaffold* _scaffold = nullptr;
  QList<QPushButton*> _chips;
  QStackedWidget* _body = nullptr;
  QWidget* _bodyPage = nullptr;
  QString _bodyState;
};
