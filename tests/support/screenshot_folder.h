#pragma once

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

#include "support/screen_settle.h"
#include "theme/app_theme.h"

namespace kaveron::test {

// Screenshot tests write PNG files of the screens for a look by eye, and only
// when KAVERON_SCREENSHOT_DIR names the folder to write to; otherwise they
// skip.
class ScreenshotFolder {
 public:
  static constexpr const char* kSkipReason = "KAVERON_SCREENSHOT_DIR is not set";

  // Makes the folder and applies the light theme the screens are judged in.
  // False when no folder is named.
  bool open() {
    dir_ = qEnvironmentVariable("KAVERON_SCREENSHOT_DIR");
    if (dir_.isEmpty()) return false;
    QDir().mkpath(dir_);
    AppTheme::light().apply(*qApp);
    return true;
  }
  bool isOpen() const { return !dir_.isEmpty(); }

  QString filePath(const QString& fileName) const { return QDir(dir_).filePath(fileName); }

  // What the widget shows right now, as `name`.png.
  bool save(QWidget& widget, const QString& name) const {
    return widget.grab().toImage().save(filePath(name + QStringLiteral(".png")));
  }

  // Once nothing under the widget waits any more and the stand-in is idle.
  bool saveSettled(QWidget& widget, const devserver::DevServer& server, const QString& name) const {
    return waitUntilSettled(widget, server) && save(widget, name);
  }

 private:
  QString dir_;
};

}  // namespace kaveron::test
