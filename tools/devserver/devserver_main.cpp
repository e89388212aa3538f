#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "dev_server.h"

// The stand-in back office with its demo data, for running the program
// against a local server: `kaveron-devserver [--port N]`, stopped by Ctrl+C.
namespace {

// Only the signal handler writes this and only main's polling loop reads it; volatile sig_atomic_t
// is the type a handler may write.
volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int) { stopRequested = 1; }

void usage(std::ostream& out) {
  out << "usage: kaveron-devserver [--port N] [--lose-answer METHOD PATH]...\n"
         "\n"
         "Serves the stand-in back office with its demo data on 127.0.0.1 until Ctrl+C.\n"
         "  --port N                    the port to listen on (default 8080; 0 picks a free one)\n"
         "  --lose-answer METHOD PATH   apply the first such request (PATH below the owner, e.g.\n"
         "                              /sales), then close its connection without an answer\n"
         "  -h, --help                  show this text\n"
         "\n"
         "Exit status: 0 when stopped, 1 when the port cannot be had (for example,\n"
         "another program listens on it), 2 for a bad argument.\n";
}

// Prints the offending argument and the usage text on stderr and gives main the exit status 2 to
// return.
int badArgument(const std::string& arg) {
  std::cerr << "kaveron-devserver: bad argument: " << arg << "\n";
  usage(std::cerr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int port = 8080;
  std::vector<std::pair<std::string, std::string>> lostAnswers;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      usage(std::cout);
      return 0;
    }
    // The next argument must be a whole number from 0 to 65535. strtol leaves `end` at the first
    // non-digit, so "80x" fails on *end, and an empty text fails on *text. A trailing --port with
    // nothing after it falls through to badArgument.
    if (arg == "--port" && i + 1 < argc) {
      const char* text = argv[++i];
      char* end = nullptr;
      const long value = std::strtol(text, &end, 10);
      if (*text == '\0' || *end != '\0' || value < 0 || value > 65535) return badArgument(arg + " " + text);
      port = static_cast<int>(value);
    } else if (arg == "--lose-answer" && i + 2 < argc && argv[i + 1][0] != '\0' && argv[i + 2][0] == '/') {
      // Reached only when both operands follow, the method is non-empty and the path starts with
      // '/'; any other shape falls through to badArgument.
      lostAnswers.emplace_back(argv[i + 1], argv[i + 2]);
      i += 2;
    } else {
      return badArgument(arg);
    }
  }

  // Serialises the access-log lines written to std::cout so that lines from different requests
  // never interleave.
  std::mutex logMutex;
  devserver::DevServer server;
  server.setAccessLog([&logMutex](const std::string& line) {
    std::lock_guard<std::mutex> lock(logMutex);
    std::cout << "[devserver] " << line << std::endl;
  });
  // Each pair is used once: the first matching request is applied and its connection closed
  // unanswered, and later ones are answered normally.
  for (const auto& [method, path] : lostAnswers) server.script(method, path, devserver::Fault::applyThenDrop(), 1);
  try {
    // start throws when binding fails, for example when the port is taken; that becomes exit
    // status 1.
    server.start(port);
  } catch (const std::exception& e) {
    std::cerr << "kaveron-devserver: " << e.what() << '\n';
    return 1;
  }

  namespace demo = devserver::demo;
  std::cout << "Kaveron stand-in back office on " << server.baseUrl() << "\n"
            << "Owner path: " << server.ownerBaseUrl(demo::kOwnerSlug) << "\n"
            << "Demo accounts (stand-in only, not real credentials):\n"
            << "  owner    " << demo::kOwnerEmail << " / " << demo::kOwnerPassword << "   (" << demo::kOwnerSlug
            << ", Super Admin)\n"
            << "  cashier  " << demo::kCashierEmail << " / " << demo::kCashierPassword << "   (" << demo::kOwnerSlug
            << ", Kasir)\n"
            << "  laundry  " << demo::kLaundryOwnerEmail << " / " << demo::kLaundryOwnerPassword << "   ("
            << demo::kLaundrySlug << ", Super Admin)\n"
            << "Press Ctrl+C to stop." << std::endl;

  // Both signals only set the flag. The loop below notices within 100 ms and stops the server from
  // the main thread rather than from inside the handler.
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server.stop();
  return 0;
}
