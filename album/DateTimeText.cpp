/*
 * Formats the current local time as text in the environment's locale.
 */
#include "album/DateTimeText.h"

#include <locale.h>

#include <ctime>

std::string CurrentDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[128] = "";
  // A locale made for this call leaves the process's global locale untouched; if it cannot be
  // made, the current global locale formats.
  if (locale_t user = newlocale(LC_ALL_MASK, "", nullptr)) {
    strftime_l(text, sizeof text, "%x %X", &local, user);
    freelocale(user);
  } else {
    std::strftime(text, sizeof text, "%x %X", &local);
  }
  return text;
}
