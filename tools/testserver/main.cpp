// palvex-testserver: serves a routes file on 127.0.0.1 for manual runs of the client.
//   palvex-testserver ROUTES.json [--port N]
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>

#include "tools/testserver/fixture_server.h"
#include "tools/testserver/routes_file.h"

int main(int argc, char** argv) {
  std::string routesPath;
  int port = 0;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--port" && i + 1 < argc) {
      std::optional<int> given = testserver::ParsePort(argv[++i]);
      if (!given) {
        std::fprintf(stderr, "palvex-testserver: --port takes a number from 0 to 65535, not '%s'\n", argv[i]);
        return 2;
      }
      port = *given;
    } else if (a == "--help" || a == "-h") {
      std::printf("usage: palvex-testserver ROUTES.json [--port N]\n");
      return 0;
    } else if (routesPath.empty() && a.rfind("--", 0) != 0) {
      routesPath = a;
    } else {
      std::fprintf(stderr, "palvex-testserver: unexpected argument '%s'\nusage: palvex-testserver ROUTES.json [--port N]\n", a.c_str());
      return 2;
    }
  }
  if (routesPath.empty()) {
    std::fprintf(stderr, "usage: palvex-testserver ROUTES.json [--port N]\n");
    return 2;
  }
  std::ifstream file(routesPath, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "palvex-testserver: cannot read %s\n", routesPath.c_str());
    return 1;
  }
  std::stringstream text;
  text << file.rdbuf();

  // SIGINT and SIGTERM are taken by sigwait below, on this thread only.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    testserver::RoutesFile routes = testserver::ParseRoutesFile(text.str());
    testserver::FixtureServer server(routes.prefix);
    testserver::ApplyRoutes(server, routes);
    std::mutex printMutex;
    server.SetObserver([&](const testserver::RecordedRequest& r, const testserver::Answer& a) {
      std::lock_guard lock(printMutex);
      std::cout << r.method << " " << r.target << " -> " << (a.drop ? std::string("dropped") : std::to_string(a.status))
                << (a.delaySeconds > 0 ? " after " + std::to_string(a.delaySeconds) + " s" : "") << std::endl;
    });
    server.Start(port);
    std::cout << "serving " << server.BaseUrl() << " (" << routes.routes.size() << " routes); stop with Ctrl-C" << std::endl;
    int sig = 0;
    sigwait(&stopSignals, &sig);
    server.Stop();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "palvex-testserver: %s\n", e.what());
    return 1;
  }
  return 0;
}
