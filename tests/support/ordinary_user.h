// Parts of tests that need the rights of an ordinary user: root may write to write-protected
// files and into read-only directories, so as root such a part runs in a child process as
// user 65534 (nobody), which is given the test's directory first.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "support/session.h"

namespace pacery::testing {

inline constexpr uid_t kNobody = 65534;

enum class OrdinaryUser { Ran, Impossible };

namespace ordinary_user_detail {

// The child's exit status when it could not become the ordinary user.
inline constexpr int kCannotDrop = 77;

// Gives `dir` and everything in it to the ordinary user, keeping each mode.
inline bool GiveToNobody(const std::string& dir, std::string& why) {
  std::error_code error;
  if (::chown(dir.c_str(), kNobody, kNobody) != 0) {
    why = "cannot give " + dir + " to user 65534";
    return false;
  }
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, error)) {
    if (::lchown(entry.path().c_str(), kNobody, kNobody) != 0) {
      why = "cannot give " + entry.path().string() + " to user 65534";
      return false;
    }
  }
  if (error) why = "cannot list " + dir + ": " + error.message();
  return !error;
}

}  // namespace ordinary_user_detail

// Runs `part`: in this process when it is not root's, else in a child process as user
// 65534 with `dir` given to that user. Failures of the part fail the test; Impossible (with
// `why`) when root cannot become that user, so that the test can skip saying why.
inline OrdinaryUser AsOrdinaryUser(const TempDir& dir, std::string& why, const std::function<void()>& part) {
  if (::geteuid() != 0) {
    part();
    return OrdinaryUser::Ran;
  }
  if (!ordinary_user_detail::GiveToNobody(dir.Path(), why)) return OrdinaryUser::Impossible;
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) {
    why = "cannot start a process for user 65534";
    return OrdinaryUser::Impossible;
  }
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
      ::_exit(ordinary_user_detail::kCannotDrop);
    }
    part();
    std::fflush(nullptr);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == ordinary_user_detail::kCannotDrop) {
    why = "root cannot become user 65534 here";
    return OrdinaryUser::Impossible;
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the part run as user 65534 failed (status " << status << ")";
  return OrdinaryUser::Ran;
}

}  // namespace pacery::testing
