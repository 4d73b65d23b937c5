/*
 * Opens the chooser that suits a primitive and gives back, as text, what the user picked for its
 * input. ChooseInputFor offers the request to the extension DLLs first; RunChooser then sets the
 * shared ChooserButtons, lets OpenChooser route by primitive code, and settles the end code and
 * the text. The helpers in between return a chooser end code, or -1 when a starting value was
 * refused and the error state is set. The chooser menu and the primitive that returns an
 * instruction list build on the same choosers. InstallChoosers registers these entry points for
 * the rest of the program.
 */
#include "media/chooser_dispatch.h"

#include <string>

#include "core/codes/error_numbers.h"
#include "core/codes/primitive_codes.h"
#include "core/data/input_checks.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/libraries/extension_libraries.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/names/primitive_table.h"
#include "core/primitives/file_names.h"
#include "core/primitives/folders.h"
#include "core/services/desk_window_services.h"
#include "core/services/image_chooser_services.h"
#include "core/services/run_state.h"
#include "core/services/screen_chooser_services.h"
#include "core/syntax/reader.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "frame/file_dialogs.h"
#include "frame/help_contexts.h"
#include "frame/main_window.h"
#include "frame/text_window.h"
#include "media/angle_chooser.h"
#include "media/chooser_frame.h"
#include "media/chooser_menu.h"
#include "media/chooser_texts.h"
#include "media/colour_chooser.h"
#include "media/command_choosers.h"
#include "media/font_chooser.h"
#include "media/list_choosers.h"
#include "media/phase_chooser.h"
#include "media/text_colour_chooser.h"
#include "media/turtle_chooser.h"
#include "media/turtle_text_chooser.h"
#include "media/wave_file_dialog.h"
#include "media/universal_chooser.h"

