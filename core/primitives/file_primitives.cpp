/*
 * Runs the primitives for files, folders, lessons, windows and 16-bit operations.
 * `DispatchFilePrimitive` hands definition codes to their own unit and finds a handler for the
 * others in `kTable`. A handler gets the number of inputs, finds their values on the operand
 * stack, and answers a value, or nil when there is none or an error is set. File names are
 * completed to full names before use, and window places travel in a `WindowPlace` between Logo
 * lists and the window services. Since errors travel only in `ErrorState`, a handler has to test
 * it after a conversion before using the result.
 */
#include "core/primitives/file_primitives.h"

#include "core/codes/error_numbers.h"
#include "core/codes/primitive_codes.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/data/char_case.h"
#include "core/primitives/definition_primitives.h"
#include "core/services/desk_window_services.h"
#include "core/heap/error_state.h"
#include "core/primitives/file_names.h"
#include "core/primitives/folders.h"
#include "core/data/input_checks.h"
#include "core/primitives/library_files.h"
#include "core/data/lists.h"
#include "core/data/numbers.h"
#include "core/eval/primitive_handlers.h"
#include "core/names/primitive_name_records.h"
#include "core/syntax/printer.h"
#include "core/syntax/reader.h"
#include "core/heap/roots.h"
#include "core/primitives/source_files.h"
#include "core/heap/stacks.h"
#include "core/primitives/text_io.h"
#include "core/data/values.h"
#include "core/services/window_place_services.h"
#include "core/data/words.h"
#include "platform/directory_search.h"
#include "platform/file_bytes.h"
#include "platform/metrics.h"
#include "platform/program_start.h"
#include "platform/text_codec.h"

