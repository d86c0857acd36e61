#!/usr/bin/env bash
# Installs what is missing, builds the game with its tests and runs every test.
#
#   ./test.sh                      build/ and all tests
#   VRX_SANITIZE=1 ./test.sh       build-asan/ with AddressSanitizer and UBSan, same tests
#   VRX_FUZZ_SECONDS=N ./test.sh   also builds the fuzz targets with clang into build-fuzz/
#                                  and runs each for N seconds on a copy of its seeds
# Extra arguments go to ctest (e.g. ./test.sh -R Random).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"

sanitize="${VRX_SANITIZE:-0}"
fuzz_seconds="${VRX_FUZZ_SECONDS:-}"
case "$sanitize" in
  0 | "") sanitize=0 ;;
  1) ;;
  *) echo "error: VRX_SANITIZE must be 0 or 1, not '$sanitize'" >&2; exit 2 ;;
esac
# A whole positive number only: libFuzzer reads 0 as "no limit", and the value ends up on a
# command line.
if [[ -n "$fuzz_seconds" && ! "$fuzz_seconds" =~ ^[1-9][0-9]{0,5}$ ]]; then
  echo "error: VRX_FUZZ_SECONDS must be a whole number of seconds from 1 to 999999, not '$fuzz_seconds'" >&2
  exit 2
fi

vrx_install_missing

# Tests open windows and audio through SDL's dummy drivers: no display or sound card needed.
export SDL_VIDEODRIVER=dummy
export SDL_AUDIODRIVER=dummy

if ((sanitize)); then
  build_dir=build-asan
  cmake_options=(-DVRX_SANITIZE=ON)
  # LeakSanitizer runs inside this sandbox (checked: a deliberate leak is reported), so leaks
  # fail the tests. Options already in the environment come after ours and win.
  export ASAN_OPTIONS="detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
else
  build_dir=build
  cmake_options=()
fi

echo "== building $build_dir"
vrx_configure "$build_dir" -DBUILD_TESTING=ON "${cmake_options[@]}"
vrx_build "$build_dir"

echo "== running the tests in $build_dir"
# --no-tests=error: a build that registered no test is a failure, not a pass. --timeout stops a
# hung message loop long before CI's limit.
ctest --test-dir "$VRX_ROOT/$build_dir" --output-on-failure --no-tests=error --timeout 300 \
  -j"$(vrx_jobs)" "$@"

if [[ -z "$fuzz_seconds" ]]; then
  exit 0
fi

# ---- fuzzing -----------------------------------------------------------------------------------
source "$VRX_ROOT/scripts/fuzz.sh"
echo "== building the fuzz targets in build-fuzz (clang) and writing their seeds"
vrx_fuzz_build

programs=()
mapfile -t programs < <(vrx_fuzz_programs)
if ((${#programs[@]} == 0)); then
  echo "no fuzz programs in build-fuzz/bin: nothing to fuzz"
  exit 0
fi

failed=()
passed=0
for prog in "${programs[@]}"; do
  name="$(basename "$prog")"
  echo "== fuzzing $name for $fuzz_seconds s"
  log="$VRX_FUZZ_DIR/$name.log"
  status=0
  vrx_fuzz_run "$prog" "$fuzz_seconds" "$log" || status=$?
  echo "$name: $(vrx_fuzz_stat "$log" number_of_executed_units) runs," \
    "$(vrx_fuzz_stat "$log" average_exec_per_sec) a second"
  if ((status == 0)); then
    passed=$((passed + 1))
  else
    tail -40 "$log" >&2
    echo "FAILED: $name (status $status); the failing input is in build-fuzz/artifacts/$name/" >&2
    ls -l "$VRX_FUZZ_DIR/artifacts/$name" >&2 || true
    failed+=("$name")
  fi
done

echo "fuzz: $passed passed, ${#failed[@]} failed"
if ((${#failed[@]} != 0)); then
  echo "failing fuzz programs: ${failed[*]}" >&2
  exit 1
fi
