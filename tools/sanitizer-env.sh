# Sourced by the scripts that run sanitized programs: leaks are errors (except fontconfig's
# process-lifetime caches), undefined behaviour stops the program with a stack trace, and the
# sanitizers print nothing when all is well, so that tests comparing standard error still pass.
sanitizer_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$sanitizer_root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
# LeakSanitizer's tracer (clang 14) crashes reading the thread-local storage of the OpenMP worker
# threads LibRaw starts from the decoder module, which is loaded after start-up; the sanitized
# runs develop RAW images on one thread.
export OMP_NUM_THREADS=1
