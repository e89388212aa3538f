// Preloaded into the serial pty test only. A pseudo-terminal refuses the
// modem-control ioctls that libserialport issues when it opens and sets up a
// port; this shim answers them for terminals, and records the size of every
// write to the port it saw, so the test can tell the pieces apart.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<int> portFd{-1};
std::atomic<int> logFd{-2};

using IoctlFn = int (*)(int, unsigned long, ...);
using WriteFn = ssize_t (*)(int, const void*, size_t);

IoctlFn realIoctl() {
  static IoctlFn fn = reinterpret_cast<IoctlFn>(dlsym(RTLD_NEXT, "ioctl"));
  return fn;
}
WriteFn realWrite() {
  static WriteFn fn = reinterpret_cast<WriteFn>(dlsym(RTLD_NEXT, "write"));
  return fn;
}

bool isModemControl(unsigned long request) {
  return request == TIOCMGET || request == TIOCMSET || request == TIOCMBIS || request == TIOCMBIC;
}

int logDescriptor() {
  int fd = logFd.load();
  if (fd == -2) {
    const char* path = std::getenv("KAVERON_SHIM_WRITE_LOG");
    fd = path ? ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600) : -1;
    logFd.store(fd);
  }
  return fd;
}

}  // namespace

extern "C" int ioctl(int fd, unsigned long request, ...) {
  va_list args;
  va_start(args, request);
  void* arg = va_arg(args, void*);
  va_end(args);
  const int result = realIoctl()(fd, request, arg);
  if (!isModemControl(request) || !isatty(fd)) return result;
  portFd.store(fd);
  if (result == 0) return 0;
  if (errno != ENOTTY && errno != EINVAL) return result;
  if (request == TIOCMGET && arg) *static_cast<int*>(arg) = TIOCM_DTR | TIOCM_RTS | TIOCM_CTS | TIOCM_DSR;
  errno = 0;
  return 0;
}

extern "C" ssize_t write(int fd, const void* buf, size_t count) {
  const ssize_t written = realWrite()(fd, buf, count);
  if (fd >= 0 && fd == portFd.load()) {
    const int log = logDescriptor();
    if (log >= 0) {
      char line[64];
      const int n = std::snprintf(line, sizeof line, "%zu %zd\n", count, written);
      if (n > 0) realWrite()(log, line, size_t(n));
    }
  }
  return written;
}