namespace tav {
namespace {

// Bounds left, top, width and height in both directions, for the main window, the buttons window
// and lessons alike.
constexpr int kPlaceLimit = 32767;
constexpr uint16_t kBitMask = 65535;
// What `runprogram` answers when a program could not be started: no such file.
constexpr int32_t kProgramNotFound = 2;
// A started program answers its process id raised to at least this, so a smaller answer means
// failure: id 7 gives 32, id 4711 gives 4711.
constexpr int32_t kFirstStartedResult = 32;

using Runner = Value (*)(int inputs);

// ---- Helpers ------------------------------------------------------------------------------

Value Item(Value list, int n) {
  // Counts from 0 and gives nil past the end: item 1 of [a b] is b, item 2 is nil. The empty list
  // is a value of its own, so it is turned into nil before the walk.
  Value cell = IsEmptyList(list) ? Value() : list;
  while (cell && n-- > 0) cell = ListNext(cell);
  return cell ? ListFirst(cell) : Value();
}

int ItemCount(Value list) { return IsEmptyList(list) ? 0 : CountOf(list); }

// Pushing from left to right makes the first number the first item, since `MakeList` takes the
// topmost operands in the order they were pushed.
Value NumberList(std::initializer_list<int32_t> numbers) {
  for (int32_t n : numbers) PushOperand(IntegerWord(n));
  return MakeList(static_cast<int>(numbers.size()));
}

// A title as a list, as the window's caption reads; the empty list for an empty one or
// one that does not read.
Value TitleList(const ByteString& title) {
  if (title.empty()) return EmptyList;
  Value list = ParseText(title);
  // A caption is free text and need not read as Logo. The reader's error is cleared here,
  // otherwise asking for a window's size would fail because of its title.
  if (ErrorState.ErrorCode) {
    ClearError();
    return EmptyList;
  }
  return EmptyIfNil(list);
}

// The text of a title item: a word's own, any other value printed; an image is 3074.
bool TitleText(Value item, ByteString* title) {
  if (IsImage(item)) {
    SetError(kErrorBadListItem, item);
    return false;
  }
  *title = IsWord(item) ? WordText(item) : ValueToString(item);
  // Printing a value can fail as well, so the error state decides, not the text.
  return !ErrorState.ErrorCode;
}

// left, top, width and height from the first four items of a list.
bool ReadPlace(Value list, WindowPlace* place) {
  // The order of the pointers is the order of the list items. On a false result the place may be
  // partly filled and must not be used.
  int* fields[] = {&place->left, &place->top, &place->width, &place->height};
  for (int i = 0; i < 4; ++i) {
    *fields[i] = GetIntegerInput(Item(list, i), -kPlaceLimit, kPlaceLimit);
    if (ErrorState.ErrorCode) return false;
  }
  return true;
}

// Both bounds are included. The `Check...` functions answer true when they refuse a value, with
// the error already set, which is why true leads to a failure return here and in the handlers.
bool HasLengthIn(Value list, int minimum, int maximum) {
  if (CheckList(list)) return false;
  int n = ItemCount(list);
  if (n < minimum || n > maximum) {
    SetError(kErrorBadItemCount, list);
    return false;
  }
  return true;
}

// A name input completed in a folder with an extension; false with the error set.
bool CompletedName(Value input, const ByteString& folder, std::string_view extension, ByteString* name) {
  // On a refused input `name` keeps its old value, and the error is already set.
  if (CheckNameWord(input)) return false;
  *name = WordText(input);
  CompletePath(*name, folder, extension);
  return true;
}

// ---- Files ----------------------------------------------------------------------------------

Value EditFile(int inputs) {
  // On a wrong count the inputs have already been dropped, so the handler must return without
  // popping anything.
  if (CheckInputCountDropping(inputs, 0, 1)) return Value();
  Root input(inputs == 1 ? PopOperand() : Value());
  // The input is popped before this test, so the operand stack is balanced on this error path too.
  if (TextIo.InputFromFile) {
    SetError(kErrorEditWhileLoading);
    return Value();
  }
  ByteString name;
  if (inputs == 1) {
    // The empty list asks for the editor's default file name, while no input at all leaves the
    // name empty.
    if (IsEmptyList(input)) {
      name = FileEditor().defaultFileName();
    } else if (CheckNonImageWord(input)) {
      return Value();
    } else {
      name = WordText(input);
    }
  }
  // An empty name reaches the editor as it is. Any other, the default name included, is completed:
  // "test" becomes test.lgo in the project folder.
  if (!name.empty()) CompleteFileName(name, ".lgo");
  FileEditor().open(name);
  return Value();
}

// A found file or folder with its sort keys worked out once, so that sorting need not split the
// names again.
struct ListedEntry {
  ByteString name;  // lower-cased
  uint64_t size;
  bool folder;
  // The parts after and before the last ".", without the "." itself.
  ByteString extension, base;
};

// Splits at the last ".": "A.B.LGO" gives base "a.b" and extension "lgo". Without a "." the
// extension is empty and the base is the whole name. Lower-casing first makes the order
// independent of case.
ListedEntry Listed(const FolderEntry& entry) {
  ListedEntry listed{ByteString(), entry.size, entry.folder, ByteString(), ByteString()};
  for (size_t i = 0; i < entry.name.size(); ++i) listed.name.push_back(AnsiLowerChar(entry.name[i]));
  size_t dot = listed.name.view().rfind('.');
  listed.base = dot == std::string_view::npos ? listed.name : listed.name.substr(0, dot);
  if (dot != std::string_view::npos) listed.extension = listed.name.substr(dot + 1);
  return listed;
}

// The entries one pattern asks for; false when the input is no name.
bool SearchPattern(Value input, std::vector<ListedEntry>* entries) {
  // A nil input stands for everything in the project folder. Matches are appended, so several
  // patterns build up one list, and an entry that fits two of them is listed twice.
  ByteString pattern;
  bool folders = false;
  if (input) {
    if (CheckNameWord(input)) return false;
    pattern = WordText(input);
    // The first "<" asks for folders and is taken out of the pattern. Where nothing follows it, a
    // wildcard is added: "sub\<" becomes "sub\*.*" and "a<" becomes "a*.*", while "<a" becomes "a"
    // and gets ".*" from the completion below.
    size_t mark = pattern.view().find('<');
    if (mark != std::string_view::npos) {
      folders = true;
      bool atEnd = mark + 1 == pattern.size();
      pattern = pattern.substr(0, mark) + pattern.substr(mark + 1);
      if (atEnd || pattern.empty() || pattern.back() == '\\') pattern.appendAscii("*.*");
    }
    CompletePath(pattern, Folders.CurrentFolder, folders ? ".*" : ".lgp");
  } else {
    // The project folder has no trailing "\", so the separator is part of the added text.
    pattern = Folders.CurrentFolder + ByteString::Ascii("\\*.*");
  }
  // The folder part and the name pattern; a name with a drive but no folder is at the
  // drive's root.
  size_t slash = pattern.view().find_last_of("\\/");
  // "C:\logo\*.lgp" splits into folder "C:\logo" and names "*.lgp"; "C:*.lgp" splits into "C:" and
  // "*.lgp".
  size_t colon = pattern.view().find(':');
  ByteString folder, names;
  if (slash != std::string_view::npos) {
    // For a "\" in first place the part before it would be empty, so the root is named explicitly.
    folder = slash == 0 ? ByteString::Ascii("\\") : pattern.substr(0, slash);
    names = pattern.substr(slash + 1);
  } else {
    folder = colon == std::string_view::npos ? Folders.CurrentFolder : pattern.substr(0, colon + 1);
    names = colon == std::string_view::npos ? pattern : pattern.substr(colon + 1);
  }
  for (const FolderEntry& entry : SearchFolder(HostFolderName(folder), names, folders))
    entries->push_back(Listed(entry));
  return true;
}

Value Directory(int inputs) {
  std::vector<ListedEntry> entries;
  bool ok = true;
  if (inputs == 0) {
    SearchPattern(Value(), &entries);
  } else {
    // `PickOperand(0)` is the topmost input, so counting down handles the patterns in the order
    // they were given. The first bad one ends the loop with its error set.
    for (int i = inputs - 1; i >= 0 && ok; --i) ok = SearchPattern(PickOperand(i), &entries);
  }
  // The inputs go in the failure case as well, and before any result is pushed, because the
  // `MakeList` calls below count operands from the top.
  DropOperands(inputs);
  if (!ok) return Value();
  // Folders come first, then extensions in order, then bases: folder "z", "b.lgo", "a.txt". The
  // stable sort keeps entries with equal keys in the order they were found.
  std::stable_sort(entries.begin(), entries.end(), [](const ListedEntry& a, const ListedEntry& b) {
    if (a.folder != b.folder) return a.folder;
    if (a.extension != b.extension) return a.extension < b.extension;
    return a.base < b.base;
  });
  for (const ListedEntry& entry : entries) {
    PushOperand(MakeWord(entry.name));
    // A size beyond 2147483647 does not fit an integer word, so 3000000000 bytes become a real
    // number.
    PushOperand(entry.size <= static_cast<uint64_t>(INT32_MAX)
                    ? IntegerWord(static_cast<int32_t>(entry.size))
                    : NumberWord(NumberRecord::Real(static_cast<long double>(entry.size))));
    // The pair takes the place of its name and size on the stack. After the loop there is one
    // operand for each entry, which the last `MakeList` gathers; no entries give a list of none.
    Value pair = MakeList(2);
    PushOperand(pair);
  }
  return MakeList(static_cast<int>(entries.size()));
}

Value EraseFile(int) {
  Root input(PopOperand());
  ByteString name;
  if (!CompletedName(input, Folders.CurrentFolder, ".lgo", &name)) return Value();
  // The file must open for reading before it is deleted. Both failures give the same error, with
  // the word as the program wrote it and not the completed name.
  if (FileOpenStatus(name) != 0 || RemoveFile(name) != 0) SetError(kErrorCannotOpenFile, input);
  return Value();
}

Value FileExistsPrimitive(int) {
  Root input(PopOperand());
  ByteString name;
  // Only an input that is no name is an error; a missing file answers false.
  if (!CompletedName(input, Folders.CurrentFolder, ".lgo", &name)) return Value();
  return BooleanWord(FileExists(name));
}

// ---- Programs and windows -----------------------------------------------------------------

// The host argument vector of a command line: a program named with a folder goes through
// the file-name mapping, a bare name is looked for along PATH.
std::vector<std::string> HostArguments(const ByteString& line) {
  std::vector<std::string> argv;
  for (const ByteString& arg : SplitCommandLine(line)) {
    // `argv` is empty only for the program itself, so later arguments keep their text: in
    // "C:\tools\a /x" the first part is mapped to a host path and "/x" is left alone.
    bool withFolder = arg.view().find_first_of("\\/:") != std::string_view::npos;
    argv.push_back(argv.empty() && withFolder ? HostFileName(arg) : ToUtf8(arg));
  }
  return argv;
}

Value RunProgram(int inputs) {
  if (CheckInputCountDropping(inputs, 1, 2)) return Value();
  if (inputs == 2) {
    PopIntegerInput(0, 4);  // the show mode: a started program places its own windows here
    // The show mode lies above the command line, so the command line is still on the stack when
    // the mode is refused and has to be popped here.
    if (ErrorState.ErrorCode) {
      PopOperand();
      return Value();
    }
  }
  Root line(PopOperand());
  if (IsImage(line)) {
    SetError(kErrorBadWord, line);
    return Value();
  }
  // A list is accepted too: its printed text is the command line.
  ByteString text = ValueToString(line);
  if (ErrorState.ErrorCode) return Value();
  std::vector<std::string> argv = HostArguments(text);
  StartOptions options;
  std::string folder = HostFolderName(Folders.CurrentFolder);
  // When the project folder does not exist on the host, the start options keep their default
  // folder.
  if (KindOfPath(folder) == PathKind::kFolder) options.folder = folder;
  pid_t pid = 0;
  // Failure to start is an answer, not a Logo error. The order of the tests matters: `argv[0]` may
  // be read only when there is one, and it is empty for a name that has no host path.
  if (argv.empty() || argv[0].empty() || !StartProgram(argv, options, &pid)) return IntegerWord(kProgramNotFound);
  return IntegerWord(std::max<int32_t>(kFirstStartedResult, static_cast<int32_t>(pid)));
}

Value SetLogoSize(int) {
  Root list(PopOperand());
  if (IsEmptyList(list)) {
    MainWindowPlace().maximize();
    return Value();
  }
  // Four items give the place, a fifth the window state, a sixth the title.
  if (!HasLengthIn(list, 4, 6)) return Value();
  WindowPlace place;
  if (!ReadPlace(list, &place)) return Value();
  // States 0 to 4 are indexes into `kShowCommands`; 5 means full screen and has to be replaced
  // before the table is used. Without a fifth item the state is 0.
  int state = ItemCount(list) >= 5 ? GetIntegerInput(Item(list, 4), 0, 5) : 0;
  if (ErrorState.ErrorCode) return Value();
  if (ItemCount(list) == 6) {
    if (!TitleText(Item(list, 5), &place.title)) return Value();
    place.hasTitle = true;
  }
  if (state == 5) {
    // Full screen: frame, caption and menu lie outside the screen.
    using namespace platform::metrics;
    place.left = -kFrameWidth;
    place.width = ScreenWidth() + 2 * kFrameWidth;
    // The height is worked out from `top`, so it must follow it. With frame height 4, caption 20,
    // menu 20 and a screen 600 high, top is -44 and the height 600 + 4 + 44 = 648, which leaves 4
    // below the screen. The four numbers of the list are overwritten.
    place.top = -(kFrameHeight + kCaptionHeight + kMenuHeight);
    place.height = ScreenHeight() + kFrameHeight - place.top;
    state = 0;
  }
  place.showCommand = kShowCommands[state];
  MainWindowPlace().setPlace(place);
  return Value();
}

Value GetLogoSize(int) {
  WindowPlace place = MainWindowPlace().place();
  // Looks the show command up backwards. One that is not in the table reads as 0, and 5 is never
  // answered, so a full-screen window shows only in its place numbers.
  int state = 0;
  for (int i = 0; i < 5; ++i)
    if (kShowCommands[i] == place.showCommand) state = i;
  Root title(TitleList(place.title));
  // The items are pushed in the order `SetLogoSize` reads them, so the answer can be given back to
  // it.
  for (int n : {place.left, place.top, place.width, place.height, state}) PushOperand(IntegerWord(n));
  PushOperand(title);
  return MakeList(6);
}

Value SetButtonsSize(int) {
  Root list(PopOperand());
  if (IsEmptyList(list)) {
    // A null place takes the role that `maximize` has for the main window: the list held no
    // numbers to pass on.
    ButtonsWindow().setPlace(nullptr);
    return Value();
  }
  if (!HasLengthIn(list, 4, 5)) return Value();
  WindowPlace place;
  if (!ReadPlace(list, &place)) return Value();
  // There is no state item here, so the title is the fifth item, not the sixth as in
  // `SetLogoSize`.
  if (ItemCount(list) == 5) {
    if (!TitleText(Item(list, 4), &place.title)) return Value();
    place.hasTitle = true;
  }
  ButtonsWindow().setPlace(&place);
  return Value();
}

Value GetButtonsSize(int) {
  WindowPlace place = ButtonsWindow().place();
  Root title(place.hasTitle ? TitleList(place.title) : Value());
  for (int n : {place.left, place.top, place.width, place.height}) PushOperand(IntegerWord(n));
  // The list has four items without a title and five with one, the two lengths `SetButtonsSize`
  // accepts.
  if (!place.hasTitle) return MakeList(4);
  PushOperand(title);
  return MakeList(5);
}

Value SetButtons(int inputs) {
  // Only the count is passed on and nothing is dropped here, unlike in `ChooserPrimitive`: the
  // inputs are left on the operand stack for the window service.
  ButtonsWindow().setButtons(inputs);
  return Value();
}
Value Buttons(int inputs) { return ButtonsWindow().buttons(inputs); }
Value ShowButtons(int) {
  ButtonsWindow().show(true);
  return Value();
}
Value HideButtons(int) {
  ButtonsWindow().show(false);
  return Value();
}

Value Debug(int) {
  Root input(PopOperand());
  Debugger().debug(input);
  return Value();
}
Value Pause(int) {
  Debugger().pause();
  return Value();
}

Value LoadProblem(int inputs) {
  if (CheckInputCountDropping(inputs, 1, 2)) return Value();
  // The layout is the second input and so lies on top; it has to be popped before the name.
  Root layoutList(inputs == 2 ? PopOperand() : Value());
  Root input(PopOperand());
  LessonLayout layout;
  if (inputs == 2) {
    if (CheckList(layoutList)) return Value();
    if (ItemCount(layoutList) != 5) {
      SetError(kErrorBadItemCount, layoutList);
      return Value();
    }
    int* fields[] = {&layout.left, &layout.top, &layout.width, &layout.height};
    for (int i = 0; i < 4; ++i) {
      *fields[i] = GetIntegerInput(Item(layoutList, i), -kPlaceLimit, kPlaceLimit);
      if (ErrorState.ErrorCode) return Value();
    }
    // The range 0 to 3 fits the narrow type. The cast comes before the error test, but a refused
    // value leaves through the return below and the layout is not used.
    layout.style = static_cast<uint8_t>(GetIntegerInput(Item(layoutList, 4), 0, 3));
    if (ErrorState.ErrorCode) return Value();
  }
  ByteString name;
  if (!CompletedName(input, Folders.ProblemFolder, ".txt", &name)) return Value();
  if (!FileExists(name)) {
    // The error carries the completed name, so it tells in which folder the lesson was looked for.
    SetError(kErrorCannotOpenFile, MakeWord(name));
    return Value();
  }
  LessonWindows().open(name, inputs == 2 ? &layout : nullptr);
  return Value();
}

Value CloseProblem(int) {
  Root input(PopOperand());
  if (IsEmptyList(input)) {
    LessonWindows().close(nullptr);
    return Value();
  }
  ByteString name;
  // Completed just as in `LoadProblem`, so the same short name gives the same full name as long as
  // the problem folder has not been changed in between.
  if (!CompletedName(input, Folders.ProblemFolder, ".txt", &name)) return Value();
  LessonWindows().close(&name);
  return Value();
}

Value ChooserPrimitive(int inputs) {
  // The inputs stay on the stack while the chooser works. The answer is held by a `Root` before
  // they are dropped.
  Root chosen(Chooser().choose(inputs));
  DropOperands(inputs);
  return chosen.get();
}

// The screen point of a turtle point given as [x y] (reals truncated), or of the drawing
// area's top-left corner for the empty list; false with the error set.
bool ScreenPointOf(Value input, int* screenX, int* screenY) {
  int xy[2];
  if (IsEmptyList(input)) {
    DrawingAreaPoints().topLeftTurtlePoint(&xy[0], &xy[1]);
  } else {
    if (CheckTwoItemList(input)) return false;
    for (int i = 0; i < 2; ++i) {
      NumberRecord n;
      if (!GetNumberInput(Item(input, i), n)) return false;
      // Cuts toward zero: 3.7 gives 3 and -3.7 gives -3.
      long double v = std::trunc(n.AsReal());
      // Clamping comes before the cast, because converting a real outside the range of int is
      // undefined. Half the range leaves room for adding offsets afterwards.
      xy[i] = static_cast<int>(std::clamp<long double>(v, INT32_MIN / 2, INT32_MAX / 2));
    }
  }
  DrawingAreaPoints().turtleToScreen(xy[0], xy[1], screenX, screenY);
  return true;
}

Value WindowsPosition(int) {
  Root input(PopOperand());
  int x = 0, y = 0;
  if (!ScreenPointOf(input, &x, &y)) return Value();
  return NumberList({x, y});
}

Value SetMousePosition(int) {
  Root input(PopOperand());
  int x = 0, y = 0;
  // When the input is refused the pointer stays where it is and the error stands.
  if (ScreenPointOf(input, &x, &y)) DrawingAreaPoints().movePointer(x, y);
  return Value();
}

// ---- Bits -------------------------------------------------------------------------------------

template <uint16_t kStart, typename Op>
Value BitOperation(int inputs, Op op) {
  // `kStart` is the value that changes nothing for the operation, and also the answer when there
  // are no inputs. For `And` with 12 and 10: 65535 & 12 = 12, then 12 & 10 = 8.
  uint32_t result = kStart;
  for (int i = inputs - 1; i >= 0; --i) {
    // Inputs are looked at, not popped, so the one drop after the loop is right even when a bad
    // input ends it early.
    int32_t n = GetIntegerInput(PickOperand(i), 0, kBitMask);
    if (ErrorState.ErrorCode) break;
    result = op(result, static_cast<uint32_t>(n));
  }
  DropOperands(inputs);
  return ErrorState.ErrorCode ? Value() : IntegerWord(static_cast<int32_t>(result & kBitMask));
}

Value And(int inputs) { return BitOperation<kBitMask>(inputs, [](uint32_t a, uint32_t b) { return a & b; }); }
Value Or(int inputs) { return BitOperation<0>(inputs, [](uint32_t a, uint32_t b) { return a | b; }); }
Value Xor(int inputs) { return BitOperation<0>(inputs, [](uint32_t a, uint32_t b) { return a ^ b; }); }
Value Not(int) {
  int32_t n = PopIntegerInput(0, kBitMask);
  // Subtracting from 65535 flips all 16 bits: 5 gives 65530.
  return ErrorState.ErrorCode ? Value() : IntegerWord(kBitMask - n);
}

Value Ignore(int inputs) {
  DropOperands(inputs);
  return Value();
}

// ---- The table ----------------------------------------------------------------------------

Value SetDemoFolder(int) { return PrimitiveSetFolder(FolderKind::kDemo); }
Value SetProblemFolder(int) { return PrimitiveSetFolder(FolderKind::kProblem); }
Value SetImageFolder(int) { return PrimitiveSetFolder(FolderKind::kImage); }
Value SetWaveFolder(int) { return PrimitiveSetFolder(FolderKind::kWave); }
Value SetScreenFolder(int) { return PrimitiveSetFolder(FolderKind::kScreen); }

// Each handler has the same signature, so handlers of other units can stand in the table directly.
// `PrimitiveSetFolder` takes a folder kind instead of a count, hence the small wrappers above.
struct Entry {
  uint16_t code;
  Runner run;
};

// The order has no meaning, as `RunnerOf` compares code by code. A code entered twice would run
// its first entry.
constexpr Entry kTable[] = {
    {kCodeSave, PrimitiveSave},
    {kCodeLoad, PrimitiveLoad},
    {kCodeSetPath, PrimitiveSetPath},
    {kCodePath, PrimitivePath},
    {kCodeEditFile, EditFile},
    {kCodeDir, Directory},
    {kCodeAppend, PrimitiveAppend},
    {kCodeEraseFile, EraseFile},
    {kCodeFileP, FileExistsPrimitive},
    {kCodeLoadPath, PrimitiveLoadPath},
    {kCodeSetDemoFolder, SetDemoFolder},
    {kCodeSetProblemFolder, SetProblemFolder},
    {kCodeSetImageFolder, SetImageFolder},
    {kCodeSetWaveFolder, SetWaveFolder},
    {kCodeLoadLibrary, PrimitiveLoadLibrary},
    {kCodeSaveLibrary, PrimitiveSaveLibrary},
    {kCodeSetButtons, SetButtons},
    {kCodeButtons, Buttons},
    {kCodeShowButtons, ShowButtons},
    {kCodeHideButtons, HideButtons},
    {kCodeDebug, Debug},
    {kCodePause, Pause},
    {kCodeSetButtonsSize, SetButtonsSize},
    {kCodeButtonsSize, GetButtonsSize},
    {kCodeLoadProblem, LoadProblem},
    {kCodeCloseProblem, CloseProblem},
    {kCodeRunProgram, RunProgram},
    {kCodeSetLogoSize, SetLogoSize},
    {kCodeLogoSize, GetLogoSize},
    {kCodeChooser, ChooserPrimitive},
    {kCodeSetScreenFolder, SetScreenFolder},
    {kCodeDotWindowsPos, WindowsPosition},
    {kCodeIgnore, Ignore},
    {kCodeSetMousePos, SetMousePosition},
    {kCodeDotAnd, And},
    {kCodeDotOr, Or},
    {kCodeDotXor, Xor},
    {kCodeDotNot, Not},
};

Runner RunnerOf(uint16_t code) {
  for (const Entry& e : kTable)
    if (e.code == code) return e.run;
  return nullptr;
}

}  // namespace

Value DispatchFilePrimitive(uint16_t code, int inputCount) {
  // This test comes before the table, so a definition code listed in `kTable` would not be reached
  // there.
  if (IsDefinitionPrimitive(code)) return DispatchDefinitionPrimitive(code, inputCount);
  Runner run = RunnerOf(code);
  if (!run) return UnknownPrimitive(code, inputCount);
  Value result = run(inputCount);
  // Must follow the handler, since only then is it known whether an error was set.
  NameFailingPrimitive(code);
  return result;
}

void InstallFilePrimitives() {
  InstallGroupDispatcher(PrimitiveGroup::File, DispatchFilePrimitive);
}

}  // namespace tav
