/*
 * Turns a local picture file into printer raster bytes. The path is checked first (not remote, a
 * regular file, under the size limit), then the picture is decoded with its pixel size bounded.
 * printedSize() picks the dot size, and the picture is scaled, flattened onto white and placed in
 * the middle of a full-width grey buffer. Error diffusion then turns each grey value into one bit,
 * eight dots to a byte, with the most significant bit leftmost. The bits are written out in bands
 * of at most kBandRows rows, each band behind its own header.
 */
#include "raster/receipt_logo_raster.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <vector>

bool ReceiptLogoRaster::isRemotePath(const QString& path) {
  const QString p = path.trimmed();
  // Two leading slashes in any mix of '/' and '\' mark a network share.
  if (p.startsWith(u"\\\\") || p.startsWith(u"//") || p.startsWith(u"\\/") || p.startsWith(u"/\\")) return true;
  const qsizetype colon = p.indexOf(u':');
  // "C:\..." is a drive; two or more letters before a colon are a scheme.
  if (colon >= 2) {
    // For example, "C:\logo.png" has its colon at 1 and is not tested, so it stays local. "smb:x"
    // has three letters before its colon and is remote. "logos/a:b" has a '/' before its colon, so
    // it is local.
    bool scheme = true;
    for (qsizetype i = 0; i < colon; ++i) {
      const QChar c = p.at(i);
      if (!(c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.')) scheme = false;
    }
    if (scheme) return true;
  }
  return false;
}

// A small badge stays small: blown up to the paper's width it would print
// blurred, take a hand's length of paper and, over a serial line, most of a
// minute. Very tall pictures are shrunk so the logo never runs on for metres.
QSize ReceiptLogoRaster::printedSize(const QSize& source, int dotWidth) {
  // An empty or invalid size gives a single dot instead of dividing by zero.
  if (source.width() <= 0 || source.height() <= 0) return {1, 1};
  double scale = std::min(1.0, double(dotWidth) / source.width());
  // For example, at 576 dots a 1000×2000 picture scales by 0.576 to 576×1152, under the height
  // limit. A 300×3000 picture keeps scale 1 for width, but 3000 > 1200, so it scales by 0.4 to
  // 120×1200.
  if (source.height() * scale > kMaxDotHeight) scale = double(kMaxDotHeight) / source.height();
  // Adding 0.5 rounds to the nearest dot, and the clamp keeps at least one dot and never more than
  // the limits.
  return {std::clamp(int(source.width() * scale + 0.5), 1, dotWidth),
          std::clamp(int(source.height() * scale + 0.5), 1, kMaxDotHeight)};
}

namespace {

QImage loadLimited(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw ReceiptLogoRaster::Error("cannot open " + path.toStdString());
  QImageReader reader(&file);
  // The size from the header is checked before decoding, so a huge picture is refused without
  // being decoded. The decoded size is checked again below for readers that report no size.
  const QSize size = reader.size();
  if (size.isValid() &&
      (size.width() > ReceiptLogoRaster::kMaxSourceSide || size.height() > ReceiptLogoRaster::kMaxSourceSide))
    throw ReceiptLogoRaster::Error("image too large");
  QImage image = reader.read();
  if (image.isNull()) throw ReceiptLogoRaster::Error("cannot decode image: " + reader.errorString().toStdString());
  if (image.width() > ReceiptLogoRaster::kMaxSourceSide || image.height() > ReceiptLogoRaster::kMaxSourceSide)
    throw ReceiptLogoRaster::Error("image too large");
  return image;
}

}  // namespace

QByteArray ReceiptLogoRaster::fromFile(const QString& path, int dotWidth) {
  // Rows are packed eight dots to a byte, so the width must divide by 8.
  if (dotWidth <= 0 || dotWidth % 8 != 0) throw Error("dot width must be a positive multiple of 8");
  if (isRemotePath(path)) throw Error("logo is not a local file");
  const QFileInfo info(path);
  // A path that names nothing gives empty bytes, not an Error.
  if (!info.exists()) return {};
  if (!info.isFile()) throw Error("logo is not a regular file");
  if (info.size() > kMaxFileBytes) throw Error("logo file too large");

  QImage source = loadLimited(info.absoluteFilePath());

  const QSize printed = printedSize(source.size(), dotWidth);
  const int w = printed.width();
  const int h = printed.height();

  // Transparent areas print as paper.
  const QImage scaled =
      source.convertToFormat(QImage::Format_ARGB32).scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // For example, a 200-dot logo on 576-dot paper starts at dot 188. Dots outside the logo stay at
  // 255 and print as paper.
  const int left = (dotWidth - w) / 2;

  // Floyd-Steinberg error diffusion on the grey levels.
  std::vector<float> grey(std::size_t(dotWidth) * std::size_t(h), 255.0f);
  for (int y = 0; y < h; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(scaled.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      // Blends each pixel toward white by its alpha. A fully transparent pixel becomes 255,
      // whatever its colour.
      const float a = float(qAlpha(row[x])) / 255.0f;
      grey[std::size_t(y) * dotWidth + left + x] = float(qGray(row[x])) * a + 255.0f * (1.0f - a);
    }
  }
  const int rowBytes = dotWidth / 8;
  QByteArray bits(qsizetype(rowBytes) * h, '\0');
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < dotWidth; ++x) {
      const std::size_t i = std::size_t(y) * dotWidth + x;
      const float old = grey[i];
      // The threshold is 128. The difference goes to the right neighbour and to three neighbours
      // on the next row in 7, 3, 5 and 1 sixteenths. Neighbours past an edge are skipped, so no
      // error wraps into another row.
      const float chosen = old < 128.0f ? 0.0f : 255.0f;
      const float err = old - chosen;
      if (chosen == 0.0f)
        bits[qsizetype(y) * rowBytes + x / 8] = char(bits[qsizetype(y) * rowBytes + x / 8] | (0x80 >> (x % 8)));
      if (x + 1 < dotWidth) grey[i + 1] += err * 7.0f / 16.0f;
      if (y + 1 < h) {
        if (x > 0) grey[i + dotWidth - 1] += err * 3.0f / 16.0f;
        grey[i + dotWidth] += err * 5.0f / 16.0f;
        if (x + 1 < dotWidth) grey[i + dotWidth + 1] += err * 1.0f / 16.0f;
      }
    }
  }

  // Bands of a limited height: small printer buffers take them one by one.
  QByteArray out;
  // For example, h = 300 gives bands of 128, 128 and 44 rows.
  for (int top = 0; top < h; top += kBandRows) {
    const int rows = std::min(kBandRows, h - top);
    out.append("\x1D\x76\x30\x00", 4);
    // The width in bytes and the row count follow the fixed header, each as two bytes with the low
    // byte first.
    out.append(char(rowBytes & 0xFF));
    out.append(char((rowBytes >> 8) & 0xFF));
    out.append(char(rows & 0xFF));
    out.append(char((rows >> 8) & 0xFF));
    out.append(bits.mid(qsizetype(top) * rowBytes, qsizetype(rows) * rowBytes));
  }
  return out;
}
