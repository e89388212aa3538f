// A recording stand-in for libserialport, chosen through LIBSERIALPORT_PATH
// by the serial tests for faults a real port cannot be made to show: short
// writes, failing writes and a failing drain. One port, "FAKE0". What it is
// told to do comes from the environment at each call; what it did goes to
// the file named by FAKE_SP_LOG, the bytes it took to FAKE_SP_DATA.
// FAKE_SP_NO_PORTS lists no port, FAKE_SP_CLOSE_FAIL makes closing fail and
// FAKE_SP_DESCRIPTION replaces the port's description.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

struct Port {
  char* name;
  int fd;
};
struct Config {
  int baud, bits, parity, stop;
};

void append(const char* envName, const void* data, size_t size) {
  const char* path = std::getenv(envName);
  if (!path) return;
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  if (::write(fd, data, size) < 0) {
  }
  ::close(fd);
}

void log(const std::string& line) {
  const std::string l = line + "\n";
  append("FAKE_SP_LOG", l.data(), l.size());
}

long envNumber(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

int lastError = 0;

Port* makePort(const char* name) {
  auto* p = static_cast<Port*>(std::calloc(1, sizeof(Port)));
  p->name = strdup(name);
  p->fd = -1;
  return p;
}

}  // namespace

extern "C" {

int sp_list_ports(Port*** list) {
  auto** l = static_cast<Port**>(std::calloc(2, sizeof(Port*)));
  if (!envNumber("FAKE_SP_NO_PORTS", 0)) l[0] = makePort("FAKE0");
  *list = l;
  return 0;
}
char* sp_get_port_name(const Port* port) { return port->name; }
void sp_free_port_list(Port** list) {
  for (Port** p = list; *p; ++p) {
    std::free((*p)->name);
    std::free(*p);
  }
  std::free(list);
}
int sp_get_port_by_name(const char* name, Port** port) {
  if (std::strcmp(name, "FAKE0") != 0) {
    lastError = ENOENT;
    return -1;
  }
  *port = makePort(name);
  return 0;
}
char* sp_get_port_description(const Port*) {
  const char* description = std::getenv("FAKE_SP_DESCRIPTION");
  return const_cast<char*>(description && *description ? description : "Fake printer");
}
char* sp_get_port_usb_product(const Port*) { return nullptr; }
char* sp_get_port_usb_manufacturer(const Port*) { return nullptr; }
int sp_open(Port* port, int mode) {
  log("open " + std::string(port->name) + " mode " + std::to_string(mode));
  port->fd = 42;
  return 0;
}
int sp_close(Port* port) {
  if (envNumber("FAKE_SP_CLOSE_FAIL", 0)) {
    lastError = EIO;
    log("close " + std::string(port->name) + " failed");
    return -2;
  }
  log("close " + std::string(port->name));
  port->fd = -1;
  return 0;
}
int sp_get_port_handle(const Port* port, void* result) {
  *static_cast<int*>(result) = port->fd;
  return 0;
}
void sp_free_port(Port* port) {
  std::free(port->name);
  std::free(port);
}
int sp_new_config(Config** config) {
  *config = static_cast<Config*>(std::malloc(sizeof(Config)));
  **config = Config{-1, -1, -1, -1};
  return 0;
}
void sp_free_config(Config* config) { std::free(config); }
int sp_get_config(Port*, Config* config) {
  *config = Config{38400, 7, 2, 2};
  return 0;
}
int sp_set_config_baudrate(Config* c, int v) {
  c->baud = v;
  return 0;
}
int sp_set_config_bits(Config* c, int v) {
  c->bits = v;
  return 0;
}
int sp_set_config_parity(Config* c, int v) {
  c->parity = v;
  return 0;
}
int sp_set_config_stopbits(Config* c, int v) {
  c->stop = v;
  return 0;
}
int sp_set_config(Port*, const Config* c) {
  log("config " + std::to_string(c->baud) + " " + std::to_string(c->bits) + " " + std::to_string(c->parity) + " " +
      std::to_string(c->stop));
  return 0;
}
int sp_nonblocking_write(Port* port, const void* buf, size_t count) {
  if (port->fd < 0) return -1;
  if (envNumber("FAKE_SP_WRITE_FAIL", 0)) {
    lastError = EIO;
    log("write " + std::to_string(count) + " failed");
    return -2;
  }
  const long most = envNumber("FAKE_SP_SHORT_WRITE", long(count));
  const size_t taken = std::min(count, size_t(most < 0 ? 0 : most));
  append("FAKE_SP_DATA", buf, taken);
  log("write " + std::to_string(count) + " " + std::to_string(taken));
  return int(taken);
}
int sp_drain(Port*) {
  // A slow wire: the drain blocks as long as a real one at a low baud rate.
  if (const long ms = envNumber("FAKE_SP_DRAIN_MS", 0); ms > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  if (envNumber("FAKE_SP_DRAIN_FAIL", 0)) {
    lastError = EIO;
    log("drain failed");
    return -2;
  }
  log("drain");
  return 0;
}
int sp_last_error_code() { return lastError; }
char* sp_last_error_message() { return strdup(lastError ? std::strerror(lastError) : "ok"); }
void sp_free_error_message(char* message) { std::free(message); }

}  // extern "C"
