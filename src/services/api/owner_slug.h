#pragma once

#include <QString>

#include <optional>

// The owner slug is the one bit of outside text that becomes part of the
// URL every bearer token is sent to, so the shared client and the token
// refresh build that path here and nowhere else.
namespace OwnerSlug {

// The slug as exactly one encoded path segment ("/", "?", "#", "%" and dots
// encoded), or nothing when it cannot be one: empty after trimming, or dots
// only ("." and ".." survive any encoding as dot segments the URL layer
// resolves, which would leave the owner path).
std::optional<QString> segment(const QString& slug);

// `base` + "/owner/" + the segment, or nothing when the slug is no segment.
std::optional<QString> ownerBase(const QString& base, const QString& slug);

}  // namespace OwnerSlug
