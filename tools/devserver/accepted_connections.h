#pragma once

namespace devserver {

// The HTTP server ends an idle keep-alive connection only after its
// keep-alive time-out (five seconds), and stopping waits for every
// connection's worker. A client in the same process (every test) still holds
// its connections when a server stops, so each stop would wait those five
// seconds. Shutting the server's side of those connections, after the server
// was told to stop, wakes the workers at once.
void shutDownAcceptedConnections(int port);

}  // namespace devserver
