#pragma once

#include <optional>
#include <string>

namespace devserver {

// What a production web server in front of the back office does to an
// answer: text and JSON of at least kMinLength bytes go out gzip-compressed at
// kGzipLevel when the client accepts gzip; smaller answers and other types go
// out as they are. Level 1 is nginx's default: nearly all of the saving for a
// small part of the time higher levels take.
namespace reply_compression {

constexpr size_t kMinLength = 1024;
constexpr int kGzipLevel = 1;

// True when the "Accept-Encoding" value lists gzip (or "*") without q=0.
bool acceptsGzip(const std::string& acceptEncoding);

// True for the types worth compressing: text/..., JSON, XML, JavaScript, SVG.
bool compressible(const std::string& contentType);

// The gzip stream of `body` when the rule above says to compress it, else none.
std::optional<std::string> compressFor(const std::string& acceptEncoding, const std::string& contentType,
                                       const std::string& body);

}  // namespace reply_compression

}  // namespace devserver
