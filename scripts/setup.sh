#!/usr/bin/env bash
# Installs the Debian packages the project needs (when root), or prints the
# apt-get line that would, then configures and builds one build tree.
#   scripts/setup.sh packages                 only the packages
#   scripts/setup.sh [normal|asan] [TARGET...] packages, then the build tree;
#                                             only the named targets if given
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
kind=${1:-normal}
[ $# -gt 0 ] && shift
targets=("$@")

install_missing_packages() {
  local missing=() pkg status
  while read -r pkg; do
    case "$pkg" in ''|'#'*) continue ;; esac
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$pkg")
  done < "$here/debian-packages.txt"
  [ ${#missing[@]} -eq 0 ] && return 0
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
}

case "$kind" in
  packages) install_missing_packages; exit 0 ;;
  normal) dir="$top/build"; flags=() ;;
  asan)   dir="$top/build-asan"; flags=(-DZT_SANITIZE=ON -DZT_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug) ;;
  *) echo "usage: $0 packages | $0 [normal|asan] [TARGET...]" >&2; exit 2 ;;
esac

install_missing_packages
jobs=$(nproc)
cmake -S "$top" -B "$dir" "${flags[@]}"
if [ ${#targets[@]} -gt 0 ]; then
  cmake --build "$dir" -j "$jobs" --target "${targets[@]}"
else
  cmake --build "$dir" -j "$jobs"
fi
