#!/usr/bin/env bash
# Idle cost of the game: starts build/bin/vrx headless on a fresh sample data set, lets it
# settle, measures the CPU time it uses while nothing happens, then closes it with SIGTERM.
# Exit status 0 when the figure was taken and the game ended cleanly (status 0).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

settle_seconds=2
measure_seconds=10
term_wait_seconds=5

# Builds the two programs if needed, so the figure is never taken on a stale binary.
vrx_install_missing
vrx_configure build >/dev/null
vrx_build build vrx vrx_sampledata >/dev/null

work="$(mktemp -d "${TMPDIR:-/tmp}/vrx-idle.XXXXXX")"
pid=""
cleanup() {
  if [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf -- "$work"
}
trap cleanup EXIT

"$VRX_ROOT/build/bin/vrx_sampledata" "$work/sample"
mkdir -p "$work/settings"

# utime + stime of the whole process (all threads), in clock ticks. The command name in
# field 2 may hold spaces or parentheses, so the fields are counted after its last ")".
cpu_ticks() {
  local stat rest fields
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
  rest="${stat##*) }"
  read -r -a fields <<<"$rest"
  echo $((fields[11] + fields[12]))
}

# True while the process runs; an ended child stays a zombie (state Z) until it is waited for.
running() {
  local stat rest
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
  rest="${stat##*) }"
  [[ "${rest%% *}" != Z ]]
}

(
  cd "$work/sample"
  export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy VRX_SETTINGS_DIR="$work/settings"
  exec "$VRX_ROOT/build/bin/vrx" </dev/null >"$work/vrx.log" 2>&1
) &
pid=$!

sleep "$settle_seconds"
if ! running "$pid"; then
  status=0
  wait "$pid" || status=$?
  pid=""
  echo "error: vrx ended during the first ${settle_seconds} s (status $status); its output:" >&2
  cat "$work/vrx.log" >&2
  exit 1
fi

hz="$(getconf CLK_TCK)"
ticks0="$(cpu_ticks "$pid")"
ns0="$(date +%s%N)"
sleep "$measure_seconds"
ticks1="$(cpu_ticks "$pid")" || {
  echo "error: vrx ended while being measured; its output:" >&2
  cat "$work/vrx.log" >&2
  exit 1
}
ns1="$(date +%s%N)"

awk -v t="$((ticks1 - ticks0))" -v hz="$hz" -v ns="$((ns1 - ns0))" \
  'BEGIN { printf "idle CPU: %.1f %% of one core\n", 100 * (t / hz) / (ns / 1e9) }'

# Close: SIGTERM asks the game to close its main window; give it a few seconds.
kill -TERM "$pid"
for ((i = 0; i < term_wait_seconds * 10; i++)); do
  running "$pid" || break
  sleep 0.1
done
killed=0
if running "$pid"; then
  echo "vrx did not end within ${term_wait_seconds} s of SIGTERM: sending SIGKILL" >&2
  kill -KILL "$pid" 2>/dev/null || true
  killed=1
fi
status=0
wait "$pid" || status=$?
pid=""

if ((killed)); then
  echo "vrx needed SIGKILL to end" >&2
  exit 1
elif ((status == 0)); then
  echo "vrx closed cleanly on SIGTERM (status 0)"
elif ((status > 128)); then
  echo "vrx was ended by signal $((status - 128)) instead of closing (status $status)" >&2
  exit 1
else
  echo "vrx ended with status $status after SIGTERM; its output:" >&2
  cat "$work/vrx.log" >&2
  exit 1
fi
