#pragma once

#include <QFrame>
#include <QList>
#include <QString>

#include <optional>

class QBoxLayout;
class QLabel;
class QPushButton;

// The strip over the search field while an open bill is continued: the
// bill's label, how many lines it already holds and its total, and the
// buttons to pay it ("Bayar", also with nothing new in the cart), void it
// ("Batalkan") and leave it open ("Keluar").
class BillBanner : public QFrame {
  Q_OBJECT

 public:
  explicit BillBanner(QWidget* parent = nullptr);

  void setBill(const std::optional<QString>& label, qsizetype sentLines, double billTotal);
  // Narrow windows put the buttons under the texts.
  void setCompact(bool compact);

  QString titleText() const;
  QString subtitleText() const;
  QPushButton* payButton() const { return pay_; }
  QPushButton* voidButton() const { return void_; }
  QPushButton* exitButton() const { return exit_; }

 signals:
  void payRequested();
  void voidRequested();
  void exitRequested();

 private:
  QLabel* title_ = nullptr;
  QLabel* subtitle_ = nullptr;
  QPushButton* pay_ = nullptr;
  QPushButton* void_ = nullptr;
  QPushButton* exit_ = nullptr;
  QWidget* buttons_ = nullptr;
  QBoxLayout* layout_ = nullptr;
  bool compact_ = false;
};
