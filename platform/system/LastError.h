#pragma once

#include <string>

namespace platform {

// The message of the last failure of a platform call on this thread, as the
// system's error text would be shown to a user.
void SetLastErrorMessage(std::string message);
const std::string& LastErrorMessage();

}  // namespace platform
