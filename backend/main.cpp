// rowbreaker-server: accounts, progress, gifts and the daily leaderboard for Rowbreaker.
//   rowbreaker-server [--listen 127.0.0.1:8080] [--data-dir DIR] [--database URL] ...
// See --help, README.md and docs/backend_api.md.
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "accounts/account_service.h"
#include "http/api_server.h"
#include "mail/mailer.h"
#include "progress/progress_service.h"
#include "scores/score_service.h"
#include "storage/sql_connection.h"
#include "storage/storage.h"
#include "util/secrets.h"

namespace {

// The defaults quoted here are set elsewhere, in main and in the settings structs, so a changed
// default needs a change here too. For instance, 262144 is ServerSettings::maxBody, 256 * 1024.
const char* kHelp = R"(rowbreaker-server: the Rowbreaker backend (accounts, progress, gifts, daily leaderboard)

  --listen HOST:PORT        where to listen (default 127.0.0.1:8080; port 0 picks a free port)
  --base-path PATH          the API's path (default /api/v1/)
  --data-dir DIR            the server's folder: database, mail folder, secret key
                            (default $XDG_DATA_HOME/rowbreaker-server or ~/.local/share/rowbreaker-server)
  --database URL            sqlite:PATH (default: DIR/rowbreaker.db) or postgresql://...
  --db-connections N        connections kept open to the database (default 8)
  --tls-cert FILE --tls-key FILE   serve HTTPS with this certificate and key
  --mail-folder DIR         write each mail as a file here (default DIR/mail)
  --smtp-url URL            send mail through this relay instead (smtp://host:587, smtps://host:465)
  --smtp-from ADDRESS       sender address (default rowbreaker@localhost)
  --smtp-user NAME          log-in name at the relay
  --smtp-password-file FILE the relay password, read from a file
  --password-cost interactive|moderate|minimal   argon2id cost (default interactive;
                            minimal is for tests on small machines only)
  --threads N               request threads (default 32)
  --max-body BYTES          largest request body (default 262144)
  --request-timeout S       seconds to read or write one request (default 10)
  --code-lifetime S         seconds an activation or reset code works (default 1800)
  --token-lifetime S        seconds a log-in token works (default 2592000, 30 days)
  --quiet                   no access log
  --help                    this text
)";

// An empty variable counts as unset. Without either one, the folder is relative to the directory
// the server was started in.
std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/rowbreaker-server";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/rowbreaker-server";
  return "rowbreaker-server-data";
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "rowbreaker-server: %s\n", message.c_str());
  return 2;
}

// Trailing line breaks are dropped, since an editor usually leaves one at the end of a password or
// key file. Breaks inside the text stay, and an empty file is a success with an empty string.
bool ReadWholeFile(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  *out = text.str();
  while (!out->empty() && (out->back() == '\n' || out->back() == '\r')) out->pop_back();
  return true;
}

// The key that codes are hashed with: made once, kept owner-only in the data folder.
bool LoadOrMakeKey(const std::string& path, std::string* key) {
  // Only a key of exactly 64 characters is taken. A missing file or another length leads to a new
  // key, and codes hashed with the old one then no longer match.
  if (ReadWholeFile(path, key) && key->size() == 64) return true;
  *key = rb::NewToken();
  // The new key is written beside the target, synced and renamed over it, so a crash midway can't
  // leave a half-written key under the final name. O_TRUNC lets a left-over .part file be reused.
  const std::string partial = path + ".part";
  const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool ok = ::write(fd, key->data(), key->size()) == static_cast<ssize_t>(key->size()) && ::fsync(fd) == 0;
  ::close(fd);
  return ok && std::rename(partial.c_str(), path.c_str()) == 0;
}

}  // namespace

