#pragma once

#include <stdexcept>
#include <string>

namespace tk {

// Every failure the toolkit raises derives from Exception; the dispatch point shows any
// std::exception in the error report, so handlers may throw these or anything else.
// Message() is the whole text, even where it holds a NUL that would end what().
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message), message_(message) {}
  const std::string& Message() const { return message_; }

 private:
  std::string message_;
};

// Text that does not read as the expected number.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// The windowing system refused a resource, such as a timer.
class EOutOfResources : public Exception {
 public:
  using Exception::Exception;
};

// A stored layout that is missing, malformed or does not fit its form.
class ELayoutError : public Exception {
 public:
  using Exception::Exception;
};

// Thrown by a backend that cannot end the process for real (the headless one) so that the
// rest of the handler that asked to end it never runs. The dispatch point lets it pass.
struct ProcessExit {
  int status;
};

}  // namespace tk
