# shellcheck shell=bash
# Sourced by the measuring scripts that run programs on a display of their
# own. Sourcing it makes the work directory $work and the array $pids: at
# the end every process in $pids is ended and $work removed.
#   private_xvfb WxHxD      starts Xvfb on the first free display number
#                           and exports DISPLAY;
#   clock_drive_c EXE [KEY=VALUE...]
#                           makes drive C: in $work/C: WINDOWS/ZENTRAVE.INI
#                           past the first start (with the keys given), and
#                           ZT/ with EXE and a help file.

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

private_xvfb() {
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$work/display" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  DISPLAY=:$(cat "$work/display")
  export DISPLAY
}

clock_drive_c() {
  local exe=$1
  shift
  mkdir -p "$work/C/WINDOWS" "$work/C/ZT"
  printf '%s\r\n' '[Zentraver]' DisplayFirstTimeMsg=0 LastVersionRun=1 "$@" \
    >"$work/C/WINDOWS/ZENTRAVE.INI"
  cp "$exe" "$work/C/ZT/"
  echo help >"$work/C/ZT/ZENTRAVE.HLP"
}
