#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace devserver {

struct TokenPair {
  std::string accessToken;
  std::string refreshToken;
  long long accessExpiresIn = 0;  // seconds, as issued
};

// Issues JWT-shaped tokens (base64url header {"alg":"HS256","typ":"JWT"},
// payload with "sub", "exp", "iat", "jti", "slug", "typ", and a signature
// part) and remembers them: checking a token is a lookup of what was issued,
// so no signature is ever verified. Thread-safe.
class TokenStore {
 public:
  enum class Check { Valid, Unknown, Expired };
  struct AccessCheck {
    Check result = Check::Unknown;
    int userId = 0;
  };

  TokenStore();

  // Lifetimes of tokens issued from now on; negative values issue tokens
  // that are already expired.
  void setAccessTokenLifetime(long long seconds);
  void setRefreshTokenLifetime(long long seconds);
  long long accessTokenLifetime() const;

  TokenPair issue(int userId, const std::string& slug);
  // The token must have been issued for `slug` (tokens never cross tenants);
  // an empty `slug` accepts a token of any tenant.
  AccessCheck checkAccess(const std::string& token, const std::string& slug) const;
  // Rotation: a valid refresh token is used up and a new pair issued; an
  // unknown, used, revoked, expired or other tenant's token gives none.
  std::optional<TokenPair> rotate(const std::string& refreshToken, const std::string& slug);
  // Every refresh token issued so far stops working (access tokens stay).
  void revokeRefreshTokens();
  // Every access token issued so far stops working (answers "Unauthenticated.").
  void revokeAccessTokens();
  // On: issuing an access token revokes every earlier one of the same user
  // and tenant, as servers do that keep only the newest token valid.
  void setOnlyNewestAccessValid(bool on);
  // Moves the store's clock ahead, so expiry is tested without waiting.
  void advanceClock(long long seconds);

 private:
  struct Issued {
    int userId = 0;
    std::string slug;
    long long exp = 0;
    bool refresh = false;
    bool used = false;
  };

  std::string makeToken(int userId, const std::string& slug, long long exp, bool refresh);
  TokenPair issueLocked(int userId, const std::string& slug);
  long long now() const;

  mutable std::mutex mutex_;
  std::map<std::string, Issued> tokens_;
  long long accessLifetime_ = 3600;
  long long refreshLifetime_ = 14 * 24 * 3600;
  unsigned long long nextId_ = 1;
  bool onlyNewestAccess_ = false;
  long long clockOffset_ = 0;
  std::string secret_;
};

}  // namespace devserver
