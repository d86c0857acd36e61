# shellcheck shell=bash
# Shared by test.sh and bench/fuzz_long.sh (sourced after scripts/common.sh): building the fuzz
# targets, writing their seeds and running one target on a fresh copy of its seeds.

VRX_FUZZ_DIR="$VRX_ROOT/build-fuzz"

# Builds the fuzz targets with clang into build-fuzz/ and writes fresh seeds into
# build-fuzz/seeds.
vrx_fuzz_build() {
  if ! command -v clang >/dev/null 2>&1 || ! command -v clang++ >/dev/null 2>&1; then
    echo "error: clang and clang++ are needed for the fuzz targets" >&2
    return 1
  fi
  vrx_configure build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DVRX_FUZZ=ON -DBUILD_TESTING=OFF -DVRX_BENCH=OFF
  vrx_build build-fuzz
  rm -rf -- "$VRX_FUZZ_DIR/seeds"
  "$VRX_FUZZ_DIR/bin/vrx_fuzzseeds" "$VRX_FUZZ_DIR/seeds"
}

# Prints the fuzz programs of build-fuzz/bin, one a line; a program whose source is gone is a
# leftover of an earlier build (fuzzing it tests nothing) and is left out with a note.
vrx_fuzz_programs() {
  local prog name
  for prog in "$VRX_FUZZ_DIR"/bin/*_fuzz; do
    [[ -f "$prog" && -x "$prog" ]] || continue
    name="$(basename "$prog")"
    if [[ ! -f "$VRX_ROOT/tests/fuzz/$name.cpp" ]]; then
      echo "skipping $name: tests/fuzz/$name.cpp no longer exists (stale program)" >&2
      continue
    fi
    printf '%s\n' "$prog"
  done
}

# vrx_fuzz_run PROGRAM SECONDS LOG: runs the program for SECONDS on a fresh copy of its seeds
# (libFuzzer adds what it finds to its corpus folder), its output into LOG, failing inputs into
# build-fuzz/artifacts/<name>/. Returns the program's status.
vrx_fuzz_run() {
  local prog="$1" seconds="$2" log="$3" name corpus artifacts status=0
  name="$(basename "$prog")"
  corpus="$VRX_FUZZ_DIR/corpus/$name"
  artifacts="$VRX_FUZZ_DIR/artifacts/$name"
  rm -rf -- "$corpus" "$artifacts"
  mkdir -p "$corpus" "$artifacts"
  if [[ -d "$VRX_FUZZ_DIR/seeds/$name" ]]; then
    cp -R -- "$VRX_FUZZ_DIR/seeds/$name/." "$corpus/"
  else
    echo "note: no seeds for $name (build-fuzz/seeds/$name); starting from an empty corpus"
  fi
  (cd "$VRX_FUZZ_DIR" && "$prog" -max_total_time="$seconds" -timeout=60 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" </dev/null) >"$log" 2>&1 || status=$?
  return "$status"
}

# vrx_fuzz_stat LOG NAME: the value of libFuzzer's final statistic NAME in LOG (empty if none).
vrx_fuzz_stat() {
  sed -n "s/^stat::$2: *\\([0-9]*\\).*/\\1/p" "$1" | tail -1
}
