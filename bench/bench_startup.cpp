// Start-up and memory of the real program against a bare Qt Widgets program
// built in the same tree (bare_window: one window of the same size).
//
// Start-up: from just before the process is spawned to its first window
// mapped on the X display (a MapNotify seen on the root window). Memory: the
// resident set once the program stands at the signed-in shell with its first
// tab loaded (the cashier's product request has been answered and the stand-in
// has heard nothing new for a while) against the bare program's once its
// window is up, both after the resident set has stopped changing.
//
// Both run on a private display with a D-Bus session and an unlocked
// keyring (bench/desktop_session.sh; the program runs itself through it).
// The stand-in runs in this process, and the session is the one a real
// sign-in through our AuthService leaves in that keyring and in the
// preferences file the program reads.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "config/api_config.h"
#include "dev_server.h"
#include "services/api/api_service.h"
#include "services/session/auth_service.h"
#include "services/session/keychain_token_store.h"
#include "services/session/preferences.h"
#include "services/session/session_tokens.h"
#include "support/run_task.h"

extern char** environ;

using Clock = std::chrono::steady_clock;

namespace {

devserver::DevServer& standIn() {
  static devserver::DevServer* server = [] {
    auto* s = new devserver::DevServer;
    s->start();
    return s;
  }();
  return *server;
}

// Watches the root window of the display for top-level windows being mapped.
class MapWatch {
 public:
  MapWatch() {
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_)) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
    ok_ = true;
  }
  ~MapWatch() { xcb_disconnect(connection_); }
  bool ok() const { return ok_; }

  // Drops what earlier runs left queued.
  void drain() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) std::free(event);
  }
  // Blocks until a window is mapped; the moment it was seen.
  Clock::time_point waitForMap() {
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection_)) {
      const bool mapped = (event->response_type & ~0x80) == XCB_MAP_NOTIFY;
      std::free(event);
      if (mapped) return Clock::now();
    }
    return Clock::now();
  }

 private:
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = 0;
  bool ok_ = false;
};

MapWatch& mapWatch() {
  static MapWatch watch;
  return watch;
}

struct Child {
  pid_t pid = -1;
  Clock::time_point started;
};

Child spawn(const char* program) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back("KAVERON_E2E_API_URL=" + standIn().baseUrl());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string path = program;
  char* argv[] = {path.data(), nullptr};
  Child child;
  child.started = Clock::now();
  if (posix_spawn(&child.pid, program, nullptr, nullptr, argv, envp.data()) != 0) child.pid = -1;
  return child;
}

void stop(Child& child) {
  if (child.pid <= 0) return;
  ::kill(child.pid, SIGKILL);
  int status = 0;
  ::waitpid(child.pid, &status, 0);
  child.pid = -1;
}

long residentBytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6)) * 1024;
  }
  return -1;
}

// For the analysis of a memory figure: with KAVERON_BENCH_SMAPS_DIR set, the
// measured process's mappings (/proc/<pid>/smaps) are copied there, one file
// per program, so each share (heap, anonymous, each library, fonts, shared
// memory) can be told apart.
void keepMappings(pid_t pid, const char* program) {
  const char* dir = std::getenv("KAVERON_BENCH_SMAPS_DIR");
  if (!dir || !*dir) return;
  std::string name = program;
  name = name.substr(name.find_last_of('/') + 1);
  std::ifstream from("/proc/" + std::to_string(pid) + "/smaps");
  std::ofstream to(std::string(dir) + "/" + name + ".smaps");
  to << from.rdbuf();
}

// Waits until the resident set has not changed for `quiet`; its value then.
long settledResidentBytes(pid_t pid, std::chrono::milliseconds quiet) {
  long last = residentBytes(pid);
  auto since = Clock::now();
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const long now = residentBytes(pid);
    if (now != last) {
      last = now;
      since = Clock::now();
    } else if (Clock::now() - since >= quiet) {
      break;
    }
  }
  return last;
}

