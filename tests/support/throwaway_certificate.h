#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QTemporaryDir>

// A self-signed certificate for 127.0.0.1 made for this run only, with its
// key, in a temporary folder that goes with it. Two of them are two
// different certificates: a client that trusts one does not trust the other.
namespace kaveron::test {

class ThrowawayCertificate {
 public:
  ThrowawayCertificate();
  ThrowawayCertificate(const ThrowawayCertificate&) = delete;
  ThrowawayCertificate& operator=(const ThrowawayCertificate&) = delete;

  // False when none could be made (no openssl program).
  bool ready() const { return ready_; }
  QString certificatePath() const;
  QString keyPath() const;
  QList<QSslCertificate> certificates() const;

  // Makes every TLS connection of this process that starts afterwards trust
  // the certificate as well as the system's authorities.
  void trustInThisProcess() const;

 private:
  QTemporaryDir folder_;
  bool ready_ = false;
};

}  // namespace kaveron::test
