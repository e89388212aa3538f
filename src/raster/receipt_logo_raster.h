#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <stdexcept>

// Turns the receipt logo file into ESC/POS raster graphics ("GS v 0"),
// one picture pixel to one printer dot, centred on the paper and dithered to
// black and white; only a picture wider than the paper (or very tall) is
// shrunk. Kept out
// of the core library's sources: it is the one piece that needs Qt Gui.
class ReceiptLogoRaster {
 public:
  class Error : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // Only a local regular file is read; a network or UNC path, a device, a
  // folder, an oversized file or picture fails with Error. A path that names
  // nothing gives an empty result.
  static QByteArray fromFile(const QString& path, int dotWidth);

  // The logo's size in dots for a picture of `source` pixels: its own size,
  // shrunk to the paper's width and the tallest logo when it is larger.
  static QSize printedSize(const QSize& source, int dotWidth);

  // True for texts that point off this computer ("\\server\share",
  // "//server/share", "http://...", "smb:..."); a drive letter is local.
  static bool isRemotePath(const QString& path);

  static constexpr qint64 kMaxFileBytes = 8 * 1024 * 1024;
  static constexpr int kMaxSourceSide = 4096;
  static constexpr int kMaxDotHeight = 1200;
  static constexpr int kBandRows = 128;
};
