// The folder watch for headless tests: it tells what the test says changed, when the main
// screen asks between two waits, and keeps the folders it was asked to watch.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/folder_watch.h"

namespace pacery::testing {

class ScriptedFolderWatch : public FolderWatch {
 public:
  // Called at each ask, counted from 1: what changed, after the test did what it does then.
  using Script = std::function<FolderChanges(int ask)>;
  explicit ScriptedFolderWatch(Script script) : script_(std::move(script)) {}

  FolderChanges Changed() override { return script_(++asks); }
  double LookSeconds() const override { return kNotifiedLookSeconds; }

  std::vector<std::string> watched;
  int asks = 0;

 protected:
  void WatchFolders(const std::vector<std::string>& folders) override { watched = folders; }

 private:
  Script script_;
};

}  // namespace pacery::testing
