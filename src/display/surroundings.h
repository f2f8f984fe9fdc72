// The program's surroundings, everything it reaches outside itself, in one place: the display
// it draws on, the keyboard, the files of the log's folder, the clock and the command line.
#pragma once

#include <string>
#include <vector>

#include "display/device.h"
#include "display/keyboard.h"
#include "platform/files.h"
#include "platform/folder_watch.h"

namespace pacery {

struct Surroundings {
  Surroundings(Device& device_in, FileSystem& files_in, std::string tail = {})
      : device(device_in), files(files_in), keyboard(device_in, display), command_tail(std::move(tail)) {}
  Surroundings(const Surroundings&) = delete;
  Surroundings& operator=(const Surroundings&) = delete;

  Console& console() { return display.console; }
  Graphics& graphics() { return display.graphics; }
  CalendarDate SystemDate() { return device.SystemDate(); }
  double SecondsClock() { return device.MonotonicSeconds(); }
  const std::string& CommandTail() const { return command_tail; }

  Display display;
  Device& device;
  FileSystem& files;
  Keyboard keyboard;
  std::string command_tail;
  // Where runs come in from by themselves: the runner's files outside the log, the watch on
  // their folders and the places drives are mounted. Without a watch nothing is looked at.
  FileSystem* outside = nullptr;
  FolderWatch* folder_watch = nullptr;
  std::vector<std::string> mount_places;
};

}  // namespace pacery
