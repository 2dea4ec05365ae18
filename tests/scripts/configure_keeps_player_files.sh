#!/usr/bin/env bash
# A build folder configured with Make comes through scripts/configure for
# Ninja with the mechanics, screenshots and snapshots in its out/Data byte
# for byte as they were.
#   configure_keeps_player_files.sh <source folder>
set -euo pipefail
source=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build=$work/build

cmake -S "$source" -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DPELLMOOR_TESTS=OFF >/dev/null
grep -qx 'CMAKE_GENERATOR:INTERNAL=Unix Makefiles' "$build/CMakeCache.txt"

player=(Data/Mechanics/1.mek Data/screenshots/Hobwright-0.bmp "Data/SnapShots/Shots_Ada/Shot0001.jpg")
for file in "${player[@]}"; do
  mkdir -p "$(dirname "$build/out/$file")" "$(dirname "$work/kept/$file")"
  head -c 4099 /dev/urandom >"$build/out/$file"
  cp -p "$build/out/$file" "$work/kept/$file"
done

"$source/scripts/configure" "$build" -DCMAKE_BUILD_TYPE=Release -DPELLMOOR_TESTS=OFF >/dev/null
grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$build/CMakeCache.txt" || { echo "not configured for Ninja"; exit 1; }
for file in "${player[@]}"; do
  cmp "$work/kept/$file" "$build/out/$file" || { echo "changed or gone: $file"; exit 1; }
done
echo "the player's files came through unchanged"
