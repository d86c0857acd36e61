#!/usr/bin/env bash
# bench/fuzz_long.sh SECONDS: builds the fuzz targets (clang, build-fuzz/), then runs every
# target for SECONDS on a fresh copy of its seeds, one after the other, and reports per target
# the runs, the runs a second and the findings (failing inputs kept in
# build-fuzz/artifacts/<target>/, the output in build-fuzz/<target>.log).
# Exit status 0 when no target found anything.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"
source "$VRX_ROOT/scripts/fuzz.sh"

seconds="${1:-}"
# A whole positive number only: libFuzzer reads 0 as "no limit".
if [[ ! "$seconds" =~ ^[1-9][0-9]{0,5}$ ]]; then
  echo "usage: bench/fuzz_long.sh SECONDS (a whole number from 1 to 999999)" >&2
  exit 2
fi

vrx_install_missing
vrx_fuzz_build >/dev/null

programs=()
mapfile -t programs < <(vrx_fuzz_programs)
if ((${#programs[@]} == 0)); then
  echo "no fuzz programs in build-fuzz/bin" >&2
  exit 1
fi

printf '%-14s %12s %10s %9s  %s\n' target runs "runs/s" findings status
found=0
for prog in "${programs[@]}"; do
  name="$(basename "$prog")"
  log="$VRX_FUZZ_DIR/$name.log"
  status=0
  vrx_fuzz_run "$prog" "$seconds" "$log" || status=$?
  findings="$(find "$VRX_FUZZ_DIR/artifacts/$name" -type f | wc -l)"
  if ((status != 0 && findings == 0)); then
    findings=1  # ended badly without leaving an input: still a finding
  fi
  found=$((found + findings))
  printf '%-14s %12s %10s %9s  %s\n' "$name" "$(vrx_fuzz_stat "$log" number_of_executed_units)" \
    "$(vrx_fuzz_stat "$log" average_exec_per_sec)" "$findings" "$status"
done

if ((found != 0)); then
  echo "findings: $found (inputs in build-fuzz/artifacts/, output in build-fuzz/<target>.log)" >&2
  exit 1
fi
echo "no findings"
