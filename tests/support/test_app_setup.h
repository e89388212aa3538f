#pragma once

// Gives every test process its own throw-away preferences file, token store and Documents
// folder, so tests never touch the developer's real settings or error log.
namespace kaveron::test {
void prepareTestEnvironment();

// Runs the selected tests, then lets go what they left to the event loop: a
// client dropped as a fixture ends hands its network manager to the loop,
// and no loop runs after the last test, so the leak checker would report it.
int runAllTests();
}  // namespace kaveron::test
