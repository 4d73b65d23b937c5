/*
 * Compares turtle names after folding each character, and walks the turtle list from its head to
 * the first match, giving an empty Value when there is none.
 */
#include "graphics/turtle_names.h"

#include "core/data/words.h"
#include "core/heap/roots.h"
#include "graphics/turtle_record.h"
#include "graphics/turtle_roots.h"

namespace tav {

bool SameTurtleName(const ByteString& a, const ByteString& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldChar(a[i]) != FoldChar(b[i])) return false;
  }
  return true;
}

bool TurtleHasName(Value turtle, const ByteString& name) {
  const uint8_t* p = CellPtr(turtle) + turtle::kName;
  // The length byte is capped at kNameLimit, so the loop stays within the name field.
  const size_t n = p[0] > turtle::kNameLimit ? turtle::kNameLimit : p[0];
  if (n != name.size()) return false;
  for (size_t i = 0; i < n; ++i) {
    if (FoldChar(p[1 + i]) != FoldChar(name[i])) return false;
  }
  return true;
}

Value FindTurtle(const ByteString& name) {
  for (Value t = gTurtleRoots.turtleList; t; t = NextTurtle(t)) {
    if (TurtleHasName(t, name)) return t;
  }
  return Value();
}

}  // namespace tav
