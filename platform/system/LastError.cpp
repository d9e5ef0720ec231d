/*
 * Keeps one error message per thread, so each thread sees only its own last failure.
 */
#include "platform/system/LastError.h"

namespace platform {
namespace {

thread_local std::string g_lastError;

}  // namespace

void SetLastErrorMessage(std::string message) { g_lastError = std::move(message); }

const std::string& LastErrorMessage() { return g_lastError; }

}  // namespace platform
