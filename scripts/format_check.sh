#!/usr/bin/env bash
# Fails when clang-format 14 (with the root .clang-format) would change a .cpp or .h file of
# the tree, and lists those files; CI and the landing run it. To format a file:
#   clang-format -i path/to/File.cpp
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$VRX_ROOT"

# Another major version formats differently: only 14 decides.
formatter=""
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null 2>&1 && "$candidate" --version | grep -q 'version 14\.'; then
    formatter="$candidate"
    break
  fi
done
if [[ -z "$formatter" ]]; then
  echo "error: clang-format 14 is needed (Debian package clang-format); ./test.sh installs it" >&2
  exit 2
fi

# The tracked files and the new ones git does not ignore (build folders are ignored).
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
if ((${#files[@]} == 0)); then
  echo "error: no .cpp or .h files found below $VRX_ROOT" >&2
  exit 2
fi

# One line per file that would change.
changed="$(printf '%s\0' "${files[@]}" |
  xargs -0 -P"$(vrx_jobs)" -n 16 sh -c '
    formatter="$1"; shift
    for f in "$@"; do
      [ -f "$f" ] || continue
      "$formatter" --style=file "$f" | cmp -s - "$f" || echo "$f"
    done' sh "$formatter" | sort)"

if [[ -n "$changed" ]]; then
  echo "clang-format would change these files (run 'clang-format -i FILE...'):" >&2
  while IFS= read -r file; do printf '  %s\n' "$file" >&2; done <<<"$changed"
  exit 1
fi
echo "format check: ${#files[@]} files formatted"
