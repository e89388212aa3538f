/*
 * Sets the program's names and version, checks the raw arguments for help or version requests,
 * parses arguments with Qt's parser, and sets the desktop entry and window icon. Calls go in a
 * fixed order: describe runs before any application object exists, acceptArguments needs an
 * application object, and presentToDesktop needs the GUI application.
 */
#include "app/program_identity.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>

#include <cstdio>

#include "services/app/app_version_service.h"
#include "widgets/app_logo.h"

namespace {

void addOptions(QCommandLineParser& parser) {
  parser.setApplicationDescription(
      QStringLiteral("Kaveron POS: the cashier's point-of-sale program of the Kaveron back office."));
  parser.addHelpOption();
  parser.addVersionOption();
}

}  // namespace

void ProgramIdentity::describe() {
  QCoreApplication::setOrganizationName(QStringLiteral("Kaveron"));
  QCoreApplication::setApplicationName(QStringLiteral("KaveronPOS"));
  QCoreApplication::setApplicationVersion(AppVersionService::instance().currentVersionLabel());
}

bool ProgramIdentity::asksForText(const QStringList& arguments) {
  // Starts at 1 to skip the program's path; a "--" ends the scan, so "prog -- --help" gives false.
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument == QLatin1String("--")) break;
    for (const char* option : {"-h", "--help", "-?", "--help-all", "-v", "--version"}) {
      if (argument == QLatin1String(option)) return true;
    }
  }
  return false;
}

bool ProgramIdentity::acceptArguments(const QCoreApplication& app) {
  QCommandLineParser parser;
  addOptions(parser);
  // process() answers help and version itself and exits, and it also rejects unknown options; only
  // stray positional arguments reach the check below.
  parser.process(app);
  const QStringList stray = parser.positionalArguments();
  if (stray.isEmpty()) return true;
  // Only the first stray argument is named, even when there are several.
  std::fprintf(stderr, "%s: unexpected argument '%s'; see --help\n", qPrintable(QCoreApplication::applicationName()),
               qPrintable(stray.first()));
  return false;
}

void ProgramIdentity::presentToDesktop() {
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
  QGuiApplication::setWindowIcon(QIcon(QString::fromLatin1(AppLogo::kImagePath)));
}
