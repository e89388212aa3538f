#pragma once

#include <QByteArray>
#include <QIODevice>

// The upload body of a request that changes data on the server. It can be
// read once and refuses to rewind, so the network layer cannot send the
// request a second time by itself after a connection closed under it: Qt then
// fails the reply with ContentReSendError instead of repeating the request.
class OneShotBody : public QIODevice {
 public:
  explicit OneShotBody(QByteArray bytes, QObject* parent = nullptr);

  bool isSequential() const override { return true; }
  bool reset() override { return false; }
  qint64 bytesAvailable() const override;
  qint64 size() const override { return bytes_.size(); }
  bool atEnd() const override;

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char* data, qint64 maxSize) override;

 private:
  QByteArray bytes_;
  qint64 read_ = 0;
};