// Reads the options, prepares the folder, key and storage, builds the services, binds the socket
// and then blocks in the server until it stops. Storage is declared before the services that refer
// to it, so it is destroyed after them.
int main(int argc, char** argv) {
  std::string listen = "127.0.0.1:8080", dataDir, database, tlsCert, tlsKey, mailFolder, smtpPasswordFile,
              cost = "interactive";
  rb::SmtpSettings smtp;
  smtp.from = "rowbreaker@localhost";
  rb::ServerSettings settings;
  int connections = 8;
  rb::AccountSettings accountSettings;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the following argument as the option's value and moves i past it, so the loop doesn't
    // read it as an option. Returns false at the end of the command line.
    auto value = [&](std::string* into) {
      if (i + 1 >= argc) return false;
      *into = argv[++i];
      return true;
    };
    // Parses a whole decimal number and stores it in the target's own type only when it lies in
    // [low, high]. "12x" leaves end at the x and fails; a number too big for long becomes LONG_MAX
    // in strtol, which is above each high used here.
    auto number = [&](auto* into, long low, long high) {
      std::string text;
      if (!value(&text)) return false;
      char* end = nullptr;
      const long n = std::strtol(text.c_str(), &end, 10);
      if (text.empty() || *end || n < low || n > high) return false;
      *into = static_cast<std::remove_pointer_t<decltype(into)>>(n);
      return true;
    };
    // Stays true for options without a value. A bad value is reported once after the chain:
    // --threads 0 is below the low bound 1, so number returns false and the server exits.
    bool ok = true;
    if (arg == "--help" || arg == "-h") {
      std::fputs(kHelp, stdout);
      return 0;
    } else if (arg == "--listen") ok = value(&listen);
    else if (arg == "--base-path") ok = value(&settings.basePath);
    else if (arg == "--data-dir") ok = value(&dataDir) && !dataDir.empty();
    else if (arg == "--database") ok = value(&database) && !database.empty();
    else if (arg == "--db-connections") ok = number(&connections, 1, 256);
    else if (arg == "--tls-cert") ok = value(&tlsCert);
    else if (arg == "--tls-key") ok = value(&tlsKey);
    else if (arg == "--mail-folder") ok = value(&mailFolder) && !mailFolder.empty();
    else if (arg == "--smtp-url") ok = value(&smtp.url);
    else if (arg == "--smtp-from") ok = value(&smtp.from);
    else if (arg == "--smtp-user") ok = value(&smtp.user);
    else if (arg == "--smtp-password-file") ok = value(&smtpPasswordFile);
    else if (arg == "--password-cost") ok = value(&cost) && (cost == "interactive" || cost == "moderate" || cost == "minimal");
    else if (arg == "--threads") ok = number(&settings.threads, 1, 1024);
    else if (arg == "--max-body") ok = number(&settings.maxBody, 1024, 64L * 1024 * 1024);
    else if (arg == "--request-timeout") ok = number(&settings.requestSeconds, 1, 3600);
    else if (arg == "--code-lifetime") ok = number(&accountSettings.codeSeconds, 1, 7L * 86400);
    else if (arg == "--token-lifetime") ok = number(&accountSettings.tokenSeconds, 60, 365L * 86400);
    else if (arg == "--quiet") settings.accessLog = false;
    else return Fail("unknown option " + arg + " (see --help)");
    if (!ok) return Fail("bad or missing value for " + arg + " (see --help)");
  }
  if (settings.basePath.empty() || settings.basePath.front() != '/' || settings.basePath.back() != '/')
    return Fail("--base-path must start and end with /");
  // True when just one of the two was given; both empty means plain HTTP.
  if (tlsCert.empty() != tlsKey.empty()) return Fail("--tls-cert and --tls-key go together");
  // The last colon splits host and port, so a host may contain colons: ::1:8080 gives host ::1 and
  // port 8080.
  const size_t colon = listen.rfind(':');
  if (colon == std::string::npos || colon == 0) return Fail("--listen takes HOST:PORT");
  const std::string host = listen.substr(0, colon);
  char* end = nullptr;
  const long port = std::strtol(listen.c_str() + colon + 1, &end, 10);
  // The size check catches "host:", where strtol reads an empty string as 0 and a free port would
  // be picked unasked.
  if (*end || port < 0 || port > 65535 || colon + 1 == listen.size()) return Fail("--listen takes HOST:PORT");

  // Comes before LoadOrMakeKey, which may call rb::NewToken, and before the password hasher is
  // built.
  if (!rb::InitSecrets()) return Fail("libsodium could not start");
  if (dataDir.empty()) dataDir = DefaultDataDir();
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) return Fail("cannot create the data folder " + dataDir + ": " + ec.message());
  ::chmod(dataDir.c_str(), 0700);
  if (database.empty()) database = "sqlite:" + dataDir + "/rowbreaker.db";
  if (mailFolder.empty()) mailFolder = dataDir + "/mail";
  if (!smtpPasswordFile.empty() && !ReadWholeFile(smtpPasswordFile, &smtp.password))
    return Fail("cannot read --smtp-password-file " + smtpPasswordFile);
  std::string codeKey;
  if (!LoadOrMakeKey(dataDir + "/secret.key", &codeKey)) return Fail("cannot write the key file in " + dataDir);

  // Signals go to one thread that stops the server; block them everywhere else first.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  // Threads inherit the signal mask of the thread that starts them, so this must run before the
  // server and the two helper threads start. sigtimedwait also needs the signals blocked, or their
  // default action would end the process.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a connection the client has closed then fails with EPIPE instead of killing the
  // server.
  signal(SIGPIPE, SIG_IGN);

  std::unique_ptr<rb::Storage> storage;
  try {
    storage = rb::OpenStorage(database, connections);
  } catch (const rb::SqlError& e) {
    return Fail(e.what());
  }
  std::unique_ptr<rb::Mailer> mailer = smtp.url.empty() ? rb::MakeFolderMailer(mailFolder, smtp.from)
                                                         : rb::MakeSmtpMailer(smtp);
  const rb::PasswordCost passwordCost = cost == "minimal"   ? rb::PasswordCost::Minimal()
                                        : cost == "moderate" ? rb::PasswordCost::Moderate()
                                                             : rb::PasswordCost::Interactive();
  // hardware_concurrency may return 0 when the count is unknown, so at least 2 is used.
  const int hashers = static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
  rb::PasswordHasher hasher(passwordCost, hashers);
  rb::Clock clock = rb::SystemClock();
  rb::AccountService accounts(*storage, *mailer, hasher, codeKey, accountSettings, clock);
  rb::ProgressService progress(*storage, clock);
  rb::ScoreService scores(*storage, clock);

  std::unique_ptr<httplib::Server> server;
  if (!tlsCert.empty()) {
    auto tls = std::make_unique<httplib::SSLServer>(tlsCert.c_str(), tlsKey.c_str());
    if (!tls->is_valid()) return Fail("cannot use the TLS certificate or key");
    server = std::move(tls);
  } else {
    server = std::make_unique<httplib::Server>();
  }
  rb::InstallRoutes(*server, rb::Services{accounts, progress, scores, *storage}, settings);
  // cpp-httplib listens with a backlog of 5, so a burst of players connecting at once is turned
  // away; the listening socket is noted here and given a deep backlog once bound.
  int listenFd = -1;
  // Setting this callback replaces the library's own, so the default options are applied by hand
  // first. It runs while binding, which is when listenFd gets its value.
  server->set_socket_options([&listenFd](int sock) {
    httplib::default_socket_options(sock);
    listenFd = sock;
  });

  const int bound = port == 0 ? server->bind_to_any_port(host.c_str())
                              : (server->bind_to_port(host.c_str(), static_cast<int>(port)) ? static_cast<int>(port) : -1);
  if (bound <= 0) return Fail("cannot listen on " + listen);
  if (listenFd >= 0) ::listen(listenFd, SOMAXCONN);
  std::printf("rowbreaker-server listening on %s://%s:%d%s (database: %s)\n", tlsCert.empty() ? "http" : "https",
              host.c_str(), bound, settings.basePath.c_str(),
              database.rfind("sqlite:", 0) == 0 ? "sqlite" : "postgresql");
  // Stdout is fully buffered when it goes to a pipe or file; the flush lets a program that started
  // the server with port 0 read the chosen port at once.
  std::fflush(stdout);

  std::atomic<bool> done{false};
  std::mutex sweepMutex;
  std::condition_variable sweepWake;
  std::thread stopper([&] {
    const timespec tick{0, 200 * 1000 * 1000};
    while (!done) {
      // Gives up after 200 ms without a signal and returns -1, so the loop sees done when the
      // server ends by itself.
      const int signal = sigtimedwait(&stopSignals, nullptr, &tick);
      if (signal > 0) {
        std::fprintf(stderr, "rowbreaker-server: signal %d, stopping\n", signal);
        // A signal that comes before the server has started listening would be lost on a
        // server that is not running yet: wait until it runs (or has given up), then stop it.
        while (!done && !server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        server->stop();
        return;
      }
    }
  });
  std::thread sweeper([&] {
    // Expired tokens and codes are removed every ten minutes.
    std::unique_lock lock(sweepMutex);
    // Returns false after ten minutes without done, which runs a sweep, and true once done is set,
    // which ends the loop. The lock is held during the sweep, so shutdown waits for a sweep under
    // way.
    while (!sweepWake.wait_for(lock, std::chrono::minutes(10), [&] { return done.load(); })) {
      try {
        accounts.Sweep();
      } catch (const std::exception& e) {
        // A failed sweep is logged and tried again next time; an exception leaving the thread
        // would end the process.
        std::fprintf(stderr, "rowbreaker-server: sweep failed: %s\n", e.what());
      }
    }
  });
  server->listen_after_bind();
  {
    // Setting done under the mutex keeps the sweeper from checking it, missing the notify and
    // sleeping on for up to ten minutes.
    std::lock_guard lock(sweepMutex);
    done = true;
  }
  sweepWake.notify_all();
  // Both threads use locals of main by reference, so they must end before main returns.
  stopper.join();
  sweeper.join();
  std::fprintf(stderr, "rowbreaker-server: stopped\n");
  return 0;
}
