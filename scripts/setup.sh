#!/usr/bin/env bash
# Installs the Debian packages the project needs (when root), or prints the
# apt-get line that would, then configures and builds one build tree.
#   scripts/setup.sh [normal|asan]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
kind=${1:-normal}

missing=()
while read -r pkg; do
  case "$pkg" in ''|'#'*) continue ;; esac
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$pkg")
done < "$here/debian-packages.txt"

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
  else
    echo "These packages are missing. Install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
fi

case "$kind" in
  normal) dir="$top/build"; flags=() ;;
  asan)   dir="$top/build-asan"; flags=(-DZT_SANITIZE=ON -DZT_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug) ;;
  *) echo "usage: $0 [normal|asan]" >&2; exit 2 ;;
esac

jobs=$(nproc)
cmake -S "$top" -B "$dir" "${flags[@]}"
cmake --build "$dir" -j "$jobs"
