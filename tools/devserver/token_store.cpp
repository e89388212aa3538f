/*
 * Issues and tracks JWT-shaped access and refresh tokens. A token counts as valid only while its
 * entry in tokens_ exists and is unused and unexpired; validity comes from that entry, not from
 * re-reading the token. One mutex guards all state, and issueLocked, makeToken and now expect the
 * caller to hold it. Tests shift time with advanceClock and revoke tokens in bulk.
 */
#include "token_store.h"

#include <nlohmann/json.hpp>

#include <random>

namespace devserver {

namespace {

long long nowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string base64Url(const std::string& bytes) {
  static const char* const kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  unsigned value = 0;
  int bits = 0;
  for (const char c : bytes) {
    // Bytes enter eight bits at a time and leave six at a time. High bits shifted out of value are
    // never needed, since at most 13 pending bits are read. Three bytes give four characters; a
    // single byte gives two, with its last four bits zero-filled, and no '=' padding is added.
    value = (value << 8) | static_cast<unsigned char>(c);
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out.push_back(kAlphabet[(value >> bits) & 63]);
    }
  }
  if (bits > 0) out.push_back(kAlphabet[(value << (6 - bits)) & 63]);
  return out;
}

// A keyed FNV-1a mix: signature-shaped bytes, nothing relies on their strength.
std::string signatureOf(const std::string& secret, const std::string& text) {
  std::string out;
  // h carries over between rounds, so each of the four rounds appends 8 different bytes. The 32
  // bytes become 43 characters in base64Url.
  unsigned long long h = 1469598103934665603ULL;
  for (int round = 0; round < 4; ++round) {
    for (const char c : secret + text + static_cast<char>('0' + round)) {
      h ^= static_cast<unsigned char>(c);
      h *= 1099511628211ULL;
    }
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((h >> (i * 8)) & 0xff));
  }
  return base64Url(out);
}

}  // namespace

TokenStore::TokenStore() {
  std::random_device device;
  for (int i = 0; i < 16; ++i) secret_.push_back(static_cast<char>(device() & 0xff));
}

void TokenStore::setAccessTokenLifetime(long long seconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  accessLifetime_ = seconds;
}

void TokenStore::setRefreshTokenLifetime(long long seconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  refreshLifetime_ = seconds;
}

long long TokenStore::accessTokenLifetime() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return accessLifetime_;
}

// Each call takes a fresh jti from nextId_, so two tokens made in the same second still differ.
std::string TokenStore::makeToken(int userId, const std::string& slug, long long exp, bool refresh) {
  const nlohmann::ordered_json header = {{"alg", "HS256"}, {"typ", "JWT"}};
  const nlohmann::ordered_json payload = {
      {"sub", std::to_string(userId)},    {"iat", now()}, {"exp", exp},
      {"jti", std::to_string(nextId_++)}, {"slug", slug}, {"typ", refresh ? "refresh" : "access"}};
  const std::string signingInput = base64Url(header.dump()) + "." + base64Url(payload.dump());
  return signingInput + "." + signatureOf(secret_, signingInput);
}

long long TokenStore::now() const { return nowSeconds() + clockOffset_; }

void TokenStore::advanceClock(long long seconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  clockOffset_ += seconds;
}

TokenPair TokenStore::issueLocked(int userId, const std::string& slug) {
  const long long issuedAt = now();
  TokenPair pair;
  pair.accessToken = makeToken(userId, slug, issuedAt + accessLifetime_, false);
  pair.refreshToken = makeToken(userId, slug, issuedAt + refreshLifetime_, true);
  pair.accessExpiresIn = accessLifetime_;
  // Older access tokens of the same user and slug are marked used before the new pair is stored,
  // so the new token survives.
  if (onlyNewestAccess_) {
    for (auto& [token, issued] : tokens_) {
      if (!issued.refresh && issued.userId == userId && issued.slug == slug) issued.used = true;
    }
  }
  tokens_[pair.accessToken] = Issued{userId, slug, issuedAt + accessLifetime_, false, false};
  tokens_[pair.refreshToken] = Issued{userId, slug, issuedAt + refreshLifetime_, true, false};
  return pair;
}

TokenPair TokenStore::issue(int userId, const std::string& slug) {
  std::lock_guard<std::mutex> lock(mutex_);
  return issueLocked(userId, slug);
}

TokenStore::AccessCheck TokenStore::checkAccess(const std::string& token, const std::string& slug) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = tokens_.find(token);
  // An empty slug skips the tenant check. Refresh, revoked and unknown tokens all get the default
  // answer.
  if (it == tokens_.end() || it->second.refresh || it->second.used || (!slug.empty() && it->second.slug != slug)) {
    return {};
  }
  // An exp equal to now already counts as expired, so a token issued with a 60-second lifetime
  // fails once the clock has moved 60 seconds.
  if (it->second.exp <= now()) return {Check::Expired, it->second.userId};
  return {Check::Valid, it->second.userId};
}

std::optional<TokenPair> TokenStore::rotate(const std::string& refreshToken, const std::string& slug) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = tokens_.find(refreshToken);
  if (it == tokens_.end() || !it->second.refresh || it->second.used || it->second.slug != slug ||
      it->second.exp <= now()) {
    return std::nullopt;
  }
  // A refresh token works only once: it is marked used before the new pair is issued, so a second
  // rotate with it returns nullopt.
  it->second.used = true;
  const int userId = it->second.userId;
  return issueLocked(userId, slug);
}

void TokenStore::revokeRefreshTokens() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& [token, issued] : tokens_) {
    if (issued.refresh) issued.used = true;
  }
}

void TokenStore::setOnlyNewestAccessValid(bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  onlyNewestAccess_ = on;
}

void TokenStore::revokeAccessTokens() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& [token, issued] : tokens_) {
    if (!issued.refresh) issued.used = true;
  }
}

}  // namespace devserver
