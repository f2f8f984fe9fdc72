#!/usr/bin/env bash
# Sets up, builds and starts Pacery on the log of its folder rules; arguments go to Pacery ("NEW").
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/build.sh" default >&2
exec "$root/build/default/src/pacery" "$@"
