#!/usr/bin/env bash
# Installs the dependencies, builds, and starts the application with the bundled
# example picture (or the files given as arguments).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# The example projects are written from the sample photographs at build time.
./scripts/fetch-sample-photos.sh
# Only the program and the data it starts with: tests and benchmarks are built
# by the test command.
./scripts/build.sh tk_program
if [ $# -eq 0 ]; then
  set -- "$PWD/examples/example.png"
fi
exec "./build/bin/Tavrin Kelvanis" "$@"
