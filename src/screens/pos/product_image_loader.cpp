/*
 * Downloads pictures by address through its own network manager, gathering each reply's bytes in
 * data_ under that address and decoding them in onFinished when the reply ends. The four
 * containers together decide fetch's early return: an address that is cached, failed or still in
 * replies_ starts nothing new. Outcomes are reported through finished, where a null image means
 * failure, and fail() is the shared failure path that drops the reply and its buffered bytes and
 * marks the address failed.
 */
#include "screens/pos/product_image_loader.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "base/log_categories.h"
#include "widgets/network_logo.h"

ProductImageLoader::ProductImageLoader(QObject* parent) : QObject(parent), network_(new QNetworkAccessManager(this)) {}

// Each reply is disconnected before abort() so the finished signal that aborting raises cannot run
// onFinished on an object being destroyed; the QPointer skips replies already deleted.
ProductImageLoader::~ProductImageLoader() {
  for (const QPointer<QNetworkReply>& reply : std::as_const(replies_)) {
    if (!reply) continue;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
  }
}

void ProductImageLoader::insert(const QString& address, const QImage& image) {
  // Nothing is evicted one by one: at 200 entries the whole cache is emptied, so inserting a 201st
  // picture leaves a cache of one.
  if (cache_.size() >= kMaxCached) cache_.clear();
  cache_.insert(address, image);
  // A picture handed in directly also clears an earlier failure, so hasFailed turns false for it.
  failed_.remove(address);
}

void ProductImageLoader::forget() {
  // Fetches still in flight are left alone; they finish and fill the cache as usual.
  cache_.clear();
  failed_.clear();
}

void ProductImageLoader::fetch(const QString& address) {
  if (address.isEmpty() || cache_.contains(address) || failed_.contains(address) || replies_.contains(address)) return;
  // The trimmed text is parsed strictly, but every container stays keyed by the address exactly as
  // passed in.
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  if (!NetworkLogo::isAllowedAddress(url)) {
    qCDebug(lcScreens).noquote() << "[POS] Image address refused";
    failed_.insert(address);
    // The refusal is signalled before fetch returns, so a listener connected to finished hears it
    // synchronously.
    emit finished(address, QImage());
    return;
  }
  QNetworkRequest request(url);
  request.setTransferTimeout(static_cast<int>(NetworkLogo::kTimeout.count()));
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  // Redirects may not go to a less safe scheme and stop after three; cookies are neither loaded
  // nor saved automatically.
  request.setMaximumRedirectsAllowed(3);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  QNetworkReply* reply = network_->get(request);
  replies_.insert(address, reply);
  // The reply is looked up by address rather than captured, so a signal arriving after fail() has
  // removed it does nothing.
  connect(reply, &QNetworkReply::downloadProgress, this, [this, address](qint64 received, qint64 total) {
    QNetworkReply* r = replies_.value(address);
    if (!r) return;
    // Both the announced total and the bytes received are checked, so a server announcing an
    // oversized body is cut off before sending it.
    if (total > NetworkLogo::kMaxBytes || received > NetworkLogo::kMaxBytes) {
      fail(address);
      return;
    }
    emit progress(address, received, total > 0 ? total : -1);
  });
  connect(reply, &QNetworkReply::readyRead, this, [this, address] {
    QNetworkReply* r = replies_.value(address);
    if (!r) return;
    QByteArray& data = data_[address];
    // Checked before appending, so the buffer never grows past kMaxBytes.
    if (data.size() + r->bytesAvailable() > NetworkLogo::kMaxBytes) {
      fail(address);
      return;
    }
    data.append(r->readAll());
  });
  connect(reply, &QNetworkReply::finished, this, [this, address] { onFinished(address); });
}

void ProductImageLoader::fail(const QString& address) {
  // take() removes the entry first, making isLoading false, and disconnecting before abort() keeps
  // the aborted reply's finished signal from reaching onFinished.
  QPointer<QNetworkReply> reply = replies_.take(address);
  data_.remove(address);
  if (reply) {
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
  }
  failed_.insert(address);
  emit finished(address, QImage());
}

void ProductImageLoader::onFinished(const QString& address) {
  QPointer<QNetworkReply> reply = replies_.value(address);
  if (!reply) return;
  if (reply->error() != QNetworkReply::NoError ||
      reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() >= 400) {
    qCDebug(lcScreens).noquote() << "[POS] Image not loaded:" << reply->errorString().left(200);
    fail(address);
    return;
  }
  QByteArray data = data_.take(address);
  // Bytes that readyRead has not yet collected are added under the same cap.
  if (data.size() + reply->bytesAvailable() > NetworkLogo::kMaxBytes) {
    fail(address);
    return;
  }
  data.append(reply->readAll());
  // From here on the reply is out of replies_, so later refusals mark failed_ directly instead of
  // going through fail().
  replies_.remove(address);
  reply->deleteLater();
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // size() reads only the header; an unknown format also yields an invalid size and is refused
  // here.
  const QSize declared = reader.size();
  // Dimensions first, so a tiny file cannot claim a huge picture.
  if (!declared.isValid() || declared.width() > NetworkLogo::kMaxSide || declared.height() > NetworkLogo::kMaxSide) {
    qCDebug(lcScreens).noquote() << "[POS] Image refused:" << data.size() << "bytes";
    failed_.insert(address);
    emit finished(address, QImage());
    return;
  }
  const QImage image = reader.read();
  if (image.isNull()) {
    failed_.insert(address);
    emit finished(address, QImage());
    return;
  }
  // insert() can empty a full cache before storing this picture.
  insert(address, image);
  emit finished(address, image);
}
