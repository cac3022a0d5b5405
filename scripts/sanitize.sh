#!/usr/bin/env bash
# Builds the tree with sanitizers into a build folder of its own and runs the whole
# test suite under them.
#
#   scripts/sanitize.sh [address|thread] [extra ctest arguments...]
#
#   address (default): AddressSanitizer + UndefinedBehaviorSanitizer, leaks checked,
#                      into build-asan (TK_SANITIZE).
#   thread:            ThreadSanitizer, into build-tsan (TK_SANITIZE_THREAD).
#
# Run-time options the suite needs:
#   allocator_may_return_null=1  tests ask for an impossible allocation on purpose and
#                                expect the engine's out-of-memory answer, not an abort;
#   suppressions                 scripts/sanitizers/*.supp: reports from inside the
#                                OpenCL runtime (PoCL) and other libraries that are not
#                                built with the sanitizer; leak checks stay on. Our own
#                                code is never named; tsan.supp says what its Qt lines
#                                cover beyond Qt itself;
#   use_tls=0 (LeakSanitizer)    the leak check does not scan thread-local storage:
#                                with the OpenCL runtime's libraries loaded, GCC 12's
#                                leak checker crashes on a dynamic thread-local block
#                                and ends the process with a fatal error. Not scanning
#                                it can only report more, never hide a leak of ours;
#                                the libraries' thread-local blocks are suppressed, and
#                                every process waits at its end for the threads Qt's
#                                pools let go, whose thread data only their thread-local
#                                storage holds while they leave;
#   halt_on_error (UBSan)        undefined behaviour fails the test that meets it.
# Builds use at most JOBS (default 4) compiler processes, and as many tests run at once.
# A test may take TEST_TIMEOUT seconds: 1800 under the address sanitizer, 5400 under the
# race checker, where a window test that takes a minute in the normal build has taken
# more than half an hour on a busy machine (every pixel access goes through it).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
MODE=${1:-address}
[ $# -gt 0 ] && shift
JOBS=${JOBS:-4}
SUPP="$ROOT/scripts/sanitizers"

case "$MODE" in
address)
    BUILD_DIR=${BUILD_DIR:-build-asan}
    TEST_TIMEOUT=${TEST_TIMEOUT:-1800}
    FLAGS=(-DTK_SANITIZE=ON -DTK_SANITIZE_THREAD=OFF)
    export ASAN_OPTIONS="allocator_may_return_null=1:detect_leaks=1"
    export LSAN_OPTIONS="suppressions=$SUPP/lsan.supp:print_suppressions=0:use_tls=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    ;;
thread)
    BUILD_DIR=${BUILD_DIR:-build-tsan}
    TEST_TIMEOUT=${TEST_TIMEOUT:-5400}
    FLAGS=(-DTK_SANITIZE=OFF -DTK_SANITIZE_THREAD=ON)
    export TSAN_OPTIONS="suppressions=$SUPP/tsan.supp:second_deadlock_stack=1:history_size=4:allocator_may_return_null=1:die_after_fork=0"
    ;;
*)
    echo "usage: $0 [address|thread] [ctest arguments...]" >&2
    exit 2
    ;;
esac

start=$(date +%s)
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTK_BUILD_BENCH=OFF "${FLAGS[@]}" >/dev/null
cmake --build "$BUILD_DIR" --parallel "$JOBS"
built=$(date +%s)
echo "sanitize.sh: $MODE build took $((built - start)) s"

export QT_QPA_PLATFORM=offscreen
status=0
(cd "$BUILD_DIR" && ctest --output-on-failure --parallel "$JOBS" --timeout "$TEST_TIMEOUT" "$@") || status=$?
echo "sanitize.sh: $MODE tests took $(($(date +%s) - built)) s"
exit $status
