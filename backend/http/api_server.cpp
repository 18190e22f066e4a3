/*
 * Connects the HTTP endpoints to the account, progress and score services. InstallRoutes sets the
 * server's limits and its fallback handlers, then registers the routes. A handler reads its
 * fields, calls one service and turns the outcome into an answer that Send writes out. Routes that
 * act for a player are wrapped in `authed`, which turns the bearer token into a UserRow before the
 * handler runs. Exceptions and errors without a body end up as JSON too, so the game can parse
 * them like other answers.
 */
#include "http/api_server.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "http/answers.h"
#include "progress/item_record.h"

namespace rb {
namespace {

using answers::Answer;

void Send(httplib::Response& res, const Answer& answer) {
  res.status = answer.status;
  res.set_content(answer.body, "application/json");
}

// A missing field and an empty one look the same to the handlers: both arrive as an empty string,
// which the services or the comparisons below then judge.
std::string Field(const httplib::Request& req, const char* name) {
  return req.has_param(name) ? req.get_param_value(name) : std::string();
}

// One line of JSON per request: when, who, what and how it went. No bodies, no headers, no
// query values (a request's fields may hold a password or a code).
void AccessLog(const httplib::Request& req, const httplib::Response& res) {
  // Shared by all calls, because requests are served, and so logged, on several threads.
  static std::mutex mutex;
  std::time_t now = std::time(nullptr);
  char when[32];
  std::tm tm{};
  // The _r form fills the local tm; plain gmtime would share one buffer between the threads.
  gmtime_r(&now, &tm);
  std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", &tm);
  nlohmann::json line{{"time", when},
                      {"remote", req.remote_addr},
                      {"method", req.method},
                      {"path", req.path},
                      {"status", res.status},
                      {"bytes", res.body.size()}};
  std::lock_guard lock(mutex);
  // The path comes from the client and may hold bytes that are not UTF-8. With the default handler
  // dump would throw on them; `replace` writes a substitute character instead.
  std::fprintf(stderr, "%s\n", line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
}

}  // namespace

// Call this before the server starts listening. The handlers outlive this call, so they capture
// `s` and the small helpers by value; a reference to a local here would dangle by the time a
// request arrives.
void InstallRoutes(httplib::Server& server, Services s, const ServerSettings& settings) {
  // Joined to the route names as it stands, so it must end in a slash: "/api/" gives
  // "/api/user/login".
  const std::string base = settings.basePath;
  server.set_payload_max_length(settings.maxBody);
  server.set_read_timeout(settings.requestSeconds, 0);
  server.set_write_timeout(settings.requestSeconds, 0);
  // An idle connection is kept for a moment only: a stopping server waits for them.
  server.set_keep_alive_timeout(2);
  server.set_tcp_nodelay(true);
  server.set_keep_alive_max_count(1000);
  const int threads = settings.threads;
  // httplib calls this when it starts listening and takes ownership of the pool. The thread count
  // was copied out above so that the lambda does not refer to `settings`.
  server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  if (settings.accessLog) server.set_logger(AccessLog);

  // Catches whatever a handler throws, a JSON error for instance. The cause goes to stderr, and
  // the client only sees a general 503.
  server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
    // Stays as it is when the thrown object is not a std::exception.
    std::string why = "unknown error";
    try {
      std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      why = e.what();
    } catch (...) {
    }
    std::fprintf(stderr, "request failed: %s\n", why.c_str());
    Send(res, answers::Failure(503, "The service is unavailable; try again later"));
  });
  server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    // httplib calls this for every status of 400 and up, including the 401, 409 and 422 answers
    // made below. Those already have a body, and without this test their messages would be
    // overwritten.
    if (!res.body.empty()) return;
    const char* message = res.status == 404 ? "No such endpoint"
                          : res.status == 413 ? "The request is too large"
                          : res.status == 405 ? "Method not allowed"
                                              : "The request could not be handled";
    Send(res, answers::Failure(res.status, message));
  });

  // Every handler that needs a player runs through this: a missing or lapsed token is a 401.
  auto authed = [s](auto handler) {
    // Wraps a handler that takes (user, req, res) into the two-argument form httplib expects. The
    // account is looked up anew for each request, so the handler gets its current row.
    return [s, handler](const httplib::Request& req, httplib::Response& res) {
      const std::string header = req.get_header_value("authorization");
      const std::string prefix = "Bearer ";
      std::optional<UserRow> user;
      // The prefix must match exactly, case included, and something must follow it: "Bearer "
      // alone leaves `user` empty and ends in the 401 below.
      if (header.size() > prefix.size() && header.compare(0, prefix.size(), prefix) == 0)
        user = s.accounts.Authenticate(header.substr(prefix.size()));
      if (!user) return Send(res, answers::Failure(401, "Unauthenticated"));
      handler(*user, req, res);
    };
  };
  // The text must be exactly "1"; a missing field or "01" fails.
  auto gameOk = [](const httplib::Request& req) { return Field(req, "game_id") == "1"; };

  auto health = [s](const httplib::Request&, httplib::Response& res) {
    if (s.storage.Healthy()) Send(res, answers::Ok("healthy"));
    else Send(res, answers::Failure(503, "The database cannot be reached"));
  };
  // Served both at a fixed path and under the base path, whatever the base is set to.
  server.Get("/health", health);
  server.Get(base + "health", health);

  // Needs no token, since the account does not exist yet. A taken name or address is answered with
  // status 200, bad input with 422 and a failed hash with 503.
  server.Post(base + "user/register", [s](const httplib::Request& req, httplib::Response& res) {
    auto out = s.accounts.Register(Field(req, "username"), Field(req, "email"), Field(req, "password"));
    switch (out.result) {
      case RegisterResult::Created: return Send(res, answers::Registered(out.user));
      // The game reads these two from the text of a successful answer.
      case RegisterResult::UsernameTaken: return Send(res, answers::Refusal("error", answers::kUsernameTaken));
      case RegisterResult::EmailTaken: return Send(res, answers::Refusal("error", answers::kEmailTaken));
      case RegisterResult::Invalid: return Send(res, answers::Failure(422, out.reason));
      case RegisterResult::Unavailable: return Send(res, answers::Failure(503, "The server is busy; try again"));
    }
  });

  server.Post(base + "user/login", [s, gameOk](const httplib::Request& req, httplib::Response& res) {
    // Status 200 with the word "Invalid" in the body, unlike the other routes, which answer a
    // wrong game_id with 422.
    if (!gameOk(req)) return Send(res, answers::Refusal("Invalid", "Invalid game_id"));
    auto out = s.accounts.Login(Field(req, "login"), Field(req, "password"), req.remote_addr);
    switch (out.result) {
      case LoginResult::Blank:
        return Send(res, answers::Refusal("blank", "The login and password cannot be blank"));
      case LoginResult::WrongCredentials:
        return Send(res, answers::Failure(401, "Wrong user name, e-mail or password"));
      case LoginResult::Throttled:
        // The header carries the throttle's wait in seconds: a wait of 800 is sent as "800".
        res.set_header("Retry-After", std::to_string(out.retryAfter));
        return Send(res, answers::Failure(429, "Too many failed log-ins; try again later"));
      case LoginResult::LoggedIn: break;
    }
    // Only a successful log-in gets this far. The account part comes from Login; today's best
    // score, the date and the gift state are fetched from the other services for the same user.
    answers::LoginRecord record;
    record.user = out.user;
    record.token = out.token;
    record.todayBest = s.scores.TodayBest(out.user);
    record.today = s.scores.Today(out.user);
    record.dailyGiftToday = s.progress.DailyGiftReceivedToday(out.user);
    Send(res, answers::Login(record));
  });

  // Works for accounts that are not active yet, because Login hands them a token as well.
  server.Post(base + "user/activate", authed([s](const UserRow& user, const httplib::Request& req,
                                                 httplib::Response& res) {
    switch (s.accounts.Activate(user, Field(req, "code"))) {
      case CodeResult::Done: return Send(res, answers::Ok("Your account is active"));
      case CodeResult::AlreadyActive: return Send(res, answers::Ok("Your account is already active"));
      case CodeResult::Blank: return Send(res, answers::Refusal("blank", "The code cannot be blank"));
      // Status 200 again, so that the game reads the text; "Invalidate" contains the word
      // "Invalid" it searches for.
      case CodeResult::Wrong: return Send(res, answers::Refusal("Invalidate", "Invalidate code"));
    }
  }));

  server.Post(base + "user/forgot", [s](const httplib::Request& req, httplib::Response& res) {
    std::string reason;
    // Only an address that fails validation gives a 422. An unknown one, or one mailed a moment
    // ago, gets the same answer as a code really sent.
    if (!s.accounts.RequestReset(Field(req, "email"), &reason)) return Send(res, answers::Failure(422, reason));
    Send(res, answers::Ok("If an account uses this address, a code has been sent to it"));
  });

  server.Post(base + "user/reset-password", [s](const httplib::Request& req, httplib::Response& res) {
    std::string reason;
    switch (s.accounts.ResetPassword(Field(req, "email"), Field(req, "code"), Field(req, "password"),
                                     Field(req, "password_confirmation"), &reason)) {
      case ResetResult::Done: return Send(res, answers::Ok("Your password has been changed"));
      // One message covers a wrong code, a lapsed one and an unknown address, so the answer does
      // not tell them apart.
      case ResetResult::WrongCode: return Send(res, answers::Failure(422, "The code is wrong or has expired"));
      case ResetResult::Invalid: return Send(res, answers::Failure(422, reason));
    }
  });

  server.Post(base + "user/set-timezone", authed([s](const UserRow& user, const httplib::Request& req,
                                                     httplib::Response& res) {
    std::string reason;
    if (!s.progress.SetTimezone(user, Field(req, "timezone"), &reason)) return Send(res, answers::Failure(422, reason));
    Send(res, answers::Ok("Time zone saved"));
  }));

  server.Get(base + "user/get-score", authed([s, gameOk](const UserRow& user, const httplib::Request& req,
                                                         httplib::Response& res) {
    if (!gameOk(req)) return Send(res, answers::Failure(422, "Unknown game_id"));
    // The stored text is passed on unparsed as the "data" value.
    Send(res, answers::ItemRecord(s.progress.Record(user)));
  }));

  // Here "score" holds the player's progress record for SaveRecord; the "score" route further down
  // uses a field of the same name for a result on the leaderboard.
  server.Post(base + "user/update-score", authed([s, gameOk](const UserRow& user, const httplib::Request& req,
                                                             httplib::Response& res) {
    if (!gameOk(req)) return Send(res, answers::Failure(422, "Unknown game_id"));
    std::string reason;
    if (!s.progress.SaveRecord(user, Field(req, "score"), &reason)) return Send(res, answers::Failure(422, reason));
    Send(res, answers::Ok("Progress saved"));
  }));

  server.Post(base + "user/receive-installation-gift", authed([s](const UserRow& user, const httplib::Request& req,
                                                                  httplib::Response& res) {
    if (Field(req, "installation_gift") != "1") return Send(res, answers::Failure(422, "installation_gift must be 1"));
    // False means the gift was taken before, so repeating the request gives a 409 and no second
    // success.
    if (!s.progress.ReceiveInstallationGift(user))
      return Send(res, answers::Failure(409, "The installation gift was already received"));
    Send(res, answers::Ok("Installation gift received"));
  }));

  server.Post(base + "user/receive-daily-gift", authed([s](const UserRow& user, const httplib::Request& req,
                                                           httplib::Response& res) {
    if (Field(req, "daily_gift") != "1") return Send(res, answers::Failure(422, "daily_gift must be 1"));
    // As with the installation gift, a repeat on the same day is a 409; the service decides what
    // counts as today for this user.
    if (!s.progress.ReceiveDailyGift(user))
      return Send(res, answers::Failure(409, "Today's gift was already received"));
    Send(res, answers::Ok("Daily gift received"));
  }));

  server.Post(base + "score", authed([s, gameOk](const UserRow& user, const httplib::Request& req,
                                                 httplib::Response& res) {
    if (!gameOk(req)) return Send(res, answers::Failure(422, "Unknown game_id"));
    std::string reason;
    // Score and level are handed over as text; when Post refuses them, its reason becomes the 422
    // message.
    if (!s.scores.Post(user, Field(req, "score"), Field(req, "level"), &reason))
      return Send(res, answers::Failure(422, reason));
    Send(res, answers::Ok("Score saved"));
  }));

  // Open to callers without a token. With no player to take a time zone from, the request must
  // name both the date and the zone.
  server.Get(base + "score/view", [s, gameOk](const httplib::Request& req, httplib::Response& res) {
    if (!gameOk(req)) return Send(res, answers::Failure(422, "Unknown game_id"));
    std::string reason;
    auto rows = s.scores.Day(Field(req, "date"), Field(req, "timezone"), &reason);
    // No value means the request was refused, with the cause in `reason`. A day without scores is
    // a valid empty list and is answered with 200.
    if (!rows) return Send(res, answers::Failure(422, reason));
    Send(res, answers::Leaderboard(*rows));
  });
}

}  // namespace rb
