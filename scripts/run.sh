#!/usr/bin/env bash
# Installs the dependencies, builds, and starts the application with the bundled
# example picture (or the files given as arguments).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# The example projects are written from the sample photographs at build time.
./scripts/fetch-sample-photos.sh
./scripts/build.sh
if [ $# -eq 0 ]; then
  set -- "$PWD/examples/example.png"
fi
exec "./build/bin/Tavrin Kelvanis" "$@"
