/*
 * Decides whether a reply body gets gzip encoding, and produces that encoding with zlib.
 * compressFor compresses only when the body reaches kMinLength, the content type is textual, JSON,
 * XML or JavaScript, and the Accept-Encoding header allows gzip. It answers nullopt whenever any
 * of these checks or the deflate call fails.
 */
#include "reply_compression.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace devserver::reply_compression {

namespace {

std::string lowerView(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view trimmedView(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The q value of one list element ("gzip;q=0.5"); 1 when none is given.
double qualityOf(std::string_view params) {
  while (!params.empty()) {
    const size_t semicolon = params.find(';');
    const std::string_view param = trimmedView(params.substr(0, semicolon));
    // At least one character must follow "q="; text that strtod cannot read gives 0, which refuses
    // the coding.
    if (param.size() > 2 && (param[0] == 'q' || param[0] == 'Q') && param[1] == '=') {
      return std::strtod(std::string(param.substr(2)).c_str(), nullptr);
    }
    if (semicolon == std::string_view::npos) break;
    params.remove_prefix(semicolon + 1);
  }
  return 1.0;
}

}  // namespace

bool acceptsGzip(const std::string& acceptEncoding) {
  std::string_view rest(acceptEncoding);
  bool accepted = false;
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    const std::string_view element = rest.substr(0, comma);
    const size_t semicolon = element.find(';');
    const std::string coding = lowerView(trimmedView(element.substr(0, semicolon)));
    const double q = semicolon == std::string_view::npos ? 1.0 : qualityOf(element.substr(semicolon + 1));
    // A named "gzip" wins over "*" either way.
    if (coding == "gzip" || coding == "x-gzip") return q > 0;
    // A later "*" overrides an earlier one. With no gzip entry, "br, *;q=0.5" accepts gzip and
    // "br" alone refuses it.
    if (coding == "*") accepted = q > 0;
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return accepted;
}

bool compressible(const std::string& contentType) {
  // Parameters after ";" are cut and case is ignored, so "Application/JSON; charset=utf-8" counts
  // as compressible.
  const std::string type = lowerView(trimmedView(std::string_view(contentType).substr(0, contentType.find(';'))));
  return type.starts_with("text/") || type == "application/json" || type.ends_with("+json") ||
         type == "application/xml" || type.ends_with("+xml") || type == "application/javascript";
}

std::optional<std::string> compressFor(const std::string& acceptEncoding, const std::string& contentType,
                                       const std::string& body) {
  if (body.size() < kMinLength || !compressible(contentType) || !acceptsGzip(acceptEncoding)) return std::nullopt;
  z_stream stream{};
  // 15 window bits plus 16: a gzip header and trailer instead of zlib's.
  if (deflateInit2(&stream, kGzipLevel, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
  // deflateBound sizes the buffer for the worst case, so one Z_FINISH call can finish the stream;
  // any other result is refused below.
  std::string out(deflateBound(&stream, static_cast<uLong>(body.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
  stream.avail_in = static_cast<uInt>(body.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  // total_out is the number of gzip bytes written, so this cuts the unused tail of the buffer.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) return std::nullopt;
  return out;
}

}  // namespace devserver::reply_compression
