#pragma once

#include <string>
#include <utility>

namespace platform {

// What kind of failure a status reports, for callers that answer kinds differently.
enum class ErrorKind {
  Failed,           // anything else, such as a file that cannot be written
  InvalidArgument,  // a value the operation cannot take
  UnreadableFile,   // a file that does not open or cannot be read whole
  Unsupported,      // content or a size this format cannot hold
};

// The outcome of an operation that can fail on outside input: success, or a kind
// and a reason that the caller can pass on.
class [[nodiscard]] Status {
 public:
  static Status Ok() { return Status(); }
  static Status Error(std::string message) { return Status(ErrorKind::Failed, std::move(message)); }
  static Status InvalidArgument(std::string message) {
    return Status(ErrorKind::InvalidArgument, std::move(message));
  }
  static Status UnreadableFile(std::string message) { return Status(ErrorKind::UnreadableFile, std::move(message)); }
  static Status Unsupported(std::string message) { return Status(ErrorKind::Unsupported, std::move(message)); }

  bool ok() const { return !failed_; }
  // Failed for a success.
  ErrorKind Kind() const { return kind_; }
  const std::string& Message() const { return message_; }

 private:
  Status() = default;
  Status(ErrorKind kind, std::string message) : failed_(true), kind_(kind), message_(std::move(message)) {}

  bool failed_ = false;
  ErrorKind kind_ = ErrorKind::Failed;
  std::string message_;
};

}  // namespace platform