namespace tav {
namespace {

// Marks a colour that holds a palette index instead of red, green and blue: index 4 is 0x01000004.
constexpr uint32_t kIndexColour = 0x01000000;

// A step of the dispatch that failed has set the error state; the chooser opens nothing.
struct Start {
  bool ok = true;
};

// For the choosers that take no starting value. True means one was given and the error is set, so
// the caller must return -1 without opening anything.
bool RefuseInitial(const Value* initial) {
  if (initial == nullptr) return false;
  SetError(kErrorTooManyInputs);
  return true;
}

// The colour the chooser starts from: the initial value (a list [r g b], else a palette
// index 0 to 15), else the current colour when Do it is allowed, else the default.
bool InitialColour(const Value* initial, uint32_t current, uint32_t fallback, uint32_t* colour) {
  if (initial == nullptr) {
    *colour = ChooserButtons.ChooserDoItAllowed ? current : fallback;
    return true;
  }
  // The empty list needs its own test; with it, the RGB parser and not the integer check below
  // judges an empty list.
  if (IsList(*initial) || IsEmptyList(*initial)) {
    uint32_t rgb = 0;
    if (!ChooserFacts().parseRgbList(*initial, &rgb)) return false;
    *colour = rgb;
    return true;
  }
  // GetIntegerInput reports a bad value through the error state, so the index is used only after
  // ErrorCode has been looked at.
  const int32_t index = GetIntegerInput(*initial, 0, 15);
  if (ErrorState.ErrorCode) return false;
  *colour = kIndexColour + static_cast<uint32_t>(index);
  return true;
}

// Without a starting value, `current` is taken as it is, not checked against `low` and `high`. A
// given value counts as good only if ErrorCode is clear afterwards, so an error left over from
// before the call would refuse it too.
bool InitialNumber(const Value* initial, int current, int low, int high, int* number) {
  if (initial == nullptr) {
    *number = current;
    return true;
  }
  *number = GetIntegerInput(*initial, low, high);
  return !ErrorState.ErrorCode;
}

// A given heading is a whole number from -360 to 360, while the turtle's own may have a fraction,
// hence the long double.
bool InitialHeading(const Value* initial, long double* heading) {
  if (initial == nullptr) {
    *heading = ChooserFacts().currentHeading();
    return true;
  }
  *heading = GetIntegerInput(*initial, -360, 360);
  return !ErrorState.ErrorCode;
}

// A folder word completed against `base`, as `setpath` would make it, without setting
// any folder; error 38 when it names none.
bool FolderOfWord(const Value* initial, const ByteString& base, ByteString* folder) {
  *folder = base;
  // The folder is already set to `base` here, so a missing starting value, and the empty word
  // below, both succeed with that folder.
  if (initial == nullptr) return true;
  Root word(*initial);
  // Comes before the word check so that an empty word means the base folder and is not judged as a
  // path.
  if (IsWord(word) && !IsImage(word) && WordLength(word) == 0) return true;
  if (CheckNonImageWord(word)) return false;
  ByteString text = WordText(word);
  CompletePath(text, base, "");
  // The completed path is checked before it reaches the caller, so on failure `folder` still holds
  // `base`.
  if (!CheckFolderPath(text, true)) {
    SetError(kErrorNoSuchFolder, word);
    return false;
  }
  *folder = text;
  return true;
}

// The dialog opens on the pattern * completed with the folder and .lgo. The text is filled even
// after a cancel, and RunChooser clears it then.
int RunEditFileChooser(LogoWindow* owner, ByteString* text, const Value* initial) {
  ByteString folder;
  if (!FolderOfWord(initial, Folders.CurrentFolder, &folder)) return -1;
  ByteString path = ByteString::Ascii("*");
  CompletePath(path, folder, ".lgo");
  const FileDialogRequest request = LogoFilesRequest(true, kTextOpenFileTitle, kHelpEditFile);
  const int code = FileDialog(owner, &path, request);
  *text = EditFileText(path);
  // The file dialog's OK is the chooser's Insert.
  return code == kChooserInsert ? kChooserInsert : kChooserCancel;
}

// The image-file dialog's choice as the primitive's text; `menuForm` (the chooser menu)
// gives a file always as the quoted name.
int RunImageChooser(LogoWindow* owner, uint16_t code, ByteString* text, const ByteString& folder, uint32_t help,
                    bool cursor, bool menuForm = false) {
  ImageFileRequest request;
  request.primitive = code;
  request.folder = folder;
  request.cursorMode = cursor;
  request.helpContext = help;
  request.doItAllowed = ChooserButtons.ChooserDoItAllowed;
  request.insertAllowed = ChooserButtons.ChooserInsertAllowed;
  ByteString name;
  PhaseSet phases;
  // Fills in both the name and the phases, which the text forms below need together.
  const int end = OpenLogoImageFile(owner, &name, request, &phases);
  // The dialog has its own code for a cancel, translated here. Its other end codes pass through
  // unchanged, and RunChooser and RunChooserMenu compare them directly with the chooser codes.
  if (end == kImageChoiceCancelled) {
    text->clear();
    return kChooserCancel;
  }
  if (code == kCodeLoadImage) {
    *text = LoadImageText(name, phases, folder);
  } else {
    *text = ImageChoiceText(name, phases, folder, PrimitiveNameText(kCodeItem, 1),
                            PrimitiveNameText(kCodeLoadImage, 1), menuForm);
  }
  return end;
}

// The text depends on both the current folder and the folder the dialog started in, so both are
// passed on. It is built whatever the end code, and the callers clear it after a cancel.
int RunScreenChooser(LogoWindow* owner, ByteString* text, bool loading, const Value* initial) {
  ByteString folder;
  if (!FolderOfWord(initial, Folders.ScreenFolder, &folder)) return -1;
  ByteString name;
  const int end = loading ? LoadScreenDialog(owner, &name, folder) : SaveScreenDialog(owner, &name, folder);
  *text = ScreenFileText(name, loading, Folders.CurrentFolder, folder);
  return end;
}

// `base` is the heading the angle is measured from, `angle` the value the chooser starts with, and
// `direction` is 1 or, for a left turn, -1.
int RunAngle(LogoWindow* owner, ByteString* text, long double base, long double angle, int direction) {
  AngleRequest request;
  request.base = base;
  request.angle = angle;
  request.direction = direction;
  request.doItAllowed = ChooserButtons.ChooserDoItAllowed;
  request.insertAllowed = ChooserButtons.ChooserInsertAllowed;
  return RunAngleChooser(owner, text, request);
}

// Builds the text before the end code is looked at; RunChooser and RunChooserMenu both clear it
// when the dialog was cancelled.
int RunWave(LogoWindow* owner, ByteString* text, const ByteString& folder) {
  ByteString name;
  const int end = RunWaveFileDialog(owner, &name, folder);
  *text = WaveFileText(name, folder);
  return end;
}

// The universal chooser, and the command chooser after it when it could not serve the
// name and the caller allows the list.
int RunUniversal(LogoWindow* owner, uint16_t code, ByteString* text, const ChooserFlags& flags) {
  int end = RunUniversalChooser(owner, text, code, kChooserInsert);
  // When the list is not allowed, kChooserCommandList goes back to the caller, and RunChooser
  // reports it with an empty text.
  if (end == kChooserCommandList && flags.commandListAllowed) end = RunCommandChooser(owner, text);
  return end;
}


// The primitives whose input is a place, a point or a rectangle on the drawing: picked
// there by the mouse when the pickers are installed, else the universal chooser. The
// window and wrap rectangles are picked only where the chooser may insert.
int OpenPlacePicker(LogoWindow* owner, uint16_t code, ByteString* text, const ChooserFlags& flags,
                    const Value* initial) {
  if (RefuseInitial(initial)) return -1;
  // The caller can rule out picking on the drawing with noPickers even where the pickers are
  // installed.
  const bool pickers = !flags.noPickers && PickersInstalled();
  switch (code) {
    case kCodeForward:
    case kCodeBack:
      if (pickers) return PickPoint(owner, code, text);
      break;
    case kCodeSetPos:
    case kCodeSetXY:
      if (pickers) return PickCoordinates(owner, code, text);
      break;
    case kCodeWindow:
    case kCodeWrap:
      if (pickers && ChooserButtons.ChooserInsertAllowed) return PickRectangle(owner, code, text);
      break;
    // Getimage, insidep and outsidep arrive here; their input is a rectangle, picked whichever
    // buttons are allowed.
    default:
      if (pickers) return PickRectangle(owner, code, text);
      break;
  }
  return RunUniversal(owner, code, text, flags);
}

// Left and right turn from the turtle's heading; setheading starts at it.
int OpenAngleChooser(LogoWindow* owner, uint16_t code, ByteString* text, const Value* initial) {
  long double heading = 0;
  if (!InitialHeading(initial, &heading)) return -1;
  // Setheading measures from 0 and starts at the heading, while a turn measures from the heading
  // and starts at 0. At heading 90, setheading gets base 0 and angle 90; left gets base 90, angle
  // 0 and direction -1. A value given for left or right thus stands for the heading turned from,
  // not for the size of the turn.
  if (code == kCodeSetHeading) return RunAngle(owner, text, 0, heading, 1);
  return RunAngle(owner, text, heading, 0, code == kCodeLeft ? -1 : 1);
}

// The colour choosers start from the given colour, else from the turtle's or the
// window's own.
int OpenColourChooser(LogoWindow* owner, uint16_t code, ByteString* text, const Value* initial) {
  const ChooserTurtleFacts& facts = ChooserFacts();
  uint32_t colour = 0;
  switch (code) {
    case kCodeSetBackground:
      // The background falls back to palette index 15; the shape, pen and fill colours fall back
      // to index 0.
      if (!InitialColour(initial, facts.backgroundColour(), kIndexColour + 15, &colour)) return -1;
      return RunColourChooser(owner, text, code, colour);
    case kCodeSetShapeColour:
      if (!InitialColour(initial, facts.currentShapeColour(), kIndexColour, &colour)) return -1;
      // This chooser works with the bare index, so the marker is masked off: 0x01000007 becomes 7.
      return RunColourIndexChooser(owner, text, code, static_cast<int>(colour & 15));
    case kCodeSetTc: {
      const LogoTextWindow* window = TheTextWindow();
      // The attribute comes from the text window, with 0x0F standing in when there is no such
      // window.
      return RunTextColourChooser(owner, text, code, window != nullptr ? window->GetTextAttribute() : 0x0F);
    }
    default:
      // Serves both the pen and the fill colour, which differ just in the current colour they
      // start from.
      if (!InitialColour(initial, code == kCodeSetPenColour ? facts.currentPenColour() : facts.currentFillColour(),
                         kIndexColour, &colour))
        return -1;
      return RunColourChooser(owner, text, code, colour);
  }
}

// The pen's width, its line style and the fill pattern, from the given number or the
// turtle's own, within the range of each.
int OpenPenChooser(LogoWindow* owner, uint16_t code, ByteString* text, const Value* initial) {
  const ChooserTurtleFacts& facts = ChooserFacts();
  int number = 0;
  switch (code) {
    case kCodeSetPenWidth:
      if (!InitialNumber(initial, facts.currentPenWidth(), 0, 65535, &number)) return -1;
      // A width of 0 is accepted as input, but the chooser starts from at least 1.
      return RunPenWidthChooser(owner, text, code, number < 1 ? 1 : number);
    case kCodeSetPattern:
      if (!InitialNumber(initial, facts.currentPenPattern(), 0, 4, &number)) return -1;
      return RunLineStyleChooser(owner, text, code, number);
    default:
      if (!InitialNumber(initial, facts.currentFillPattern(), 0, 15, &number)) return -1;
      return RunFillPatternChooser(owner, text, code, number);
  }
}

// The phases of the first told turtle's shape, from its current one.
int OpenPhaseChooser(LogoWindow* owner, uint16_t code, ByteString* text, const Value* initial) {
  if (RefuseInitial(initial)) return -1;
  Value shape;
  int phase = 0;
  ChooserFacts().currentShapeAndPhase(&shape, &phase);
  // Without a told turtle with a shape there are no phases to choose from.
  if (!shape || !IsImage(shape)) return kChooserCancel;
  // The root keeps the image for the chooser, during which a collection may happen.
  Root image(shape);
  PhaseChoice choice;
  choice.primitive = code;
  // Phases count from 1 here, so a lower current phase starts the chooser at the first.
  choice.currentPhase = phase < 1 ? 1 : phase;
  choice.doItAllowed = ChooserButtons.ChooserDoItAllowed;
  choice.insertAllowed = ChooserButtons.ChooserInsertAllowed;
  return RunPhaseChooser(owner, text, image, choice);
}

// The name given: a non-empty word without the blanks and control characters.
int OpenMakeTurtle(LogoWindow* owner, ByteString* text, const Value* initial) {
  ByteString name;
  if (initial != nullptr) {
    if (CheckNameWord(*initial)) return -1;
    const ByteString word = GetString(*initial);
    for (size_t i = 0; i < word.size(); ++i) {
      // Bytes up to and including the blank are left out, so a word holding my turtle becomes
      // myturtle.
      if (word[i] > ' ') name.push_back(word[i]);
    }
    // Cut after the blanks are gone, so they do not use up any of the 16 places.
    name = name.substr(0, 16);
  }
  *text = name;
  return MakeTurtleText(owner, text);
}

// The font dialog starts from the first told turtle's text font.
int OpenTurtleFontChooser(LogoWindow* owner, ByteString* text, const Value* initial) {
  if (RefuseInitial(initial)) return -1;
  const TurtleTextFont current = ChooserFacts().currentTextFont();
  TurtleFontChoice font;
  font.face = current.face;
  font.size = current.size;
  font.weight = current.weight;
  font.italic = current.italic;
  font.option1 = current.option1;
  font.option2 = current.option2;
  // The character set is passed beside the choice, as it guides the dialog but is not among the
  // fields copied into `font`.
  const int end = ChooseTurtleFont(owner, &font, current.charSet);
  // The font becomes text only if the dialog was not cancelled; otherwise `text` is left alone.
  if (end != kChooserCancel) *text = FontText(font);
  return end;
}

// The files: Logo files to edit, files of any kind, images, screens and waves.
int OpenFileChooser(LogoWindow* owner, uint16_t code, ByteString* text, const Value* initial) {
  ByteString folder;
  switch (code) {
    case kCodeEditFile: return RunEditFileChooser(owner, text, initial);
    case kCodeFileP: {
      const int end = ChooseFileInput(owner, text, initial);
      // An end other than Insert may be a plain cancel or a refused starting value, and the error
      // state tells which. The -1 makes RunChooser report failure instead of a cancel by the user.
      if (end != kChooserInsert) return ErrorState.ErrorCode ? -1 : kChooserCancel;
      return kChooserInsert;
    }
    case kCodeSetShape:
    case kCodePutImage: return RunImageChooser(owner, code, text, Folders.LgwFolder, kHelpShape, false);
    case kCodeSetMouseCursor: return RunImageChooser(owner, code, text, Folders.LgwFolder, kHelpMouseCursor, true);
    case kCodeLoadImage:
      // A folder given as starting value applies to this image chooser; the cases above start in
      // Folders.LgwFolder.
      if (!FolderOfWord(initial, Folders.LgwFolder, &folder)) return -1;
      return RunImageChooser(owner, code, text, folder, kHelpShape, false);
    case kCodePlayWave:
      if (!FolderOfWord(initial, Folders.WaveFolder, &folder)) return -1;
      return RunWave(owner, text, folder);
    case kCodeSaveScreen: return RunScreenChooser(owner, text, false, initial);
    default: return RunScreenChooser(owner, text, true, initial);
  }
}

// The end code of the chooser for `code`, or -1 when a starting value failed (the error
// state says why) and nothing opened.
int OpenChooser(LogoWindow* owner, uint16_t code, ByteString* text, const ChooserFlags& flags, const Value* initial) {
  // Sorts the codes into families, whose functions switch on the code again. Those functions treat
  // their last member as the default, so a code added to a family here needs its own case there,
  // or it opens the wrong chooser.
  switch (code) {
    case kCodeEditFile:
    case kCodeFileP:
    case kCodeSetShape:
    case kCodePutImage:
    case kCodeSetMouseCursor:
    case kCodeLoadImage:
    case kCodePlayWave:
    case kCodeSaveScreen:
    case kCodeLoadScreen: return OpenFileChooser(owner, code, text, initial);
    case kCodeForward:
    case kCodeBack:
    case kCodeSetPos:
    case kCodeSetXY:
    case kCodeGetImage:
    case kCodeInsideP:
    case kCodeOutsideP:
    case kCodeWindow:
    case kCodeWrap: return OpenPlacePicker(owner, code, text, flags, initial);
    case kCodeLeft:
    case kCodeRight:
    case kCodeSetHeading: return OpenAngleChooser(owner, code, text, initial);
    case kCodeSetPenColour:
    case kCodeSetFillColour:
    case kCodeSetBackground:
    case kCodeSetShapeColour:
    case kCodeSetTc: return OpenColourChooser(owner, code, text, initial);
    case kCodeSetPenWidth:
    case kCodeSetPattern:
    case kCodeSetFillPattern: return OpenPenChooser(owner, code, text, initial);
    case kCodeSetFrame: return OpenPhaseChooser(owner, code, text, initial);
    case kCodeMakeTurtle: return OpenMakeTurtle(owner, text, initial);
    case kCodeSetTtext: return OpenTurtleFontChooser(owner, text, initial);
    case kCodeDebug:
      if (RefuseInitial(initial)) return -1;
      return RunDebugChooser(owner, text);
    case kCodeTtext:
      if (RefuseInitial(initial)) return -1;
      return RunTurtleTextChooser(owner, text);
    // Codes without a chooser of their own go to the universal one, which takes no starting value.
    default:
      if (RefuseInitial(initial)) return -1;
      return RunUniversal(owner, code, text, flags);
  }
}

// The text window erases the line a cancelled Enter left.
void SendEscapeToMainWindow() {
  if (LogoTextWindow* window = TheTextWindow()) window->Char(kCharEscape, false);
}

}  // namespace

// False means cancelled or not opened, and `text` is then empty. True covers Insert, Do it and the
// command list, the last with an empty text, so a caller that must tell them apart needs
// `endCode`.
bool RunChooser(LogoWindow* owner, uint16_t code, ByteString* text, const ChooserFlags& flags, const Value* initial,
                int* endCode) {
  // The shared button flags must be set before OpenChooser, because the choosers' requests and the
  // colour defaults are made from them.
  ChooserButtons.ChooserDoItAllowed = flags.doItAllowed;
  ChooserButtons.ChooserInsertAllowed = flags.insertAllowed;
  int end = OpenChooser(owner, code, text, flags, initial);
  // A refused starting value looks like a cancel in `endCode`; the error state holds the
  // difference. The escape further down is not sent in this case.
  if (end < 0) {
    text->clear();
    if (endCode != nullptr) *endCode = kChooserCancel;
    return false;
  }
  // Debug takes its input as a list, so a chosen text x becomes [x]. This happens before the end
  // code is settled; after a cancel the brackets are cleared again with the rest.
  if (code == kCodeDebug) {
    ByteString bracketed = ByteString::Ascii("[");
    bracketed += *text;
    bracketed.push_back(']');
    *text = ChooserText(bracketed);
  }
  // Folds unknown end codes into a cancel, so that the branches below deal with known codes.
  if (end != kChooserInsert && end != kChooserDoIt && end != kChooserCommandList) end = kChooserCancel;
  if (end == kChooserDoIt && flags.appendReturn) {
    *text = ChooserText(*text);
    // A text exactly at the limit loses its last byte, so that the carriage return added next does
    // not push it over.
    if (text->size() == kChooserTextLimit) text->resize(kChooserTextLimit - 1);
    text->push_back(13);
  } else if (end == kChooserCommandList) {
    text->clear();
  } else if (end == kChooserCancel) {
    text->clear();
    // The escape goes out only when Insert was not offered, the pickers were not ruled out and no
    // program is running.
    if (!flags.insertAllowed && !flags.noPickers && CurrentRunState() == kRunIdle) SendEscapeToMainWindow();
  }
  if (endCode != nullptr) *endCode = end;
  return end != kChooserCancel;
}

bool ChooseInputFor(LogoWindow* owner, uint16_t code, ByteString* text, const ChooserFlags& flags,
                    const Value* initial) {
  bool handled = false;
  // The DLLs are given an empty value when there is no starting value, whereas RunChooser gets the
  // null pointer itself.
  const uint16_t end = AskDllsForChooser(owner, code, text, flags, initial != nullptr ? *initial : Value(), &handled);
  // A chooser handled by a DLL skips RunChooser, so its text is passed on as it stands, without
  // the clearing or the carriage return done there.
  if (handled) return end != kChooserCancel;
  return RunChooser(owner, code, text, flags, initial);
}

// Each command is a primitive code that RunChooserMenu switches on. An entry added here needs a
// case there, or picking it ends as a cancel.
std::vector<ChooserMenuEntry> ChooserMenuEntries(bool restricted) {
  const auto text = [](uint16_t n) { return ProgramTexts().Text(n); };
  const auto message = [](int n) { return CopyMessageText(n); };
  std::vector<ChooserMenuEntry> entries = {
      {kCodeSetPenColour, text(25)},   {kCodeSetShapeColour, text(25) + ByteString::Ascii(" 16")},
      {kCodeSetHeading, text(30)},     {kCodeSetPenWidth, text(28)},
      {kCodeSetPattern, text(27)},     {kCodeSetFillPattern, text(29)},
      {kCodeSetShape, text(33)},       {kCodePlayWave, text(41)},
      {kCodeLoadScreen, text(43)},
  };
  // The restricted menu leaves out the four entries that are picked on the drawing. The entry with
  // command 0 and no text sets them apart from the rest.
  if (!restricted) {
    entries.push_back({0, ByteString()});
    entries.push_back({kCodeForward, message(82)});
    entries.push_back({kCodeSetXY, message(81) + ByteString::Ascii(" X Y")});
    entries.push_back({kCodeSetPos, message(81) + ByteString::Ascii(" [X Y]")});
    entries.push_back({kCodeWindow, text(188)});
  }
  return entries;
}

bool RunChooserMenu(LogoWindow* owner, ByteString* text, bool restricted) {
  // The menu puts its text into what is being written, so it offers Insert and not Do it.
  ChooserButtons.ChooserDoItAllowed = false;
  ChooserButtons.ChooserInsertAllowed = true;
  text->clear();
  std::vector<PopupMenuItem> items;
  for (const ChooserMenuEntry& entry : ChooserMenuEntries(restricted)) items.push_back({entry.command, entry.text});
  const int picked = PopupLogoMenu(owner, items);
  int end = kChooserCancel;
  // The choosers open with fixed starting values here, such as width 1 or palette index 0, and not
  // with the turtle's own. An unexpected command leaves `end` as a cancel.
  switch (picked) {
    case 0: break;
    case kCodeSetPenColour: end = RunColourChooser(owner, text, kCodeSetPenColour, kIndexColour); break;
    case kCodeSetShapeColour: end = RunColourIndexChooser(owner, text, kCodeSetShapeColour, 0); break;
    case kCodeSetHeading: end = RunAngle(owner, text, 0, 0, 1); break;
    case kCodeSetPenWidth: end = RunPenWidthChooser(owner, text, kCodeSetPenWidth, 1); break;
    case kCodeSetPattern: end = RunLineStyleChooser(owner, text, kCodeSetPattern, 0); break;
    case kCodeSetFillPattern: end = RunFillPatternChooser(owner, text, kCodeSetFillPattern, 0); break;
    case kCodeSetShape: end = RunImageChooser(owner, kCodeSetShape, text, Folders.LgwFolder, kHelpShape, false, true); break;
    case kCodeLoadScreen: {
      const Value* none = nullptr;
      end = RunScreenChooser(owner, text, true, none);
      break;
    }
    case kCodeForward: end = PickPoint(owner, kCodeForward, text); break;
    case kCodeSetXY:
    case kCodeSetPos: end = PickCoordinates(owner, static_cast<uint16_t>(picked), text); break;
    case kCodeWindow: end = PickRectangle(owner, kCodeWindow, text); break;
    case kCodePlayWave: end = RunWave(owner, text, Folders.WaveFolder); break;
    default: break;
  }
  if (end != kChooserInsert && end != kChooserDoIt) {
    text->clear();
    // The command list counts as success although the text is empty; a cancel gives false.
    return end == kChooserCommandList;
  }
  return true;
}

// Returns the chosen instruction as a list, the empty list when nothing was chosen, or an empty
// value after an error. The empty list is also returned when a starting value was refused, so the
// error state must still be looked at.
Value ChooserPrimitive(int inputs) {
  if (CheckInputCount(inputs, 1, 2)) return Value();
  // Operands are counted back from the last input: with two inputs the name is operand 1 and the
  // starting value operand 0; with one input the name is operand 0.
  Root first(PickOperand(inputs - 1));
  if (CheckNonImageWord(first)) return Value();
  const ByteString name = GetString(first);
  Value record = LookupName(NameStore.NameTree, name);
  if (!record) {
    SetError(kErrorNoChooser, first);
    return Value();
  }
  const uint16_t code = GetU16(record, name_record::kCode);
  ByteString text = name;
  // The name is known but has no primitive code. The universal chooser is then run directly, with
  // the name passed in through `text`, and a starting value is refused.
  if (code == 0) {
    if (inputs == 2) {
      SetError(kErrorTooManyInputs);
      return Value();
    }
    ChooserButtons.ChooserDoItAllowed = true;
    ChooserButtons.ChooserInsertAllowed = false;
    const int end = RunUniversalChooser(MainWindow, &text, 0, kChooserCommandList);
    if (end == kChooserCancel || end < 0) return EmptyList;
    // The universal chooser could not serve the name, and no command list is offered in its place,
    // so this is an error.
    if (end == kChooserCommandList) {
      SetError(kErrorNoChooser, first);
      return Value();
    }
  } else {
    // Checked before anything opens, so a primitive marked as having no chooser gives an error and
    // not an empty dialog.
    if (GetPrimitiveInputKinds(code) == kNoChooser) {
      SetError(kErrorNoChooser, first);
      return Value();
    }
    // The chooser may collect: it reads the initial value through its root.
    Root initial(inputs == 2 ? PickOperand(0) : Value());
    ChooserFlags flags;
    // Do it is switched on explicitly; the other flags keep their defaults.
    flags.doItAllowed = true;
    if (!ChooseInputFor(MainWindow, code, &text, flags, inputs == 2 ? initial.address() : nullptr)) return EmptyList;
  }
  // The name and the chosen text are joined and parsed as one instruction: fd with the text 50
  // becomes fd 50, read as a list of two words.
  ByteString instruction = name;
  instruction.push_back(' ');
  instruction += text;
  Value list = ParseString(instruction);
  // The chosen text may fail to parse, and the error then takes the place of the list.
  if (ErrorState.ErrorCode) return Value();
  return list;
}

namespace {

const ChooserEntry kEntry = {ChooseInputFor, RunChooserMenu};
const ChooserService kPrimitive = {ChooserPrimitive};

}  // namespace

// Hands over pointers, not copies; the two tables have static storage, so the pointers stay valid
// for the whole run.
void InstallChoosers() {
  InstallChooserEntry(&kEntry);
  InstallChooserService(&kPrimitive);
}

}  // namespace tav
