// Writing every byte to a descriptor: a pipe holds far less than is written, the reader
// drains it late, and signals break into the writer while the pipe is full.
#include "platform/descriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

namespace pacery {
namespace {

void Ignore(int) {}

TEST(DescriptorTest, EveryByteArrivesThroughInterruptedWrites) {
  // Without SA_RESTART a signal makes a blocked write(2) fail with EINTR.
  struct sigaction action {};
  struct sigaction saved {};
  action.sa_handler = Ignore;
  sigemptyset(&action.sa_mask);
  ASSERT_EQ(sigaction(SIGUSR1, &action, &saved), 0);

  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const int capacity = ::fcntl(ends[1], F_GETPIPE_SZ);
  ASSERT_GT(capacity, 0);
  std::string bytes;
  for (int i = 0; i < capacity * 8; ++i) bytes.push_back(static_cast<char>('a' + i % 26));

  bool wrote = false;
  std::atomic<bool> done = false;
  std::thread writer([&] {
    wrote = WriteEveryByte(ends[1], bytes);
    ::close(ends[1]);
    done = true;
  });
  std::string received;
  for (int round = 0; round < 6; ++round) {
    // Each round lets the pipe fill, so that the writer waits inside write(2) when signalled.
    int queued = 0;
    while (!done && ::ioctl(ends[0], FIONREAD, &queued) == 0 && queued < capacity) {
      std::this_thread::yield();
    }
    for (int i = 0; i < 3 && !done; ++i) {
      pthread_kill(writer.native_handle(), SIGUSR1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::string chunk(static_cast<std::size_t>(capacity), '\0');
    const ssize_t got = ::read(ends[0], chunk.data(), chunk.size());
    if (got <= 0) break;
    received.append(chunk.data(), static_cast<std::size_t>(got));
  }
  char chunk[4096];
  for (;;) {
    const ssize_t got = ::read(ends[0], chunk, sizeof chunk);
    if (got <= 0) break;
    received.append(chunk, static_cast<std::size_t>(got));
  }
  writer.join();
  ::close(ends[0]);
  sigaction(SIGUSR1, &saved, nullptr);

  EXPECT_TRUE(wrote);
  EXPECT_EQ(received, bytes);
}

TEST(DescriptorTest, AClosedReaderIsAFailure) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  const auto saved = std::signal(SIGPIPE, SIG_IGN);
  EXPECT_FALSE(WriteEveryByte(ends[1], "lost"));
  std::signal(SIGPIPE, saved);
  ::close(ends[1]);
  EXPECT_TRUE(WriteEveryByte(ends[1], ""));
}

}  // namespace
}  // namespace pacery
