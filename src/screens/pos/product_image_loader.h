#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches the product pictures of the cashier screen over one network manager
// of the screen's own, never with the session's bearer token (picture
// addresses point wherever the server says). Same caps as the store logo:
// http(s) only, a time-out, a byte cap and a pixel cap read before decoding.
// Decoded pictures are kept by address, so a reload of the grid shows them at
// once; an address that failed is not asked again until forget().
class ProductImageLoader : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMaxCached = 200;

  explicit ProductImageLoader(QObject* parent = nullptr);
  ~ProductImageLoader() override;

  // Starts a fetch unless the picture is cached, failed or on its way.
  void fetch(const QString& address);
  // A decoded picture, or a null image.
  QImage cached(const QString& address) const { return cache_.value(address); }
  bool hasFailed(const QString& address) const { return failed_.contains(address); }
  bool isLoading(const QString& address) const { return replies_.contains(address); }
  // Lets a picture be cached directly (for tests and benchmarks).
  void insert(const QString& address, const QImage& image);
  void forget();

 signals:
  // `total` is -1 while the size is unknown.
  void progress(const QString& address, qint64 received, qint64 total);
  // A null image: the picture cannot be had.
  void finished(const QString& address, const QImage& image);

 private:
  void onFinished(const QString& address);
  void fail(const QString& address);

  QNetworkAccessManager* network_;
  QHash<QString, QPointer<QNetworkReply>> replies_;
  QHash<QString, QByteArray> data_;
  QHash<QString, QImage> cache_;
  QSet<QString> failed_;
};
