#!/usr/bin/env bash
# Installs what is missing, builds the game, writes a fresh sample data set into sample/ and
# starts the game there. The exit status is the game's.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"

if (($# != 0)); then
  echo "usage: ./run.sh   (the game takes no arguments)" >&2
  exit 2
fi

vrx_install_missing
vrx_configure build
vrx_build build vrx vrx_sampledata
vrx_write_sample "$VRX_ROOT/sample"

cd "$VRX_ROOT/sample"
exec "$VRX_ROOT/build/bin/vrx"
