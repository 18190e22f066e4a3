#pragma once
// Sends the one-time codes. Two kinds: a folder that receives one file per message (the default,
// and what tests read), and an SMTP relay reached through libcurl.
#include <memory>
#include <string>

namespace rb {

struct MailMessage {
  std::string to;
  std::string subject;
  std::string body;
};

class Mailer {
 public:
  virtual ~Mailer() = default;
  // False when the message could not be handed over; the reason goes to `error`.
  virtual bool Send(const MailMessage& message, std::string* error) = 0;
};

std::unique_ptr<Mailer> MakeFolderMailer(const std::string& folder, const std::string& from);

struct SmtpSettings {
  std::string url;           // smtp://relay.example:587 or smtps://...
  std::string from;          // the sender address
  std::string user;          // empty: no log-in at the relay
  std::string password;      // read from a file, never from the command line
};
std::unique_ptr<Mailer> MakeSmtpMailer(const SmtpSettings& settings);

// True for an address that is safe to put in a mail header: one "@", no spaces, no line breaks.
bool HeaderSafeAddress(const std::string& address);

}  // namespace rb
