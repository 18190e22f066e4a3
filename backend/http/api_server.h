#pragma once
// The HTTP face of the backend: the game's endpoints under a base path, on cpp-httplib.
#include <httplib.h>

#include <memory>
#include <string>

#include "accounts/account_service.h"
#include "progress/progress_service.h"
#include "scores/score_service.h"

namespace rb {

struct ServerSettings {
  std::string basePath = "/api/v1/";
  size_t maxBody = 256 * 1024;
  int requestSeconds = 10;
  int threads = 32;
  bool accessLog = true;
};

struct Services {
  AccountService& accounts;
  ProgressService& progress;
  ScoreService& scores;
  Storage& storage;
};

// Puts the routes, limits and access log on `server`.
void InstallRoutes(httplib::Server& server, Services services, const ServerSettings& settings);

}  // namespace rb
