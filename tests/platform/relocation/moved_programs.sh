#!/usr/bin/env bash
# The programs and plug-ins copied out of the build tree load the platform
# library that sits beside them, and both programs start from the copy.
#   moved_programs.sh <Pellmoor> <Quillfen> <libplatform.so> <Tarnlit.vd> <libKelvane.so>
set -euo pipefail

pellmoor=$1 quillfen=$2 platform=$3 tarnlit=$4 kelvane=$5
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
mkdir -p "$copy/out/Data" "$copy/run"
cp "$pellmoor" "$quillfen" "$platform" "$kelvane" "$copy/out/"
cp "$tarnlit" "$copy/out/Data/"
build_out=$(cd "$(dirname "$platform")" && pwd)

failed=0
fail() {
  echo "FAILED: $*" >&2
  failed=1
}

for file in "$copy"/out/Pellmoor "$copy"/out/Quillfen "$copy"/out/Data/Tarnlit.vd "$copy"/out/libKelvane.so; do
  name=${file#"$copy"/}
  libs=$(ldd "$file")
  if grep -qF "$build_out" <<<"$libs"; then
    fail "$name loads from the build tree: $(grep -F "$build_out" <<<"$libs")"
  fi
  if grep -q "not found" <<<"$libs"; then
    fail "$name misses a library: $(grep "not found" <<<"$libs")"
  fi
  platform_line=$(grep "libplatform.so" <<<"$libs" || true)
  if [ "$name" = out/libKelvane.so ]; then
    [ -z "$platform_line" ] || fail "$name links the platform library: $platform_line"
  elif ! grep -qF "=> $copy/out/libplatform.so" <<<"$platform_line" &&
       ! grep -qF "=> $copy/out/Data/../libplatform.so" <<<"$platform_line"; then
    fail "$name does not load the platform library beside it: ${platform_line:-none}"
  fi
done

# Without -MustBeHere the game ends at once with exit code 0; the launcher
# without a display ends when the toolkit finds none. A library the loader
# cannot find ends either with 127 before its entry runs.
cd "$copy/run"
set +e
"$copy/out/Pellmoor" >"$copy/pellmoor.txt" 2>&1
code=$?
set -e
[ "$code" -eq 0 ] || fail "Pellmoor ended with $code: $(cat "$copy/pellmoor.txt")"
[ -f Output.log ] || fail "Pellmoor wrote no Output.log"

set +e
env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 "$copy/out/Quillfen" >"$copy/quillfen.txt" 2>&1
code=$?
set -e
if [ "$code" -eq 127 ] || grep -q "error while loading shared libraries" "$copy/quillfen.txt"; then
  fail "Quillfen did not start: $(cat "$copy/quillfen.txt")"
fi

exit "$failed"
