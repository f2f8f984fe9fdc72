#!/usr/bin/env bash
# Installs what is missing, then configures and builds one preset (default: "default").
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
preset=${1:-default}
bash "$root/scripts/setup.sh"
# Presets are read from the working directory, so build from the source tree; the caller's
# directory (where Pacery may keep the log) is untouched, as this runs in its own shell.
cd "$root"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
