/*
 * Switches turtles between their shape and a picture of the variable of the same name, and keeps
 * that picture up to date. A flag in the variable's name record ties the two together:
 * SetTurtleBoxMode sets it, and RefreshVariableBox drops it once no box is left. Changes are drawn
 * late: RefreshVariableBox only queues the name and posts a message, and RenderChangedBoxes
 * empties the queue when no redraw batch is open. The queue holds names and not references, since
 * a collection may move the records before the drawing is done. Two service tables give the rest
 * of the program access to these functions.
 */
#include "graphics/turtle_boxes.h"

#include <algorithm>
#include <vector>

#include "core/data/image_words.h"
#include "core/data/words.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/names/name_tree.h"
#include "core/names/workspace_names.h"
#include "core/primitives/redirection.h"
#include "core/services/run_state.h"
#include "core/services/turtle_box_services.h"
#include "core/services/turtle_selection.h"
#include "graphics/box_render.h"
#include "graphics/graph_window.h"
#include "graphics/graph_window_view.h"
#include "graphics/redraw_batch.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_motion.h"
#include "graphics/turtle_roots.h"
#include "platform/message_queue.h"

namespace tav {
namespace {

// The names of box variables that changed and wait for their pictures.
std::vector<ByteString> gChanged;
// True while a kRenderBoxesMessage is on its way, so that a run of changes posts a single message.
bool gRenderPosted = false;

void MarkShown(Value record, bool shown) {
  const uint8_t flags = GetU8(record, name_record::kFlags);
  SetU8(record, name_record::kFlags, shown ? flags | kNameShownInBox : flags & ~kNameShownInBox);
}
bool Marked(Value record) { return (GetU8(record, name_record::kFlags) & kNameShownInBox) != 0; }

// Replaces the kind and leaves the other bits of the byte as they are.
void SetKindBits(Value turtle, uint8_t kind) {
  SetU8(turtle, turtle::kBoxKind, static_cast<uint8_t>((GetU8(turtle, turtle::kBoxKind) & ~kBoxKindBits) | kind));
}

// Size, background, offset, margin, range and actual size back to 0.
void ClearBoxFields(Value turtle) {
  for (unsigned i = 0; i < 3; ++i) SetU8(turtle, turtle::kBoxSize + i, 0);
  SetI16(turtle, turtle::kBoxOffset, 0);
  SetU8(turtle, turtle::kBoxMargin, 0);
  SetI16(turtle, turtle::kBoxFrom, 0);
  SetI16(turtle, turtle::kBoxTo, 0);
  SetU16(turtle, turtle::kBoxActualSize, 0);
}

// Renders the box of the turtle again in a batch of its own.
void RenderInOwnBatch(Value turtleValue, Value recordValue) {
  // Rendering allocates, and a collection would move both cells; the roots keep the references
  // valid.
  Root turtle(turtleValue), record(recordValue);
  BeginRedraw();
  // Comes before the new shape is stored, while the turtle still has the size of its old picture.
  InvalidateTurtle(turtle);
  // The image is made in a statement of its own: inside the SetRef call the turtle's address might
  // be read before the allocation moves it.
  Value shape = RenderBoxImage(true, turtle, record);
  SetRef(turtle, turtle::kShape, shape);
  PlaceTurtle(turtle);
  FlushRedraw();
}

// ---- The box editor's and the memory window's service -------------------------------

bool ServiceLayout(Value value, Value turtleValue, BoxLayout* out) {
  // On false `out` is left untouched.
  if (!turtleValue || !IsBox(turtleValue)) return false;
  Root turtle(turtleValue);
  // Leaves its result in the record that LastBoxLayout returns, so the two calls belong together.
  LayoutBoxText(value, turtle, false);
  const BoxTextLayout& l = LastBoxLayout();
  out->kind = BoxKindByte(turtle);
  // A vertical slider is reported without a title even when the layout has one.
  out->hasTitle = l.title && !(IsSliderBox(turtle) && IsVerticalSlider(turtle));
  out->firstLine = l.offset;
  out->text = l.text;
  // The rectangle is in area points and becomes screen points below; without a graphics window it
  // stays in area points.
  AreaRect r = ScreenRect(turtle);
  QPoint topLeft(r.left, r.top), bottomRight(r.right, r.bottom);
  if (GraphWindow != nullptr) {
    topLeft = GraphWindow->AreaToScreen(topLeft);
    bottomRight = GraphWindow->AreaToScreen(bottomRight);
  }
  out->left = topLeft.x();
  out->top = topLeft.y();
  out->right = bottomRight.x();
  out->bottom = bottomRight.y();
  out->cellWidth = BoxMetrics().BoxCellWidth;
  out->cellHeight = BoxMetrics().BoxCellHeight;
  out->titleHeight = BoxMetrics().BoxTitleHeight;
  return true;
}

void ServiceSetVariable(const ByteString& name, Value value) { SetBoxVariableValue(name, value); }

void ServiceVisible(Value turtle, bool shown) {
  if (turtle) SetTurtleVisible(turtle, shown);
}

// False tells the caller that the point is not on a visible drawing area and nothing was made.
bool ServiceDrop(const ByteString& name, int screenX, int screenY) {
  if (GraphWindow == nullptr || GraphWindow->View() == nullptr) return false;
  QWidget* view = GraphWindow->View();
  const QPoint client = view->mapFromGlobal(QPoint(screenX, screenY));
  if (!view->isVisible() || !view->rect().contains(client)) return false;
  const QPoint area = GraphWindow->ClientToArea(client);
  MakeVariableBox(name, area.x(), area.y());
  return true;
}

// Answers 0 for a hidden box as well as for a turtle that is no box.
Value ServiceShownTurtle(Value record) {
  Value turtle = FindTurtle(GetString(GetRef(record, name_record::kName)));
  return turtle && IsBox(turtle) && IsShown(turtle) ? turtle : Value();
}

// The entries are matched by position, so their order must follow the members of TurtleBoxService.
const TurtleBoxService kBoxService = {ServiceLayout, ServiceSetVariable, ServiceVisible, ServiceDrop,
                                      ServiceShownTurtle};

// ---- `printto` of a box variable ------------------------------------------------------

bool ShowPrintBox(const ByteString& name) {
  Value turtle = FindTurtle(name);
  if (!turtle) return false;
  // A box that already has the marked lines kind keeps it.
  SetTurtleBoxMode(turtle, 4, true, true);
  return true;
}

bool ShowsBox(const ByteString& name) {
  Value turtle = FindTurtle(name);
  return turtle && IsBox(turtle);
}

const PrintBoxService kPrintBoxService = {ShowPrintBox, ShowsBox};

}  // namespace

// Takes one of three ways: the mode changes and everything about the box is set up anew; a box
// stays a box but gets another kind; or nothing is to be done. With `ownBatch` false both the
// opening and the flush of the batch are left to the caller.
void SetTurtleBoxMode(Value turtleValue, uint8_t kind, bool ownBatch, bool on) {
  if (!turtleValue) return;
  Root turtle(turtleValue);
  if (ownBatch) BeginRedraw();
  if (IsBox(turtle) != on) {
    InvalidateTurtle(turtle);
    // The byte is set first, so the turtle already counts as a box while its fields are filled in
    // and its image is rendered.
    SetU8(turtle, turtle::kBoxKind, on ? 1 : 0);
    SetRef(turtle, turtle::kShape, EmptyImage());
    ClearBoxFields(turtle);
    const ByteString name = TurtleName(turtle);
    if (on) {
      // Finds the name's record or makes it. Without one there is nothing to show, and the turtle
      // goes back to being no box below.
      Root record(InternName(name));
      if (record.get()) {
        MarkShown(record, true);
        if (kind != 0) {
          SetKindBits(turtle, kind);
          if (kind == kLinesKind || kind == kMarkedLinesKind) SetI16(turtle, turtle::kBoxOffset, -1);
        }
        Value shape = RenderBoxImage(false, turtle, record);
        SetRef(turtle, turtle::kShape, shape);
      } else {
        SetU8(turtle, turtle::kBoxKind, 0);
      }
    } else if (Value record = LookupName(NameStore.NameTree, name)) {
      MarkShown(record, false);
    }
    // Reached when the mode was turned off and when turning it on failed. The turtle gets the
    // default turtle's shape, not the one it had before it became a box; without a default shape
    // the empty image stays.
    if (!IsBox(turtle) && gTurtleRoots.defaultTurtle && GetRef(gTurtleRoots.defaultTurtle, turtle::kShape))
      SetRef(turtle, turtle::kShape, GetRef(gTurtleRoots.defaultTurtle, turtle::kShape));
    // A box needs no tint cache, so this drops it on the way in and builds it for the new shape on
    // the way out.
    if (GetU8(turtle, turtle::kFlags) & kFlagTinted) RebuildTintCache(turtle);
    PlaceTurtle(turtle);
  } else if (on && kind != 0) {
    const uint8_t current = BoxKind(turtle);
    // Marked lines already include what is asked for with plain lines, so that request changes
    // nothing.
    if (current != kind && !(current == kMarkedLinesKind && kind == kLinesKind)) {
      InvalidateTurtle(turtle);
      SetKindBits(turtle, kind);
      // An offset other than 0 is kept when the kind changes.
      if (BoxOffset(turtle) == 0) SetI16(turtle, turtle::kBoxOffset, -1);
      PlaceTurtle(turtle);
    }
  }
  if (ownBatch) FlushRedraw();
}

void RefreshVariableBox(Value record) {
  if (!record || !Marked(record)) return;
  const ByteString name = GetString(GetRef(record, name_record::kName));
  Value turtle = FindTurtle(name);
  // The mark can outlast its box; it is taken off here, at the next change of the variable.
  if (!turtle || !IsBox(turtle)) {
    MarkShown(record, false);
    return;
  }
  // A variable set 100 times before the next rendering takes one entry and is drawn once, with its
  // last value.
  if (std::find(gChanged.begin(), gChanged.end(), name) == gChanged.end()) gChanged.push_back(name);
  // Stands outside the test for a new name: a name still queued from a call that met an open batch
  // can get a message again.
  if (!gRenderPosted && GraphWindow != nullptr) {
    gRenderPosted = true;
    platform::PostMessage(GraphWindow, kRenderBoxesMessage);
  }
}

void RenderChangedBoxes() {
  // Cleared before the early return, so that a later change can post again while the queue waits.
  gRenderPosted = false;
  // A batch left open under a message (the step dialog of a motion) keeps its own
  // rectangles: the boxes wait for the next turtle primitive.
  if (gChanged.empty() || RedrawBatch.BatchOpen) return;
  std::vector<ByteString> names;
  // The queue is emptied first, so a name added during rendering goes into a fresh list and does
  // not disturb this loop.
  names.swap(gChanged);
  for (const ByteString& name : names) {
    // Record and turtle are looked up again, as either may have gone since the name was queued.
    Value record = LookupName(NameStore.NameTree, name);
    if (!record || !Marked(record)) continue;
    Value turtle = FindTurtle(name);
    if (turtle && IsBox(turtle)) RenderInOwnBatch(turtle, record);
  }
}

void SetBoxVariableValue(const ByteString& name, Value v) {
  Root value(v);
  Root record(InternName(name));
  Value turtle = FindTurtle(name);
  // The mark must be on before the value changes, because RefreshVariableBox passes over unmarked
  // records.
  if (turtle && IsBox(turtle)) MarkShown(record, true);
  SetVariableRecord(record, value);
  RenderChangedBoxes();
  if (CurrentRunState() == kRunIdle) RefreshMemoryWindow();
}

void MakeVariableBox(const ByteString& fullName, int areaX, int areaY) {
  ByteString name = fullName.substr(0, turtle::kNameLimit);
  Value old = FindTurtle(name);
  // A turtle that is made again stays told if it was among the turtles told now; a new one is not
  // told.
  const bool told = old && (SelectionMask(old) & TellMask());
  TurtleSpec spec;
  spec.name = name;
  // Area points count from the top left and downwards, turtle positions from the centre and
  // upwards. With the centre at (300, 200) the point (350, 120) gives the home (50, 80).
  spec.homeX = areaX - Area.AreaCentreX;
  spec.homeY = Area.AreaCentreY - areaY;
  spec.homeHeading = 0;
  spec.penDown = false;
  spec.shown = true;
  spec.tell = told;
  spec.phaseMode = false;
  spec.shapeSource = ByteString::Ascii("emptyimage");
  Root turtle(MakeTurtle(spec));
  ClearError();
  if (!turtle.get()) return;
  // A turtle that was a box already keeps its kind and picture: MakeTurtle leaves a box's shape
  // alone, and kind 0 asks for no change.
  SetTurtleBoxMode(turtle, 0, true, true);
  ClearError();
}

Value BoxEditTarget(Value turtle, LogoWindow* window, uint32_t code, intptr_t wParam, intptr_t lParam) {
  if (RedrawBatch.BatchOpen) {
    DeferMessage(window, code, wParam, lParam);
    return Value();
  }
  if (!turtle || !IsBox(turtle) || !BoxEditable(turtle)) return Value();
  Value record = LookupName(NameStore.NameTree, TurtleName(turtle));
  if (!record || !Marked(record)) return Value();
  Value value = GetRef(record, name_record::kValue);
  // Refuses a variable without a value and words whose subtype is kWordImage or above; a list
  // passes.
  if (!value || (TagOf(value) == kTagWord && GetU8(value, word_node::kSubtype) >= kWordImage)) return Value();
  return record;
}

void InstallTurtleBoxes() {
  InstallTurtleBoxService(&kBoxService);
  InstallPrintBoxService(&kPrintBoxService);
}

}  // namespace tav
