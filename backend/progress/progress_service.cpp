/*
 * Keeps a player's record, time zone and gifts by checking input and passing it to storage. Both
 * daily gift methods key on the date from Today, so the claim and the query agree on when a day
 * begins. An invalid record or time zone is refused before storage is touched.
 */
#include "progress/progress_service.h"

#include "progress/item_record.h"
#include "util/civil_time.h"

namespace rb {

std::string ProgressService::Record(const UserRow& user) {
  return storage_.Progress(user.id).value_or(EmptyItemRecord());
}

bool ProgressService::SaveRecord(const UserRow& user, const std::string& record, std::string* reason) {
  if (!ValidItemRecord(record, reason)) return false;
  storage_.SaveProgress(user.id, record, clock_());
  return true;
}

bool ProgressService::SetTimezone(const UserRow& user, const std::string& hours, std::string* reason) {
  auto minutes = ParseOffsetHours(hours);
  if (!minutes) {
    *reason = "The timezone must be a number of hours from -12 to 14";
    return false;
  }
  storage_.SetTimezone(user.id, *minutes);
  return true;
}

bool ProgressService::ReceiveInstallationGift(const UserRow& user) { return storage_.TakeInstallationGift(user.id); }

// The day follows the offset held in user, so a UserRow read before SetTimezone still gives the
// day of the old zone.
std::string ProgressService::Today(const UserRow& user) { return FormatDate(LocalDate(clock_(), user.tzMinutes)); }

bool ProgressService::ReceiveDailyGift(const UserRow& user) {
  return storage_.TakeDailyGift(user.id, Today(user), clock_());
}

bool ProgressService::DailyGiftReceivedToday(const UserRow& user) { return storage_.HasDailyGift(user.id, Today(user)); }

}  // namespace rb
