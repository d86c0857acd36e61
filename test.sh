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
fuzz_dir="$VRX_ROOT/build-fuzz"
echo "== building the fuzz targets in build-fuzz (clang)"
if ! command -v clang >/dev/null 2>&1 || ! command -v clang++ >/dev/null 2>&1; then
  echo "error: clang and clang++ are needed for the fuzz targets" >&2
  exit 1
fi
vrx_configure build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVRX_FUZZ=ON -DBUILD_TESTING=OFF -DVRX_BENCH=OFF
vrx_build build-fuzz

echo "== writing the fuzz seeds into build-fuzz/seeds"
rm -rf -- "$fuzz_dir/seeds"
"$fuzz_dir/bin/vrx_fuzzseeds" "$fuzz_dir/seeds"

programs=()
for prog in "$fuzz_dir"/bin/*_fuzz; do
  [[ -f "$prog" && -x "$prog" ]] || continue
  name="$(basename "$prog")"
  # A program whose source is gone is a leftover of an earlier build: fuzzing it tests nothing.
  if [[ ! -f "$VRX_ROOT/tests/fuzz/$name.cpp" ]]; then
    echo "skipping $name: tests/fuzz/$name.cpp no longer exists (stale program)"
    continue
  fi
  programs+=("$prog")
done
if ((${#programs[@]} == 0)); then
  echo "no fuzz programs in build-fuzz/bin: nothing to fuzz"
  exit 0
fi

failed=()
passed=0
for prog in "${programs[@]}"; do
  name="$(basename "$prog")"
  corpus="$fuzz_dir/corpus/$name"
  artifacts="$fuzz_dir/artifacts/$name"
  # libFuzzer adds the inputs it finds to its corpus folder: work on a copy of the seeds.
  rm -rf -- "$corpus" "$artifacts"
  mkdir -p "$corpus" "$artifacts"
  if [[ -d "$fuzz_dir/seeds/$name" ]]; then
    cp -R -- "$fuzz_dir/seeds/$name/." "$corpus/"
  else
    echo "note: no seeds for $name (build-fuzz/seeds/$name); starting from an empty corpus"
  fi
  echo "== fuzzing $name for $fuzz_seconds s"
  status=0
  (cd "$fuzz_dir" && "$prog" -max_total_time="$fuzz_seconds" -timeout=60 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" </dev/null) || status=$?
  if ((status == 0)); then
    passed=$((passed + 1))
  else
    echo "FAILED: $name (status $status); the failing input is in build-fuzz/artifacts/$name/" >&2
    ls -l "$artifacts" >&2 || true
    failed+=("$name")
  fi
done

echo "fuzz: $passed passed, ${#failed[@]} failed"
if ((${#failed[@]} != 0)); then
  echo "failing fuzz programs: ${failed[*]}" >&2
  exit 1
fi
