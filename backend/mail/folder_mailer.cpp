/*
 * Delivers mail by writing each message as one .eml file into a folder, and holds the address
 * check that both mailers run first. Send builds headers and body as one text, writes it to a
 * hidden partial file, flushes it to disk and renames it into place. Callers get the object only
 * as a Mailer, from MakeFolderMailer.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>

#include "mail/mailer.h"
#include "util/secrets.h"

namespace rb {

bool HeaderSafeAddress(const std::string& address) {
  if (address.empty() || address.size() > 254) return false;
  // Bytes below 0x21 cover space, CR and LF, which could begin a new header line; brackets, commas
  // and semicolons could add another recipient. The unsigned type keeps bytes from 0x80 up from
  // comparing as negative, so they pass.
  for (unsigned char c : address)
    if (c < 0x21 || c == 0x7f || c == '<' || c == '>' || c == ',' || c == ';') return false;
  return address.find('@') != std::string::npos;
}

namespace {

class FolderMailer final : public Mailer {
 public:
  FolderMailer(std::string folder, std::string from) : folder_(std::move(folder)), from_(std::move(from)) {
    std::filesystem::create_directories(folder_);
    ::chmod(folder_.c_str(), 0700);
  }

  bool Send(const MailMessage& message, std::string* error) override {
    if (!HeaderSafeAddress(message.to)) {
      if (error) *error = "address not usable in a mail header";
      return false;
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The counter separates two messages sent in the same microsecond; the token piece separates
    // processes that share the folder.
    const std::string name = std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(now).count()) +
                             "-" + std::to_string(++counter_) + "-" + NewToken().substr(0, 8) + ".eml";
    const std::string text = "From: " + from_ + "\r\nTo: " + message.to + "\r\nSubject: " + message.subject +
                             "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + message.body;
    // Written under a temporary name and renamed, so a reader never sees half a message.
    const std::string partial = folder_ + "/." + name + ".part";
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (error) *error = "cannot write to the mail folder";
      return false;
    }
    // A short write counts as a failure, and the data is synced before the rename makes it
    // visible.
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || std::rename(partial.c_str(), (folder_ + "/" + name).c_str()) != 0) {
      ::unlink(partial.c_str());
      if (error) *error = "cannot write to the mail folder";
      return false;
    }
    return true;
  }

 private:
  std::string folder_;
  std::string from_;
  std::atomic<unsigned> counter_{0};
};

}  // namespace

std::unique_ptr<Mailer> MakeFolderMailer(const std::string& folder, const std::string& from) {
  return std::make_unique<FolderMailer>(folder, from);
}

}  // namespace rb
