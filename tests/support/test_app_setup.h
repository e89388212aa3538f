#pragma once

// Gives every test process its own throw-away preferences file, token store and Documents
// folder, so tests never touch the developer's real settings or error log.
namespace kaveron::test {
void prepareTestEnvironment();
}
