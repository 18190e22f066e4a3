// Load test of rowbreaker-server: N concurrent clients, each registered once, then in sessions of
// a log-in followed by 20 rounds of downloading and uploading the progress record and posting a
// score, for a fixed time. Speaks
// only to the address it is given (127.0.0.1 in bench/backend_load.sh). Prints requests per
// second, p50/p99 latency and errors; with --acked FILE it also writes every write the server
// acknowledged, for the kill test to check after a restart.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Stats {
  std::mutex mutex;
  std::vector<double> latencies;  // milliseconds
  long errors = 0;
  std::vector<std::string> firstErrors;
  std::ofstream acked;
};

std::string Record(int client, int round) {
  nlohmann::ordered_json r{{"tnt", round % 50},    {"laze", client % 50}, {"thunder", 3}, {"_100", 4},
                           {"bar", 5},             {"coin", round},       {"levelStatus", 1},
                           {"_100status", 2},      {"allUnlockedLevel", nlohmann::json::array()}};
  for (int i = 0; i <= round % 20; ++i) r["allUnlockedLevel"].push_back({{"id", i}, {"star", i % 4}});
  return r.dump();
}

}  // namespace

// After a kill and a restart: every acknowledged account logs in, its record is at least as new
// as the last one acknowledged (coins count the rounds) and today's best covers every
// acknowledged score.
int Verify(const std::string& host, int port, const std::string& ackedPath) {
  std::ifstream in(ackedPath);
  std::map<std::string, std::string> passwords;
  std::map<std::string, long> lastCoin, bestScore;
  std::string kind, name, rest;
  while (in >> kind >> name && std::getline(in, rest)) {
    rest.erase(0, rest.find_first_not_of(' '));
    if (kind == "account") passwords[name] = rest;
    else if (kind == "record") lastCoin[name] = std::max(lastCoin[name], nlohmann::json::parse(rest).value("coin", 0L));
    else if (kind == "score") bestScore[name] = std::max(bestScore[name], std::stol(rest));
  }
  httplib::Client http(host, port);
  long lost = 0, checked = 0;
  for (const auto& [user, password] : passwords) {
    auto login = http.Post("/api/v1/user/login", httplib::Params{{"login", user}, {"password", password}, {"game_id", "1"}});
    auto parsed = login && login->status == 200 ? nlohmann::json::parse(login->body, nullptr, false) : nlohmann::json();
    if (!parsed.is_object()) {
      // An account whose registration was cut off by the kill was never acknowledged with a
      // record or score; it is only lost if something acknowledged depends on it.
      if (lastCoin.count(user) || bestScore.count(user)) {
        ++lost;
        std::printf("lost account %s\n", user.c_str());
      }
      continue;
    }
    ++checked;
    const auto& u = parsed["data"]["user"];
    httplib::Headers auth{{"authorization", "Bearer " + u.value("token", "")}};
    if (lastCoin.count(user)) {
      auto got = http.Get("/api/v1/user/get-score?game_id=1", auth);
      auto record = got ? nlohmann::json::parse(got->body, nullptr, false) : nlohmann::json();
      if (!record.is_object() || record["data"].value("coin", -1L) < lastCoin[user]) {
        ++lost;
        std::printf("lost or damaged record of %s\n", user.c_str());
      }
    }
    if (bestScore.count(user) && std::stol(u["today_highest_score"].value("score", "0")) < bestScore[user]) {
      ++lost;
      std::printf("lost score of %s\n", user.c_str());
    }
  }
  std::printf("verified %ld accounts, %zu records, %zu score sets: %ld lost\n", checked, lastCoin.size(),
              bestScore.size(), lost);
  return lost == 0 && checked > 0 ? 0 : 1;
}

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "verify") return Verify(argv[2], std::atoi(argv[3]), argv[4]);
  if (argc < 5) {
    std::fprintf(stderr, "usage: backend_load HOST PORT CLIENTS SECONDS [--acked FILE] [--prefix NAME]\n"
                         "       backend_load verify HOST PORT ACKED_FILE\n");
    return 2;
  }
  const std::string host = argv[1];
  const int port = std::atoi(argv[2]);
  const int clients = std::atoi(argv[3]);
  const int seconds = std::atoi(argv[4]);
  std::string prefix = "load" + std::to_string(::time(nullptr) % 100000);
  Stats stats;
  for (int i = 5; i + 1 < argc; i += 2) {
    if (std::string(argv[i]) == "--acked") stats.acked.open(argv[i + 1], std::ios::app);
    if (std::string(argv[i]) == "--prefix") prefix = argv[i + 1];
  }
  const std::string base = "/api/v1/";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  std::atomic<long> requests{0};

  auto worker = [&](int id) {
    httplib::Client http(host, port);
    http.set_connection_timeout(10);
    http.set_read_timeout(120);
    http.set_keep_alive(true);
    http.set_tcp_nodelay(true);
    std::vector<double> mine;
    long errors = 0;
    auto timed = [&](auto call) {
      const auto start = std::chrono::steady_clock::now();
      auto res = call();
      mine.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      ++requests;
      if (!res || res->status != 200) {
        ++errors;
        std::lock_guard lock(stats.mutex);
        if (stats.firstErrors.size() < 5)
          stats.firstErrors.push_back(res ? std::to_string(res->status) + " " + res->body : httplib::to_string(res.error()));
        return std::string();
      }
      return res->body;
    };
    const std::string name = prefix + "u" + std::to_string(id);
    const std::string email = name + "@example.test";
    const std::string password = "secret-" + std::to_string(id);
    timed([&] {
      return http.Post((base + "user/register").c_str(),
                       httplib::Params{{"username", name}, {"email", email}, {"password", password}});
    });
    if (stats.acked.is_open()) {
      std::lock_guard lock(stats.mutex);
      stats.acked << "account " << name << " " << password << "\n";
    }
    // A player logs in once per session and then syncs and posts many times; here a session
    // lasts 20 rounds.
    std::string token;
    for (int round = 0; std::chrono::steady_clock::now() < deadline; ++round) {
      if (round % 20 == 0 || token.empty()) {
        const std::string login = timed([&] {
          return http.Post((base + "user/login").c_str(),
                           httplib::Params{{"login", name}, {"password", password}, {"game_id", "1"}});
        });
        auto parsed = nlohmann::json::parse(login, nullptr, false);
        token = parsed.is_object() && parsed.contains("data") ? parsed["data"]["user"].value("token", "") : "";
        if (token.empty()) {
          std::this_thread::sleep_for(std::chrono::milliseconds(200));  // no storm of retries
          continue;
        }
      }
      httplib::Headers auth{{"authorization", "Bearer " + token}};
      timed([&] { return http.Get((base + "user/get-score?game_id=1").c_str(), auth); });
      const std::string record = Record(id, round);
      if (!timed([&] {
            return http.Post((base + "user/update-score").c_str(), auth,
                             httplib::Params{{"game_id", "1"}, {"score", record}});
          }).empty() && stats.acked.is_open()) {
        std::lock_guard lock(stats.mutex);
        stats.acked << "record " << name << " " << record << "\n";
      }
      const std::string score = std::to_string(round);
      if (!timed([&] {
            return http.Post((base + "score").c_str(), auth,
                             httplib::Params{{"score", score}, {"game_id", "1"}, {"level", "3"}});
          }).empty() && stats.acked.is_open()) {
        std::lock_guard lock(stats.mutex);
        stats.acked << "score " << name << " " << score << "\n";
      }
    }
    std::lock_guard lock(stats.mutex);
    stats.latencies.insert(stats.latencies.end(), mine.begin(), mine.end());
    stats.errors += errors;
    if (stats.acked.is_open()) stats.acked.flush();
  };

  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (int i = 0; i < clients; ++i) threads.emplace_back(worker, i);
  for (auto& t : threads) t.join();
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::sort(stats.latencies.begin(), stats.latencies.end());
  auto pct = [&](double p) {
    return stats.latencies.empty() ? 0.0 : stats.latencies[static_cast<size_t>(p * (stats.latencies.size() - 1))];
  };
  std::printf("clients %d, %.1f s, requests %ld, %.0f requests/s, p50 %.2f ms, p99 %.2f ms, errors %ld\n", clients,
              elapsed, requests.load(), requests.load() / elapsed, pct(0.50), pct(0.99), stats.errors);
  for (const auto& e : stats.firstErrors) std::printf("  error: %.200s\n", e.c_str());
  return stats.errors == 0 ? 0 : 1;
}
