// pacery_save_loop DIRECTORY COUNT: Pacery on the headless frontend over the data files of
// DIRECTORY, entering and saving COUNT runs one after another, for a test to kill midway.
#include "reliability/save_loop.h"

#include <cstdlib>
#include <string>

#include "app/startup.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  pacery::HeadlessDevice device;
  pacery::DiskFileSystem files(argv[1]);
  pacery::Surroundings surroundings(device, files);
  pacery::Program program(surroundings);
  const int count = std::atoi(argv[2]);
  for (int i = 0; i < count; ++i) device.AddKeys(pacery::testing::LoopKeys(i));
  try {
    pacery::RunPacery(program);
  } catch (const pacery::KeyScriptEnded&) {
  }
  return 0;
}
