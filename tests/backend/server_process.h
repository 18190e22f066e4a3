#pragma once
// Runs the real rowbreaker-server as a child process on 127.0.0.1 with a free port, for the
// backend tests; each instance has a data folder (and, for PostgreSQL, a database) of its own.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace rbtest {

class ServerProcess {
 public:
  // `database` empty: SQLite in the data folder.
  ServerProcess(std::string dataDir, std::string database, std::vector<std::string> extra = {})
      : dataDir_(std::move(dataDir)), database_(std::move(database)), extra_(std::move(extra)) {}
  ~ServerProcess() { Stop(); }

  bool Start() {
    int out[2];
    if (::pipe(out) != 0) return false;
    std::vector<std::string> args = {ROWBREAKER_SERVER_BINARY, "--listen", "127.0.0.1:0", "--data-dir", dataDir_,
                                     "--password-cost", "minimal", "--quiet"};
    if (!database_.empty()) args.insert(args.end(), {"--database", database_});
    args.insert(args.end(), extra_.begin(), extra_.end());
    // The server goes with the test program, however that ends (an abort, a kill): a server
    // left behind would hold the test runner's output pipe open and hang the run.
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (::getppid() != parent) ::_exit(1);
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::close(out[1]);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    // The first line says where it listens.
    std::string line;
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    const size_t scheme = line.find("://");
    if (line.find("listening on") == std::string::npos || scheme == std::string::npos) return false;
    const size_t colon = line.find(':', scheme + 3);
    const size_t slash = line.find('/', colon);
    if (colon == std::string::npos) return false;
    port_ = std::atoi(line.substr(colon + 1, slash - colon - 1).c_str());
    return port_ > 0;
  }

  // SIGTERM, then the exit status (0 for a clean stop).
  int Stop(int signal = SIGTERM) {
    if (pid_ <= 0) return -1;
    ::kill(pid_, signal);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  int Port() const { return port_; }
  const std::string& DataDir() const { return dataDir_; }

 private:
  std::string dataDir_, database_;
  std::vector<std::string> extra_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace rbtest
