/*
 * A read-only device over a fixed byte array whose read position only moves forward, so its bytes
 * can be handed out once.
 */
#include "services/http/one_shot_body.h"

#include <algorithm>
#include <cstring>

OneShotBody::OneShotBody(QByteArray bytes, QObject* parent) : QIODevice(parent), bytes_(std::move(bytes)) {
  open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 OneShotBody::bytesAvailable() const { return (bytes_.size() - read_) + QIODevice::bytesAvailable(); }

bool OneShotBody::atEnd() const { return read_ >= bytes_.size(); }

qint64 OneShotBody::readData(char* data, qint64 maxSize) {
  const qint64 n = std::min<qint64>(maxSize, bytes_.size() - read_);
  // A 10-byte body read 4 at a time gives 4, 4, 2 and then -1. An empty body gives -1 at once, and
  // 0 comes back only for a non-positive maxSize.
  if (n <= 0) return bytes_.isEmpty() || read_ >= bytes_.size() ? -1 : 0;
  std::memcpy(data, bytes_.constData() + read_, size_t(n));
  read_ += n;
  return n;
}

qint64 OneShotBody::writeData(const char*, qint64) { return -1; }
