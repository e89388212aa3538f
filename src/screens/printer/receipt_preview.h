#pragma once

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include "models/receipt_settings.h"
#include "models/receipt_data.h"

// The receipt settings' live preview: a sample sale laid out by the printed
// receipt's own layout for the settings as they would be saved, in a fixed
// pitch font on a paper-coloured sheet as wide as the paper's line. It shows
// the paper's own lines, so a footer too long for one line shows where the
// receipt will break it, and letters as the printer prints them.
class ReceiptPreview : public QWidget {
  Q_OBJECT

 public:
  enum class Logo { None, Placeholder, Image, Broken };

  explicit ReceiptPreview(QWidget* parent = nullptr);

  void setSettings(const ReceiptSettings& settings);

  // The layout's lines for the sample sale, as they print.
  const QStringList& lines() const { return lines_; }
  int columns() const { return columns_; }
  Logo logo() const { return logo_; }
  // The logo's share of the paper's width, as it prints (1 for a picture as
  // wide as the paper or wider).
  double logoWidthShare() const;

  static ReceiptData sampleSale();
  static QDateTime sampleTime();

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Metrics {
    QFont font;
    double charWidth = 0;
    int lineHeight = 0;
    double textWidth = 0;
    int logoHeight = 0;
  };
  Metrics metricsFor(int width) const;
  void loadLogo(const ReceiptSettings& settings);

  QStringList lines_;
  int columns_ = 32;
  Logo logo_ = Logo::None;
  QString logoKey_;
  QImage logoImage_;
};