// The shell stands with its first tab loaded: the product list was asked
// for and nothing new reached the stand-in for `quiet`.
bool waitForLoadedShell(std::size_t before, std::chrono::milliseconds quiet) {
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  std::size_t seen = before;
  auto since = Clock::now();
  while (Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto all = standIn().requests();
    if (all.size() != seen) {
      seen = all.size();
      since = Clock::now();
      continue;
    }
    bool products = false;
    for (std::size_t i = before; i < all.size(); ++i)
      products = products || all[i].path.find("/products") != std::string::npos;
    if (products && Clock::now() - since >= quiet) return true;
  }
  return false;
}

void startUp(benchmark::State& state, const char* program) {
  MapWatch& watch = mapWatch();
  if (!watch.ok()) {
    state.SkipWithError("no X display: run through scripts/bench");
    return;
  }
  for (auto _ : state) {
    watch.drain();
    Child child = spawn(program);
    if (child.pid <= 0) {
      state.SkipWithError("the program did not start");
      break;
    }
    const Clock::time_point mapped = watch.waitForMap();
    state.SetIterationTime(std::chrono::duration<double>(mapped - child.started).count());
    stop(child);
  }
}

void StartUpFirstWindow_baseline(benchmark::State& state) { startUp(state, KAVERON_BENCH_BARE_WINDOW); }
void StartUpFirstWindow_subject(benchmark::State& state) { startUp(state, KAVERON_BENCH_PROGRAM); }

// The resident set of `program` once its window is up and, for our program,
// once the signed-in shell has loaded its first tab.
void residentMemory(benchmark::State& state, const char* program, bool waitForShell) {
  MapWatch& watch = mapWatch();
  if (!watch.ok()) {
    state.SkipWithError("no X display: run through scripts/bench");
    return;
  }
  long bytes = 0;
  for (auto _ : state) {
    watch.drain();
    const std::size_t before = standIn().requests().size();
    Child child = spawn(program);
    watch.waitForMap();
    if (waitForShell && !waitForLoadedShell(before, std::chrono::milliseconds(700))) {
      stop(child);
      state.SkipWithError("the signed-in shell did not load its first tab");
      break;
    }
    bytes = settledResidentBytes(child.pid, std::chrono::milliseconds(500));
    keepMappings(child.pid, program);
    stop(child);
  }
  state.counters["resident_bytes"] = double(bytes);
}

void ResidentMemory_baseline(benchmark::State& state) { residentMemory(state, KAVERON_BENCH_BARE_WINDOW, false); }
void ResidentMemory_subject(benchmark::State& state) { residentMemory(state, KAVERON_BENCH_PROGRAM, true); }

// The cashier signs in once through our own service: tokens in the keyring
// the program reads, the session's keys in its preferences file.
bool signInCashier() {
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  Preferences::useFileForTesting(QDir(config).filePath(QStringLiteral("Kaveron/KaveronPOS.ini")));
  ApiConfig::setBaseUrlForTesting(QString::fromStdString(standIn().baseUrl()));
  SessionTokens::instance().useStore(std::make_shared<KeychainTokenStore>());
  try {
    kaveron::test::runTask(ApiService::instance().init());
    AuthService auth;
    kaveron::test::runTask(auth.login(QString::fromLatin1(devserver::demo::kCashierEmail),
                                      QString::fromLatin1(devserver::demo::kCashierPassword)));
  } catch (const std::exception& e) {
    std::cerr << "bench_startup: sign-in failed: " << e.what() << "\n";
    return false;
  }
  Preferences::flush();
  return true;
}

}  // namespace

BENCHMARK(StartUpFirstWindow_baseline)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(StartUpFirstWindow_subject)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(ResidentMemory_baseline)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ResidentMemory_subject)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("KAVERON_BENCH_DESKTOP")) {
    // Again, on a private desktop session.
    std::string command = "'" KAVERON_BENCH_DESKTOP_SESSION "'";
    for (int i = 0; i < argc; ++i) {
      std::string a = i == 0 ? std::string(argv[0]) : std::string(argv[i]);
      command += " '";
      for (char c : a) command += c == '\'' ? std::string("'\\''") : std::string(1, c);
      command += "'";
    }
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
  }
  QCoreApplication app(argc, argv);
  if (!signInCashier()) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
