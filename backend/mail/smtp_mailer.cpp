/*
 * Sends mail to an SMTP relay through libcurl. Each Send opens its own curl handle, builds headers
 * and body as one text, and blocks while curl pulls that text through ReadChunk. It succeeds when
 * curl finishes the transfer without an error; otherwise curl's own description goes to the
 * caller.
 */
#include <curl/curl.h>

#include <cstring>

#include "mail/mailer.h"

namespace rb {
namespace {

struct Upload {
  std::string text;
  size_t at = 0;
};

// Copies the next piece and moves the read position on, so at never passes the text's size. With
// 20000 bytes of text and room for 16384, the calls return 16384, then 3616, then 0, which tells
// curl the message is complete.
size_t ReadChunk(char* buffer, size_t size, size_t count, void* user) {
  auto* upload = static_cast<Upload*>(user);
  const size_t room = size * count;
  const size_t left = upload->text.size() - upload->at;
  const size_t n = left < room ? left : room;
  std::memcpy(buffer, upload->text.data() + upload->at, n);
  upload->at += n;
  return n;
}

class SmtpMailer final : public Mailer {
 public:
  explicit SmtpMailer(SmtpSettings settings) : settings_(std::move(settings)) {}

  bool Send(const MailMessage& message, std::string* error) override {
    if (!HeaderSafeAddress(message.to) || !HeaderSafeAddress(settings_.from)) {
      if (error) *error = "address not usable in a mail header";
      return false;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
      if (error) *error = "curl could not start";
      return false;
    }
    Upload upload{"From: " + settings_.from + "\r\nTo: " + message.to + "\r\nSubject: " + message.subject +
                  "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + message.body};
    curl_slist* recipients = curl_slist_append(nullptr, ("<" + message.to + ">").c_str());
    curl_easy_setopt(curl, CURLOPT_URL, settings_.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // TRY asks for TLS but goes on without it when the relay doesn't offer it; with a user name
    // set, ALL below makes the transfer fail instead.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    if (!settings_.user.empty()) {
      curl_easy_setopt(curl, CURLOPT_USERNAME, settings_.user.c_str());
      curl_easy_setopt(curl, CURLOPT_PASSWORD, settings_.password.c_str());
      // Credentials only over TLS.
      curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, ("<" + settings_.from + ">").c_str());
    // curl doesn't copy this list or the upload, so both must live until curl_easy_perform
    // returns; string options such as the URL are copied.
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadChunk);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
    // Keeps curl from using signals for timeouts, which don't suit a process with many threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    const CURLcode rc = curl_easy_perform(curl);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    if (rc != CURLE_OK) {
      if (error) *error = curl_easy_strerror(rc);
      return false;
    }
    return true;
  }

 private:
  SmtpSettings settings_;
};

}  // namespace

std::unique_ptr<Mailer> MakeSmtpMailer(const SmtpSettings& settings) {
  return std::make_unique<SmtpMailer>(settings);
}

}  // namespace rb
