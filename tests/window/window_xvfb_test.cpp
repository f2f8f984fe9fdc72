// The real `pacery --window` in an X server of its own (Xvfb): keys typed with xdotool, the
// window read back pixel by pixel and compared with the headless frontend's picture of the
// same screen at the same scale; and closing the window in the middle of an entry.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "display/display_pixels.h"
#include "display/window/window_layout.h"
#include "support/session.h"
#include "x_display.h"

extern char** environ;

namespace pacery::testing {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(40);
constexpr auto kPollInterval = std::chrono::milliseconds(100);
constexpr int kScale = kDefaultWindowScale;

const std::vector<TestRun> kLog = {
    {2026, 1, 10, 620, 3143, ""},     {2026, 2, 14, 1000, 4980, ""}, {2026, 3, 21, 310, 1320, "SPRING 5K"},
    {2026, 5, 2, 1311, 5637, "HALF"}, {2026, 7, 4, 800, 4100, ""},   {2026, 9, 30, 650, 3300, ""},
};

CalendarDate Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// Runs a program to its end; its exit status, or -1.
int RunProgram(std::vector<std::string> words, const std::vector<std::string>& environment = {}) {
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_words;
  for (char** e = environ; *e != nullptr; ++e) env_words.emplace_back(*e);
  env_words.insert(env_words.end(), environment.begin(), environment.end());
  std::vector<char*> envp;
  for (auto& word : env_words) envp.push_back(word.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A process started with extra environment words, in a directory of its own, which is the
// log's folder too; ended at the end.
class Child {
 public:
  Child(std::vector<std::string> words, const std::vector<std::string>& environment,
        const std::string& directory, const std::string& error_file = "/dev/null") {
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_words;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string_view word(*e);
      if (!word.starts_with("DISPLAY=") && !word.starts_with("LSAN_OPTIONS=")) env_words.emplace_back(word);
    }
    env_words.insert(env_words.end(), environment.begin(), environment.end());
    if (!directory.empty()) env_words.push_back("PACERY_DIR=" + directory);
    // The sanitizers' leak check passes over what the desktop's libraries keep to the end.
    env_words.emplace_back("LSAN_OPTIONS=suppressions=" PACERY_LEAK_SUPPRESSIONS);
    std::vector<char*> envp;
    for (auto& word : env_words) envp.push_back(word.data());
    envp.push_back(nullptr);
    // A child ends with the test, even one that is stopped for taking too long.
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(127);
      const int input = open("/dev/null", O_RDONLY);
      const int errors = open(error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (input < 0 || errors < 0 || dup2(input, STDIN_FILENO) < 0 || dup2(errors, STDERR_FILENO) < 0)
        _exit(127);
      execvpe(argv[0], argv.data(), envp.data());
      _exit(127);
    }
  }
  ~Child() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Started() const { return pid_ > 0; }
  // Seconds of processor time the process has used so far.
  double ProcessorSeconds() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command's name, which stands in parentheses: utime is the 12th.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long long user = 0;
    long long system = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i) {
      if (i == 12) user = std::stoll(field);
      if (i == 13) system = std::stoll(field);
    }
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  // The exit status once the process has ended within the patience, else none.
  std::optional<int> WaitForExit() {
    const auto give_up = Clock::now() + kPatience;
    while (!status_ && Clock::now() < give_up) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      std::this_thread::sleep_for(kPollInterval);
    }
    return status_;
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// An X server of the test's own, on a display number the server picks itself, so that tests
// running side by side never meet on one.
class XServer {
 public:
  XServer() {
    int ready[2];
    if (pipe(ready) != 0) return;
    server_ =
        std::make_unique<Child>(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(ready[1]),
                                                         "-screen", "0", "1600x1000x24", "-nolisten", "tcp"},
                                std::vector<std::string>{}, "");
    close(ready[1]);
    name_ = ":" + ReadLine(ready[0]);
    close(ready[0]);
    if (name_ != ":") display_ = XDisplay::Open(name_);
  }

  XDisplay* Connection() const { return display_.get(); }
  std::string Name() const { return name_; }

 private:
  // The display number the server writes once it is ready, or nothing after the patience.
  static std::string ReadLine(int fd) {
    std::string line;
    const auto give_up = Clock::now() + kPatience;
    while (Clock::now() < give_up) {
      pollfd input{fd, POLLIN, 0};
      if (poll(&input, 1, 100) <= 0) continue;
      char c = 0;
      if (read(fd, &c, 1) != 1 || c == '\n') break;
      line += c;
    }
    return line;
  }

  std::string name_;
  std::unique_ptr<Child> server_;
  std::unique_ptr<XDisplay> display_;
};

// Pacery's window, once it is mapped.
std::optional<unsigned long> FindPaceryWindow(XDisplay& display) {
  const auto give_up = Clock::now() + kPatience;
  while (Clock::now() < give_up) {
    if (auto window = display.MappedWindow("Pacery")) return window;
    std::this_thread::sleep_for(kPollInterval);
  }
  return std::nullopt;
}

// What the headless frontend shows after the keys, scaled as the window draws it, in both
// phases of the blink.
std::vector<std::vector<std::uint32_t>> ExpectedPictures(const std::string& keys) {
  Session session;
  WriteLogFiles(*session.dir, kLog);
  session.device.SetToday(Today());
  session.Run(keys);
  std::vector<std::vector<std::uint32_t>> pictures;
  const PictureSize size = ScaledSize(kScale, false);
  const WindowLayout layout = LayoutFor(size, false);
  for (const BlinkPhase phase : {BlinkPhase::kShown, BlinkPhase::kHidden}) {
    std::vector<std::uint32_t> words(static_cast<std::size_t>(size.width) *
                                     static_cast<std::size_t>(size.height));
    DrawScaled(DisplayPixels(session.surroundings.display, phase), layout, words.data(), size.width);
    pictures.push_back(std::move(words));
  }
  return pictures;
}

std::size_t DifferingPixels(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  if (a.size() != b.size()) return std::max(a.size(), b.size());
  std::size_t n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

class WindowInXServer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (RunProgram({"sh", "-c", "command -v Xvfb >/dev/null && command -v xdotool >/dev/null"}) != 0) {
      GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    server_ = std::make_unique<XServer>();
    ASSERT_NE(server_->Connection(), nullptr) << "no X server could be started";
    WriteLogFiles(dir_, kLog);
  }

  void StartPacery(std::vector<std::string> words = {}) {
    words.insert(words.begin(), {PACERY_BINARY, "--window"});
    pacery_ = std::make_unique<Child>(words, std::vector<std::string>{"DISPLAY=" + server_->Name()},
                                      dir_.Path(), messages_.Path() + "/stderr");
    ASSERT_TRUE(pacery_->Started());
    const auto window = FindPaceryWindow(*server_->Connection());
    ASSERT_TRUE(window.has_value()) << "the window did not appear";
    window_ = *window;
    server_->Connection()->Focus(window_);
  }

  void Type(const std::vector<std::string>& keys) {
    // However the X server fares, the typing is over within the patience.
    std::vector<std::string> words = {"timeout", "30", "xdotool", "key", "--delay", "60"};
    words.insert(words.end(), keys.begin(), keys.end());
    ASSERT_EQ(RunProgram(words, {"DISPLAY=" + server_->Name()}), 0);
  }

  // Waits until the window shows one of the pictures; fails with the closest difference.
  void ExpectWindowShows(const std::vector<std::vector<std::uint32_t>>& pictures) {
    const PictureSize size = ScaledSize(kScale, false);
    std::size_t closest = SIZE_MAX;
    const auto give_up = Clock::now() + kPatience;
    while (Clock::now() < give_up) {
      const auto shot = server_->Connection()->Pixels(window_, size.width, size.height);
      for (const auto& picture : pictures) closest = std::min(closest, DifferingPixels(shot, picture));
      if (closest == 0) return;
      std::this_thread::sleep_for(kPollInterval);
    }
    ADD_FAILURE() << "the window never showed the headless picture; closest was " << closest << " pixels off";
  }

  // Asks the window to close, as a window manager's close button does.
  void CloseWindow() { server_->Connection()->AskToClose(window_); }

  // What Pacery wrote to standard error, to show when a test fails.
  std::string Messages() const { return messages_.Read("stderr"); }

  TempDir dir_;
  TempDir messages_;
  std::unique_ptr<XServer> server_;
  std::unique_ptr<Child> pacery_;
  unsigned long window_ = 0;
};

TEST_F(WindowInXServer, MainScreenChartAndHelpArePixelForPixelTheHeadlessPicture) {
  StartPacery();
  ExpectWindowShows(ExpectedPictures(""));
  Type({"m"});
  ExpectWindowShows(ExpectedPictures("M"));
  Type({"Escape"});
  ExpectWindowShows(ExpectedPictures(""));
  Type({"F1"});
  ExpectWindowShows(ExpectedPictures("{F1}"));
  Type({"Escape", "Escape"});
  EXPECT_EQ(pacery_->WaitForExit(), 0) << Messages();
}

TEST_F(WindowInXServer, AnIdleWindowWaitsWithoutSpinning) {
  StartPacery();
  ExpectWindowShows(ExpectedPictures(""));
  // Three seconds of waiting for a key: a loop that polled would spend most of them busy.
  const double before = pacery_->ProcessorSeconds();
  std::this_thread::sleep_for(std::chrono::seconds(3));
  EXPECT_LT(pacery_->ProcessorSeconds() - before, 0.5);
}

TEST_F(WindowInXServer, ClosingTheWindowInTheMiddleOfAnEntryChangesNoFile) {
  const std::string runs_before = dir_.Read("PACERY.RUN");
  const std::string races_before = dir_.Read("RACES.RUN");
  StartPacery();
  ExpectWindowShows(ExpectedPictures(""));
  Type({"space", "Return", "Return", "5", "Return"});
  ExpectWindowShows(ExpectedPictures(" {Enter}{Enter}5{Enter}"));
  CloseWindow();
  EXPECT_EQ(pacery_->WaitForExit(), 0) << Messages();
  EXPECT_EQ(dir_.Read("PACERY.RUN"), runs_before);
  EXPECT_EQ(dir_.Read("RACES.RUN"), races_before);
  EXPECT_FALSE(dir_.Exists("PACERY.JNL"));
}

TEST(WindowWithoutDisplay, SaysSoInOneLineAndTouchesNoFile) {
  TempDir dir;
  TempDir messages;
  const std::string error_file = messages.Path() + "/stderr";
  Child pacery({PACERY_BINARY, "--window", "NEW"}, {}, dir.Path(), error_file);
  ASSERT_TRUE(pacery.Started());
  EXPECT_EQ(pacery.WaitForExit(), 1);
  const std::string message = messages.Read("stderr");
  EXPECT_NE(message.find("display"), std::string::npos) << message;
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  EXPECT_FALSE(dir.Exists("PACERY.RUN"));
  EXPECT_FALSE(dir.Exists("PACERY.BAK"));
}

}  // namespace
}  // namespace pacery::testing
