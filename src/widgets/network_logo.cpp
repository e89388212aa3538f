/*
 * Fetches an image from a web address and shows it cover-cropped in a fixed rounded square, with a
 * placeholder icon before the image arrives and when it fails. setSource() cancels any fetch in
 * flight and starts a new one. onReadyRead() collects bytes into data_ under a byte cap, and
 * onFinished() checks the pixel size, decodes, scales and crops. reply_ is the single request in
 * flight, and isLoading() reads it. A fetch that ends reports through finished(); one that is
 * replaced or dropped on destruction does not.
 */
#include "widgets/network_logo.h"

#include <QBuffer>
#include <QDebug>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>

#include "base/log_categories.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"

NetworkLogo::NetworkLogo(int size, double cornerRadius, QWidget* parent)
    : QWidget(parent), size_(size), radius_(cornerRadius), network_(new QNetworkAccessManager(this)) {
  setFixedSize(size_, size_);
}

// Cancelling here disconnects and aborts a live reply, so none of its signals reach a widget that
// is being destroyed.
NetworkLogo::~NetworkLogo() { cancel(); }

bool NetworkLogo::isAllowedAddress(const QUrl& url) {
  // Accepts only valid URLs that have a host and whose scheme, compared case-insensitively, is
  // http or https.
  if (!url.isValid() || url.host().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

void NetworkLogo::cancel() {
  if (!reply_) return;
  QNetworkReply* reply = reply_;
  // reply_ is cleared and the reply disconnected before abort(), so nothing abort() raises runs
  // onReadyRead or onFinished. deleteLater avoids deleting the reply while it may still be inside
  // a signal.
  reply_ = nullptr;
  reply->disconnect(this);
  reply->abort();
  reply->deleteLater();
}

void NetworkLogo::setSource(const QString& address) {
  cancel();
  // The old image is dropped and the placeholder painted before the new address is even checked,
  // so a refused address never leaves a stale logo behind.
  image_ = QPixmap();
  data_.clear();
  update();
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  if (address.trimmed().isEmpty() || !isAllowedAddress(url)) {
    // An empty address falls back to the icon without logging; only a non-empty refused address is
    // logged.
    if (!address.trimmed().isEmpty()) qCDebug(lcScreens).noquote() << "[StoreLogo] Address refused";
    emit finished(false);
    return;
  }
  QNetworkRequest request(url);
  // The transfer times out after 15000 ms with no data moving.
  request.setTransferTimeout(static_cast<int>(kTimeout.count()));
  // Redirects stay on http(s) and never go from https down to http.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setMaximumRedirectsAllowed(3);
  // Manual cookie control on both load and save keeps this request out of automatic cookie
  // handling.
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  reply_ = network_->get(request);
  connect(reply_, &QNetworkReply::readyRead, this, &NetworkLogo::onReadyRead);
  connect(reply_, &QNetworkReply::finished, this, &NetworkLogo::onFinished);
}

void NetworkLogo::onReadyRead() {
  if (!reply_) return;
  const QVariant declared = reply_->header(QNetworkRequest::ContentLengthHeader);
  // The fetch fails if the declared length exceeds the cap, or if the bytes already held plus
  // those waiting would exceed it (2 MiB = 2097152 bytes).
  if ((declared.isValid() && declared.toLongLong() > kMaxBytes) || data_.size() + reply_->bytesAvailable() > kMaxBytes) {
    qCDebug(lcScreens).noquote() << "[StoreLogo] Image too large";
    fail();
    return;
  }
  data_.append(reply_->readAll());
}

void NetworkLogo::onFinished() {
  if (!reply_) return;
  QNetworkReply* reply = reply_;
  // reply_ is cleared first, so isLoading() is already false when finished() is emitted.
  reply_ = nullptr;
  reply->deleteLater();
  if (reply->error() != QNetworkReply::NoError) {
    data_.clear();
    emit finished(false);
    return;
  }
  // The bytes still waiting are checked against the same cap before the final read.
  if (data_.size() + reply->bytesAvailable() > kMaxBytes) {
    data_.clear();
    emit finished(false);
    return;
  }
  data_.append(reply->readAll());
  QBuffer buffer(&data_);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QSize declaredSize = reader.size();
  // Read the dimensions before decoding, so a tiny file cannot claim a huge picture.
  if (!declaredSize.isValid() || declaredSize.width() > kMaxSide || declaredSize.height() > kMaxSide) {
    data_.clear();
    emit finished(false);
    return;
  }
  const QImage image = reader.read();
  data_.clear();
  if (image.isNull()) {
    emit finished(false);
    return;
  }
  const qreal ratio = devicePixelRatioF();
  // The image is scaled in device pixels to stay sharp. A 48-px logo at ratio 2 gets a 96×96
  // target; a 200×100 image becomes 192×96 after expanding, and the centre crop starts at
  // x=(192−96)/2=48.
  const QSize target(qRound(size_ * ratio), qRound(size_ * ratio));
  QImage cover = image.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  cover = cover.copy((cover.width() - target.width()) / 2, (cover.height() - target.height()) / 2, target.width(),
                     target.height());
  image_ = QPixmap::fromImage(cover);
  image_.setDevicePixelRatio(ratio);
  update();
  emit finished(true);
}

void NetworkLogo::fail() {
  // Cancelling before emitting makes isLoading() false by the time listeners react, and a new
  // setSource() from a slot starts cleanly.
  cancel();
  data_.clear();
  image_ = QPixmap();
  update();
  emit finished(false);
}

void NetworkLogo::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  QPainterPath clip;
  clip.addRoundedRect(QRectF(rect()), radius_, radius_);
  if (!image_.isNull()) {
    p.setClipPath(clip);
    p.drawPixmap(rect(), image_);
    return;
  }
  // The placeholder is a translucent white fill with a storefront icon half the square's size,
  // centred: for size 48, a 24-px icon at (12,12).
  p.fillPath(clip, AppPalette::withOpacity(AppPalette::white, 0.2));
  const int icon = size_ / 2;
  p.drawPixmap(QRect((size_ - icon) / 2, (size_ - icon) / 2, icon, icon),
               AppIcons::pixmap(QStringLiteral("storefront"), AppPalette::white, icon));
}
