/*
 * Swaps the error state and the registered variables' values at each crossing between program and
 * library. The two scopes mirror each other, so a service nested in a library call gives back the
 * side it came from. gRoots runs parallel to part of the root stack, with rising stack indexes,
 * and each function that uses it first drops entries whose root is gone, so a cut of the root
 * stack needs no notice here.
 */
#include "core/libraries/library_calls.h"

#include <array>

#include "core/eval/error_report.h"
#include "core/data/image_words.h"
#include "core/heap/roots.h"

namespace tav {
namespace {

struct LibraryRoot {
  TavValue* variable = nullptr;
  // The root stack holds this field's address, so an entry must stay in place while registered.
  Value shadow;
  int rootIndex = 0;
};

// At most one library root per entry of the root stack.
std::array<LibraryRoot, kRootStackSize> gRoots;
int gRootCount = 0;

bool StillRegistered(const LibraryRoot& r) {
  // Depth alone is not enough: after a cut, another root may have been pushed at the same index,
  // so the address is compared too.
  return r.rootIndex < RootStackDepth() && RootStackEntry(r.rootIndex).single == &r.shadow;
}

// Forgets the roots that a catch point has cut away.
void DropCutRoots() {
  while (gRootCount > 0 && !StillRegistered(gRoots[gRootCount - 1])) --gRootCount;
}

void HandRootsToLibrary() {
  DropCutRoots();
  for (int i = 0; i < gRootCount; ++i)
    if (gRoots[i].variable) *gRoots[i].variable = gRoots[i].shadow.raw();
}

void TakeRootsFromLibrary() {
  DropCutRoots();
  for (int i = 0; i < gRootCount; ++i)
    if (gRoots[i].variable) gRoots[i].shadow = Value::FromRaw(*gRoots[i].variable);
}

void EnterLibrary() {
  StoreErrorBlock(ProgramErrorBlock(), EmptyImageNode());
  HandRootsToLibrary();
}

void EnterProgram() {
  LoadErrorBlock(ProgramErrorBlock());
  TakeRootsFromLibrary();
}

}  // namespace

LibraryCallScope::LibraryCallScope() { EnterLibrary(); }
LibraryCallScope::~LibraryCallScope() { EnterProgram(); }

ServiceScope::ServiceScope() { EnterProgram(); }
ServiceScope::~ServiceScope() { EnterLibrary(); }

void RegisterLibraryRoot(TavValue* variable) {
  DropCutRoots();
  if (variable == nullptr) return;
  if (gHeap.roots.depth >= kRootStackSize) RootStackOverflow();
  LibraryRoot& r = gRoots[gRootCount];
  r.variable = variable;
  r.shadow = Value::FromRaw(*variable);
  r.rootIndex = RootStackDepth();
  PushRoot(&r.shadow);
  ++gRootCount;
}

void ReleaseLibraryRoots(int count) {
  DropCutRoots();
  while (count-- > 0 && gRootCount > 0 && gRoots[gRootCount - 1].rootIndex == RootStackDepth() - 1) {
    PopRoots(1);
    --gRootCount;
  }
}

int LibraryRootCount() {
  DropCutRoots();
  return gRootCount;
}

void ForgetLibraryRoots() {
  DropCutRoots();
  for (int i = 0; i < gRootCount; ++i) {
    gRoots[i].variable = nullptr;
    gRoots[i].shadow = Value();
  }
}

}  // namespace tav
