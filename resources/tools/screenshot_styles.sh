#!/usr/bin/env bash
# Starts the built program under a virtual X server once per language and style,
# with a scratch home folder, and saves a screenshot of the screen each time:
#   resources/tools/screenshot_styles.sh [build folder] [picture]
# Output: <build>/screenshots/styles/<locale>_<style>.png
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
picture="$(realpath "${2:-$root/examples/example.png}")"
out="$build/screenshots/styles"
mkdir -p "$out"
program="$build/bin/Tavrin Kelvanis"

# code colour round name
styles=("0 6512487 true style1" "1 6776671 false style2" "2 6776679 true style3" "3 12566463 false style4"
        "4 6250343 true style5" "5 7298911 false style6" "6 7300959 true style7" "99 6116943 true free")

for locale in en_GB de_DE; do
  for entry in "${styles[@]}"; do
    read -r code colour round name <<<"$entry"
    home="$(mktemp -d)"
    mkdir -p "$home/Tavrin Kelvanis 3"
    printf '[General]\nlocale=%s\n' "$locale" >"$home/Tavrin Kelvanis 3/language.ini"
    printf '[General]\nstylecode=%s\nstylecolor=%s\nstyleborder=%s\n' "$code" "$colour" "$round" \
      >"$home/Tavrin Kelvanis 3/stylecode.ini"
    shot="$out/${locale}_${name}.png"
    HOME="$home" LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 xvfb-run -a -s "-screen 0 1600x1000x24" bash -c '
      "$1" "$2" >/dev/null 2>&1 &
      pid=$!
      sleep 9
      xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$3"
      kill $pid 2>/dev/null || true
      wait $pid 2>/dev/null || true' _ "$program" "$picture" "$shot"
    rm -rf "$home"
    echo "$shot"
  done
done
