/*
 * Keeps release callbacks on a stack and drains it.
 */
#include "core/heap/exit_procedures.h"

#include <vector>

namespace tav {
namespace {
std::vector<std::function<void()>> gProcedures;
}

void InstallExitProcedure(std::function<void()> procedure) { gProcedures.push_back(std::move(procedure)); }

void RunExitProcedures() {
  while (!gProcedures.empty()) {
    std::function<void()> next = std::move(gProcedures.back());
    // Popped before the call, so a procedure installed during it runs next.
    gProcedures.pop_back();
    next();
  }
}

}  // namespace tav
