// Holds a classic read lock on the byte of a log's lock file that every change takes
// exclusively, as any program that can read the file may, until it is killed: says "held"
// on standard output once it has the lock. Usage: hold_byte PACERY.LCK
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  constexpr off_t kHoldByte = 33;  // the byte of PACERY.LCK a change holds
  if (argc != 2) return 2;
  const int fd = ::open(argv[1], O_RDONLY);
  struct flock lock {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = kHoldByte;
  lock.l_len = 1;
  if (fd < 0 || ::fcntl(fd, F_SETLK, &lock) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  std::puts("held");
  std::fflush(stdout);
  for (;;) ::pause();
}
