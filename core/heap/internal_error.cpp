/*
 * Numbered faults go to the reporter if one is set, fatal texts straight to standard error; both
 * then end the process.
 */
#include "core/heap/internal_error.h"

#include <cstdio>
#include <cstdlib>

namespace tav {
namespace {
InternalErrorReporter gReporter = nullptr;
}

void SetInternalErrorReporter(InternalErrorReporter reporter) { gReporter = reporter; }

void InternalError(int number) {
  if (gReporter) {
    InternalErrorReporter reporter = gReporter;
    gReporter = nullptr;  // a fault inside the report must not recurse
    reporter(number);
  } else {
    std::fprintf(stderr, "Vidin\xC4\x97 klaida %d\n", number);  // "Vidinė klaida"
  }
  // _Exit may drop buffered output, so it is flushed first.
  std::fflush(nullptr);
  std::_Exit(kInternalErrorExitCode);
}

void FatalError(std::string_view what) {
  // The view may lack a terminating null; the precision bounds the read.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(what.size()), what.data());
  std::fflush(nullptr);
  std::_Exit(kInternalErrorExitCode);
}

}  // namespace tav
