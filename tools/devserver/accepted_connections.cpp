/*
 * Walks this process's open descriptors under /proc/self/fd and shuts down both directions of each
 * IPv4 socket that is bound locally to the given port and has a peer. Other sockets, including the
 * listening one, are left open. On Windows it does nothing, and it returns without effect when the
 * directory cannot be read.
 */
#include "accepted_connections.h"

#include <filesystem>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

namespace devserver {

void shutDownAcceptedConnections(int port) {
#ifndef _WIN32
  std::error_code error;
  std::filesystem::directory_iterator fds("/proc/self/fd", error);
  if (error) return;
  // Stopping happens in destructors: nothing here may throw.
  for (; !error && fds != std::filesystem::directory_iterator(); fds.increment(error)) {
    const std::string name = fds->path().filename().string();
    // Only names made of one to nine digits are taken as descriptors, which keeps std::stoi from
    // overflowing.
    if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos) continue;
    const int fd = std::stoi(name);
    sockaddr_in local{};
    socklen_t localSize = sizeof local;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 || local.sin_family != AF_INET) {
      continue;
    }
    if (ntohs(local.sin_port) != port) continue;
    sockaddr_in peer{};
    socklen_t peerSize = sizeof peer;
    // Only accepted connections have a peer; the listening socket has none.
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) continue;
    shutdown(fd, SHUT_RDWR);
  }
#else
  (void)port;
#endif
}

}  // namespace devserver
