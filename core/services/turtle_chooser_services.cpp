/*
 * Joins two independently installed sides, the turtles' functions and the chooser. Both pointers
 * start null and are tested at each call, so either side can be installed first or taken away
 * alone.
 */
#include "core/services/turtle_chooser_services.h"

namespace tav {
namespace {

const TurtleChooserTurtles* gTurtles = nullptr;
TurtleChooser gChooser = nullptr;

}  // namespace

void InstallTurtleChooserTurtles(const TurtleChooserTurtles* turtles) { gTurtles = turtles; }

TurtleFacts TurtleFactsAt(int x, int y) { return gTurtles != nullptr ? gTurtles->turtleAt(x, y) : TurtleFacts{}; }

TurtleFacts TurtleFactsNamed(const ByteString& name) {
  if (gTurtles != nullptr) return gTurtles->turtleNamed(name);
  TurtleFacts facts;
  // Without turtles the name still comes back, cut to the 16 characters TurtleFacts allows;
  // `exists` stays false, which marks the turtle as new.
  facts.name = name.substr(0, 16);
  return facts;
}

bool TurtleExists(const ByteString& name) { return gTurtles != nullptr && gTurtles->exists(name); }

void MakeTurtleFromFacts(const TurtleFacts& facts, const ByteString& shapeText) {
  if (gTurtles != nullptr) gTurtles->makeTurtle(facts, shapeText);
}

void InstallTurtleChooser(TurtleChooser chooser) { gChooser = chooser; }

void EditTurtleAtPoint(int x, int y) {
  if (gChooser != nullptr) gChooser(x, y);
}

}  // namespace tav
