# shellcheck shell=bash
# Shared by run.sh, test.sh and bench/idle_cpu.sh (sourced, not run): the packages the build
# needs, their installation, and configuring and building a build folder.
# Callers set -euo pipefail themselves.

VRX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)"

# Everything a fresh Debian 12 machine needs to build, test, fuzz and run the game.
VRX_PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libpng-dev zlib1g-dev libjpeg62-turbo-dev libfreetype-dev libfontconfig-dev
  # The settings files (INI) and the draw library's question to the X server (full screen).
  libinih-dev libx11-dev
  fonts-ipafont-gothic fonts-ipafont-mincho
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format
  # The window test reads the game's real window back from a virtual X server.
  xvfb xauth
)

# Parallel jobs for builds and tests; VRX_JOBS overrides the number of cores (several builds
# sharing one machine).
vrx_jobs() {
  if [[ "${VRX_JOBS:-}" =~ ^[1-9][0-9]{0,2}$ ]]; then
    echo "$VRX_JOBS"
  else
    nproc 2>/dev/null || echo 2
  fi
}

# Prints the packages of VRX_PACKAGES that dpkg does not list as installed, one a line.
vrx_missing_packages() {
  local pkg status
  for pkg in "${VRX_PACKAGES[@]}"; do
    status="$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)"
    if [[ "$status" != installed ]]; then
      printf '%s\n' "$pkg"
    fi
  done
}

# Installs the missing packages when we are root; otherwise prints the command to run and fails.
vrx_install_missing() {
  if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "error: dpkg-query not found; these commands expect Debian 12 (bookworm)." >&2
    return 1
  fi
  local missing=()
  mapfile -t missing < <(vrx_missing_packages)
  if ((${#missing[@]} == 0)); then
    return 0
  fi
  echo "Missing packages: ${missing[*]}" >&2
  if ((EUID != 0)); then
    echo "Install them with:" >&2
    echo "sudo apt-get install -y ${missing[*]}" >&2
    echo "(run 'sudo apt-get update' first if apt cannot find them), then run this command again." >&2
    return 1
  fi
  # No questions and no standard input: this also runs unattended in CI.
  export DEBIAN_FRONTEND=noninteractive
  apt-get update </dev/null
  apt-get install -y "${missing[@]}" </dev/null
  mapfile -t missing < <(vrx_missing_packages)
  if ((${#missing[@]} != 0)); then
    echo "error: still missing after apt-get install: ${missing[*]}" >&2
    return 1
  fi
}

# vrx_configure DIR [cmake options...]: configures the build folder DIR (relative to the repo
# root) as an optimised build with debug information.
vrx_configure() {
  local dir="$1"
  shift
  cmake -S "$VRX_ROOT" -B "$VRX_ROOT/$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
}

# vrx_build DIR [target...]: builds the given targets of DIR, or all of them when none is given.
vrx_build() {
  local dir="$1"
  shift
  local targets=()
  if (($# > 0)); then
    targets=(--target "$@")
  fi
  cmake --build "$VRX_ROOT/$dir" -j"$(vrx_jobs)" "${targets[@]}"
}

# vrx_write_sample FOLDER: writes a fresh sample data set into FOLDER (absolute). It is written
# into a temporary folder first and moved into place only when complete, so a failed write never
# leaves a partial set behind; the old set is removed only then.
vrx_write_sample() {
  local dest="$1" tmp
  mkdir -p "$VRX_ROOT/build"
  # Inside build/ so that the final move stays on one file system and a crash leaves nothing
  # outside the ignored build folder.
  tmp="$(mktemp -d "$VRX_ROOT/build/.sample.XXXXXX")"
  if ! "$VRX_ROOT/build/bin/vrx_sampledata" "$tmp/sample"; then
    rm -rf -- "$tmp"
    echo "error: vrx_sampledata failed; $dest is left as it was." >&2
    return 1
  fi
  rm -rf -- "$dest"
  mv -- "$tmp/sample" "$dest"
  rmdir -- "$tmp"
}
