/*
 * Makes a self-signed P-256 certificate and key by running the openssl program into the object's
 * own temporary folder, and can add that certificate to the process's default TLS configuration.
 */
#include "support/throwaway_certificate.h"

#include <QProcess>
#include <QSslConfiguration>
#include <QStandardPaths>

namespace kaveron::test {

ThrowawayCertificate::ThrowawayCertificate() {
  const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
  // With no usable folder or no openssl, ready_ stays false and no files are written.
  if (!folder_.isValid() || openssl.isEmpty()) return;
  QProcess make;
  make.start(openssl, {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                       keyPath(), "-out", certificatePath(), "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                       "subjectAltName=IP:127.0.0.1"});
  // Ready only when openssl finishes within 30 seconds and exits normally with status 0.
  ready_ = make.waitForFinished(30000) && make.exitStatus() == QProcess::NormalExit && make.exitCode() == 0;
}

QString ThrowawayCertificate::certificatePath() const { return folder_.filePath(QStringLiteral("cert.pem")); }

QString ThrowawayCertificate::keyPath() const { return folder_.filePath(QStringLiteral("key.pem")); }

QList<QSslCertificate> ThrowawayCertificate::certificates() const {
  return QSslCertificate::fromPath(certificatePath(), QSsl::Pem);
}

void ThrowawayCertificate::trustInThisProcess() const {
  // Starts from the current default rather than a fresh one, so the authorities it already trusts
  // are kept.
  QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
  trusting.addCaCertificates(certificates());
  QSslConfiguration::setDefaultConfiguration(trusting);
}

}  // namespace kaveron::test
