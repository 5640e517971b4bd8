// palvex-testserver: serves a routes file on 127.0.0.1 for manual runs of the client.
//   palvex-testserver ROUTES.json [MORE.json ...] [--port N]
// Later files script the same method and target again in place of the earlier ones (a fixture
// player and a file of the few answers a run changes); the prefix is the first file's, the
// fallback the last one given.
#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tools/testserver/fixture_server.h"
#include "tools/testserver/routes_file.h"

int main(int argc, char** argv) {
  std::vector<std::string> routesPaths;
  int port = 0;
  const char* usage = "usage: palvex-testserver ROUTES.json [MORE.json ...] [--port N]\n";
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
      std::printf("%s", usage);
      return 0;
    } else if (a.rfind("--", 0) != 0) {
      routesPaths.push_back(a);
    } else {
      std::fprintf(stderr, "palvex-testserver: unexpected argument '%s'\n%s", a.c_str(), usage);
      return 2;
    }
  }
  if (routesPaths.empty()) {
    std::fprintf(stderr, "%s", usage);
    return 2;
  }
  std::vector<std::string> texts;
  for (const std::string& path : routesPaths) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "palvex-testserver: cannot read %s\n", path.c_str());
      return 1;
    }
    std::stringstream text;
    text << file.rdbuf();
    texts.push_back(text.str());
  }

  // SIGINT and SIGTERM are taken by sigwait on a thread of their own, which raises `stop`: a stop
  // during the load ends the load, a stop while serving ends the serving.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::atomic<bool> stop{false};
  std::mutex stopMutex;
  std::condition_variable stopped;
  std::thread([&stopSignals, &stop, &stopMutex, &stopped] {
    int sig = 0;
    sigwait(&stopSignals, &sig);
    {
      std::lock_guard lock(stopMutex);
      stop = true;
    }
    stopped.notify_all();
  }).detach();

  try {
    std::vector<testserver::RoutesFile> files;
    size_t routeCount = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
      try {
        files.push_back(testserver::ParseRoutesFile(texts[i], &stop));
      } catch (const testserver::RoutesLoadStopped&) {
        throw;
      } catch (const std::exception& e) {
        throw std::runtime_error(routesPaths[i] + ": " + e.what());
      }
      routeCount += files.back().routes.size();
    }
    testserver::FixtureServer server(files.front().prefix);
    for (const testserver::RoutesFile& routes : files) testserver::ApplyRoutes(server, routes);
    std::mutex printMutex;
    server.SetObserver([&](const testserver::RecordedRequest& r, const testserver::Answer& a) {
      std::lock_guard lock(printMutex);
      std::cout << r.method << " " << r.target << " -> " << (a.drop ? std::string("dropped") : std::to_string(a.status))
                << (a.delaySeconds > 0 ? " after " + std::to_string(a.delaySeconds) + " s" : "") << std::endl;
    });
    if (stop) throw testserver::RoutesLoadStopped();
    server.Start(port);
    std::cout << "serving " << server.BaseUrl() << " (" << routeCount << " routes); stop with Ctrl-C" << std::endl;
    std::unique_lock lock(stopMutex);
    stopped.wait(lock, [&] { return stop.load(); });
    lock.unlock();
    server.Stop();
  } catch (const testserver::RoutesLoadStopped&) {
    std::fprintf(stderr, "palvex-testserver: stopped while loading the routes\n");
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "palvex-testserver: %s\n", e.what());
    return 1;
  }
  return 0;
}
