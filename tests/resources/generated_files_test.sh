#!/usr/bin/env bash
# The files the tree carries that a tool writes (factory and add-on presets, the
# add-on packages' operator files, the translation files and their key lists, the
# help texts, the drawn pictures) are exactly what those tools write now: every
# tool runs, in the order the update targets run them, on a copy of the tree, and
# the copy must come out byte for byte like the tree. A difference means a table
# was changed without running its tool, or a shipped file was edited by hand.
#
#   generated_files_test.sh <source root> <factory_presets> <catalogue_texts>
#                           <operator_help> <draw_data> <lupdate>
set -euo pipefail
SRC=$1 FACTORY=$2 CATALOGUE=$3 HELP=$4 DRAW=$5 LUPDATE=$6
FOLDERS=(app gui io chain document engine platform resources)

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
for f in "${FOLDERS[@]}"; do cp -a "$SRC/$f" "$WORK/"; done
cd "$WORK"

run() {
    echo "--- $*"
    "$@" >"$WORK/tool.log" 2>&1 || { cat "$WORK/tool.log"; echo "FAILED: $*"; exit 1; }
}
run python3 resources/tools/addon_packages.py
run "$FACTORY" "$WORK/resources"
run "$CATALOGUE" resources/translations/catalogue_keys.cpp gui/postprocessing/PPOperators.xml \
    gui/settings/HDROperators.xml
run "$LUPDATE" -silent -locations none -source-language de_DE -tr-function-alias translate+=Tr -recursive \
    app gui io chain document engine platform resources/translations \
    -ts resources/translations/hdrkelvanis_de_DE.ts resources/translations/hdrkelvanis_en_GB.ts
run "$HELP" "$WORK/resources" gui/postprocessing/PPOperators.xml
run env QT_QPA_PLATFORM=offscreen "$DRAW" "$WORK/resources"

status=0
for f in "${FOLDERS[@]}"; do
    if ! diff -r -q "$SRC/$f" "$WORK/$f" >"$WORK/diff.txt"; then
        status=1
        cat "$WORK/diff.txt"
    fi
done
if [ $status -ne 0 ]; then
    echo "The tree differs from what its tools write (see above); run the tool named in the file's header and commit."
    # The first lines of each differing text file, to show what changed.
    diff -r -u "$SRC/resources" "$WORK/resources" | head -60 || true
fi
exit $status
