#pragma once

#include <QByteArray>
#include <QCoroTask>

// The destination of one print: bytes are added as the receipt is laid out
// and are out once the flush completes.
class RawSink {
 public:
  virtual ~RawSink() = default;
  virtual void add(const QByteArray& bytes) = 0;
  virtual QCoro::Task<> flush() = 0;
};
