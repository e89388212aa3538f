#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include "base/task_scope.h"
#include "models/redemption.h"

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

  RedemptionController* controller() const { return controller_; }
  // The chip of "" (Semua), "point" (Poin) or "stamp" (Stamp).
  QPushButton* filterChip(const QString& value) const;
  // The "Konfirmasi Penyerahan" button of a pending claim's card.
  QPushButton* confirmButton(qint64 claimId) const;
  // Section titles on screen, in order.
  QStringList sectionTitles() const;
  // What the body shows: "loading", "error", "empty" or "list".
  QString bodyState() const;

  void onFilterChip(const QString& value);
  void load();
  [[nodiscard]] QCoro::Task<> confirmHandover(Redemption claim);

 private:
  void refresh();
  QWidget* filterChipWidget(const QString& label, const QString& value);
  QWidget* buildCard(const Redemption& claim);
  QWidget* sectionTitle(const QString& title, int count);
  QWidget* messageState(const QString& icon, const QString& text, const QString& title);
  void toast(const QString& text, bool ok = false);

  TaskScope scope_;
  RedemptionController* controller_;
  PageScaffold* scaffold_ = nullptr;
  QList<QPushButton*> chips_;
  QStackedWidget* body_ = nullptr;
  QWidget* bodyPage_ = nullptr;
  QString bodyState_;
};
