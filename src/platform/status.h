// What a step that can fail hands back, the one way the program tells success from failure:
// a Status is success or the reason of a failure, in words the runner is shown ("cannot open
// PACERY.RUN: Permission denied"); a Result<T> is a value or such a reason. A failure always
// has its reason, so a caller asks ok() and never looks at an empty message.
#pragma once

#include <cassert>
#include <concepts>
#include <optional>
#include <string>
#include <utility>

namespace pacery {

class [[nodiscard]] Status {
 public:
  Status() = default;  // success
  static Status Failure(std::string reason) {
    Status status;
    // A failure without words would read as success to the runner.
    status.reason_ = reason.empty() ? std::string("failed") : std::move(reason);
    return status;
  }

  bool ok() const { return !reason_; }
  // Why it failed; empty for success.
  const std::string& Reason() const {
    static const std::string kNone;
    return reason_ ? *reason_ : kNone;
  }
  friend bool operator==(const Status&, const Status&) = default;

 private:
  std::optional<std::string> reason_;
};

template <typename T>
class [[nodiscard]] Result {
 public:
  // A default result is a success holding a default value, as an empty list of what was found.
  Result() requires std::default_initializable<T> : value_(T{}) {}
  Result(T value) : value_(std::move(value)) {}  // NOLINT(google-explicit-constructor): a value is success
  Result(Status failure) : status_(std::move(failure)) { assert(!status_.ok()); }
  static Result Failure(std::string reason) { return Result(Status::Failure(std::move(reason))); }

  bool ok() const { return status_.ok(); }
  const std::string& Reason() const { return status_.Reason(); }
  const Status& status() const { return status_; }

  // The value, for a result that is ok(); a failure has none.
  T& value() {
    assert(ok());
    return *value_;
  }
  const T& value() const {
    assert(ok());
    return *value_;
  }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }

 private:
  std::optional<T> value_;
  Status status_;
};

}  // namespace pacery
