#include "core/services/turtle_box_services.h"

#include "core/names/workspace_names.h"

namespace tav {
namespace {

// The layout stays untouched, so its fields mean nothing after false.
bool NoBox(Value, Value, BoxLayout*) { return false; }
void SetOnly(const ByteString& name, Value value) { SetVariable(name, value); }
void NoTurtle(Value, bool) {}
bool NoDrop(const ByteString&, int, int) { return false; }
// The default Value is the null that means no turtle shows the variable.
Value NoBoxTurtle(Value) { return Value(); }

const TurtleBoxService kStandIn = {NoBox, SetOnly, NoTurtle, NoDrop, NoBoxTurtle};
const TurtleBoxService* gService = &kStandIn;

}  // namespace

void InstallTurtleBoxService(const TurtleBoxService* service) { gService = service ? service : &kStandIn; }

bool LayoutBoxText(Value value, Value turtle, BoxLayout* layout) { return gService->layoutBox(value, turtle, layout); }
void SetBoxVariable(const ByteString& name, Value value) { gService->setBoxVariable(name, value); }
void ShowBoxTurtle(Value turtle, bool shown) { gService->setTurtleVisible(turtle, shown); }
bool DropVariableBox(const ByteString& name, int screenX, int screenY) {
  return gService->dropVariableBox(name, screenX, screenY);
}
Value ShownBoxTurtle(Value record) { return gService->shownBoxTurtle(record); }

}  // namespace tav
