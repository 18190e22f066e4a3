#pragma once
// Progress: the stored record, the player's time zone, and the installation and daily gifts.
#include <string>

#include "storage/storage.h"
#include "util/clock.h"

namespace rb {

class ProgressService {
 public:
  ProgressService(Storage& storage, Clock clock) : storage_(storage), clock_(std::move(clock)) {}

  // The record as last sent, or the empty record of a new account.
  std::string Record(const UserRow& user);
  bool SaveRecord(const UserRow& user, const std::string& record, std::string* reason);
  bool SetTimezone(const UserRow& user, const std::string& hours, std::string* reason);
  // True the first time only.
  bool ReceiveInstallationGift(const UserRow& user);
  // True the first time on each calendar day of the player's time zone.
  bool ReceiveDailyGift(const UserRow& user);
  bool DailyGiftReceivedToday(const UserRow& user);

 private:
  std::string Today(const UserRow& user);
  Storage& storage_;
  Clock clock_;
};

}  // namespace rb
