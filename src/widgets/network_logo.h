#pragma once

#include <QNetworkReply>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <chrono>

class QNetworkAccessManager;

// A rounded square showing an image fetched from a web address, cropped to
// fill, with a white storefront on the square's own colour until the image
// has arrived and whenever it cannot be had.
//
// The address comes from the server, so it is fetched with care: only http
// and https, on a network manager of its own (never with the session's
// bearer token), with a time-out, a cap on the bytes and on the picture's
// size in pixels.
class NetworkLogo : public QWidget {
  Q_OBJECT

 public:
  static constexpr qint64 kMaxBytes = 2 * 1024 * 1024;
  static constexpr int kMaxSide = 4096;
  static constexpr std::chrono::milliseconds kTimeout{15000};

  NetworkLogo(int size, double cornerRadius, QWidget* parent = nullptr);
  ~NetworkLogo() override;

  // Starts fetching `address`; an empty or refused address shows the icon.
  void setSource(const QString& address);
  // Whether an address may be fetched at all.
  static bool isAllowedAddress(const QUrl& url);

  bool isShowingImage() const { return !image_.isNull(); }
  bool isLoading() const { return reply_ != nullptr; }

  QSize sizeHint() const override { return {size_, size_}; }

 signals:
  // The fetch ended: with the image shown (true) or with the icon (false).
  void finished(bool loaded);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void cancel();
  void onReadyRead();
  void onFinished();
  void fail();

  int size_;
  double radius_;
  QNetworkAccessManager* network_ = nullptr;
  QPointer<QNetworkReply> reply_;
  QByteArray data_;
  QPixmap image_;
};
