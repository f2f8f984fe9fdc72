#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite of one preset (default: "default").
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
preset=${1:-default}
bash "$root/scripts/build.sh" "$preset"
cd "$root"
ctest --preset "$preset"
