#pragma once
// Extension libraries: shared objects in the program's folder that add primitives (with
// English and Lithuanian names), menu commands, choosers, help, error texts and the line
// of an error. This unit loads them at start, keeps the table of bound libraries, runs
// their primitives and asks them the questions of the rest of the program (the hooks).
//
// Invariants:
// - At most 20 libraries are bound, in the ascending order of their file names, which is
//   the order every hook walks them in. Only files that the folder rule of
//   platform/shared_library.h trusts are loaded.
// - A code from 328 up belongs to the first bound library whose range holds it; a code no
//   library owns gives no output and no error.
// - Every call into a library runs inside a LibraryCallScope (library_calls.h).
// - The hooks that ask for an answer (error report, error texts, help, commands,
//   choosers, the line of an error) stop at the first library that answers; the notices
//   (menus, command lines, the names) go to every library that exports them.

#include <cstdint>
#include <memory>
#include <string>

#include "core/texts/numbered_texts.h"
#include "core/texts/text_table.h"
#include "core/eval/error_recovery.h"
#include "core/heap/value.h"
#include "core/services/chooser_services.h"
#include "platform/byte_string.h"
#include "platform/shared_library.h"
#include "sdk/tavrino_library.h"

namespace tav {

class LogoWindow;

inline constexpr int kMaxExtensionDlls = 20;

struct ExtensionDll {
  std::unique_ptr<SharedLibrary> module;
  uint16_t firstCode = 0;
  uint16_t lastCode = 0;
  TavLogoDllInit logoDllInit = nullptr;
  TavInitTable initTable = nullptr;
  TavInitTableSecond initTableSecond = nullptr;
  TavInitMenu initMenu = nullptr;
  TavInitTableTest initTableTest = nullptr;
  TavDoIt doIt = nullptr;
  TavReactMessage reactMessage = nullptr;
  TavChoosers choosers = nullptr;
  TavNewChoosers newChoosers = nullptr;  // optional, as are the rest
  bool hasHelp = false;
  TavHelp help = nullptr;
  TavSayError sayError = nullptr;
  TavGetErrorRec getErrorRec = nullptr;
  TavGetErrorTitle getErrorTitle = nullptr;
  TavFindLine findLine = nullptr;
  TavHistLine histLine = nullptr;
};

int ExtensionDllCount();  // the libraries bound
const ExtensionDll& ExtensionDllAt(int index);

// Start-up, once the heap and the name tree exist and before the English names are
// entered: loads the libraries of the program's folder, connects the hooks of the units
// that ask the libraries, and chains in the exit procedure that frees them. Libraries
// that are passed over are named on standard error.
void LoadExtensionDlls();
// The same for the libraries of `folder`, after freeing those bound before (tests make
// folders of their own).
void LoadExtensionDllsFrom(const std::string& folder);
// Frees every bound library; ExtensionDllCount() becomes 0.
void FreeExtensionDlls();

// Runs a library's primitive: the owning library's DOIT with the inputs on the operand
// stack. The evaluator calls it for codes from 328 up; the handler-table slots of the
// library group lead here too. For a code no library owns the inputs are dropped, so
// the operand stack stays in step.
Value RunDllPrimitive(uint16_t code, int inputCount);

// ---- The hooks ---------------------------------------------------------------------------

// The English names were entered: every library's INITTABLE.
void EnterDllNames();
// The Lithuanian names were entered: every library's INITTABLESECOND.
void EnterDllSecondNames();
// Before the Lithuanian names are entered: INITTABLETEST until one answers false.
bool DllNamesFree();

// The main menu was made: every library's INITMENU may add its items to it.
void SendMenuToDlls(Menu& menu);
// A command 2000 to 2009 of the main window or the memory window: REACTMESSAGE until one
// library handles it.
bool OfferMessageToDlls(LogoWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// A chooser request: `handled` is cleared, then each library's NEWCHOOSERS (or CHOOSERS)
// is asked until one sets it; that library's end code is the answer, and `text` holds
// the chosen Logo text (at most 255 characters). On entry `text` holds the word to look
// up for code 0.
uint16_t AskDllsForChooser(LogoWindow* owner, uint16_t code, ByteString* text, const ChooserFlags& flags,
                           Value initial, bool* handled);
// HELP until one library showed the help.
bool AskDllsForHelp(LogoWindow* window, uint32_t context);
// An entered command line: every library's HISTLINE.
void SendHistLineToDlls(const ByteString& line);

// The questions of the error report, the error texts and the line search.
bool AskDllsToSayError(bool errorsInDialogs, uint8_t destination, LogoWindow* window, uint16_t error,
                       uint8_t kind, uint16_t primitive);
bool AskDllsForErrorRecord(uint16_t code, ErrorRecord& record);
bool AskDllsForErrorTitle(uint8_t kind, ByteString& title);
bool AskDllsForErrorLine(const ErrorLineQuestion& question, uint16_t* line);

}  // namespace tav
