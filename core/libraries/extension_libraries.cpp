/*
 * Binds shared libraries that add primitives and hooks to the interpreter, and relays the
 * interpreter's calls to them. Loading leads from a folder scan through a library's own
 * initialiser and the lookup of its exports into a fixed table; a library that fails on the way is
 * named on standard error and gets no entry. The remaining functions walk that table in binding
 * order, either telling the libraries in turn or stopping at the first that answers. Table and
 * count are the shared state, emptied before a reload and by the exit procedure.
 */
#include "core/libraries/extension_libraries.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "core/eval/error_report.h"
#include "core/eval/primitive_handlers.h"
#include "core/heap/exit_procedures.h"
#include "core/heap/stacks.h"
#include "core/libraries/library_calls.h"
#include "core/services/library_host.h"
#include "core/libraries/library_menus.h"
#include "core/libraries/library_services.h"
#include "core/names/primitive_name_records.h"
#include "core/heap/roots.h"
#include "platform/program_folders.h"

namespace tav {

namespace {

std::array<ExtensionDll, kMaxExtensionDlls> gDlls;
int gDllCount = 0;  // the first gDllCount of gDlls are bound
// True while the exit procedure is chained, so that repeated loads chain it once; the procedure
// clears it when it runs.
bool gExitChained = false;

void PassOver(const std::string& name, const std::string& why) {
  std::fprintf(stderr, "tavrino: extension library %s not loaded: %s\n", name.c_str(), why.c_str());
}

// The cast checks nothing: T has to match the signature the library was built with. Callers take a
// null result as a missing export.
template <class T>
T Export(const SharedLibrary& module, const char* name) {
  return reinterpret_cast<T>(module.Symbol(name));
}

// Binds the library's exports; false (with the missing export named) when a required one
// is missing.
bool BindExports(ExtensionDll& d, std::string* missing) {
  const SharedLibrary& m = *d.module;
  d.doIt = Export<TavDoIt>(m, "DOIT");
  d.initTable = Export<TavInitTable>(m, "INITTABLE");
  d.initTableSecond = Export<TavInitTableSecond>(m, "INITTABLESECOND");
  d.initTableTest = Export<TavInitTableTest>(m, "INITTABLETEST");
  d.initMenu = Export<TavInitMenu>(m, "INITMENU");
  d.reactMessage = Export<TavReactMessage>(m, "REACTMESSAGE");
  d.choosers = Export<TavChoosers>(m, "CHOOSERS");
  const std::pair<const void*, const char*> required[] = {
      {reinterpret_cast<const void*>(d.doIt), "DOIT"},
      {reinterpret_cast<const void*>(d.initTable), "INITTABLE"},
      {reinterpret_cast<const void*>(d.initTableSecond), "INITTABLESECOND"},
      {reinterpret_cast<const void*>(d.initTableTest), "INITTABLETEST"},
      {reinterpret_cast<const void*>(d.initMenu), "INITMENU"},
      {reinterpret_cast<const void*>(d.reactMessage), "REACTMESSAGE"},
      {reinterpret_cast<const void*>(d.choosers), "CHOOSERS"}};
  // The first null entry in list order is the one reported: without INITMENU and CHOOSERS the
  // message names INITMENU.
  for (const auto& [address, name] : required) {
    if (address == nullptr) {
      *missing = name;
      return false;
    }
  }
  // From here on a null pointer is no failure; the hooks test these pointers before calling them.
  d.newChoosers = Export<TavNewChoosers>(m, "NEWCHOOSERS");
  d.help = Export<TavHelp>(m, "HELP");
  d.hasHelp = d.help != nullptr;
  d.sayError = Export<TavSayError>(m, "SAYERROR");
  d.getErrorRec = Export<TavGetErrorRec>(m, "GETERRORREC");
  d.getErrorTitle = Export<TavGetErrorTitle>(m, "GETERRORTITLE");
  d.findLine = Export<TavFindLine>(m, "FINDLINE");
  d.histLine = Export<TavHistLine>(m, "HISTLINE");
  return true;
}

// Loads one library into the next free slot of the table.
void LoadOne(const std::string& folder, const std::string& name) {
  std::string why;
  std::unique_ptr<SharedLibrary> module = SharedLibrary::Open(folder, name, &why);
  if (!module) return PassOver(name, why);
  if (gDllCount >= kMaxExtensionDlls) return PassOver(name, "too many libraries");
  ExtensionDll d;
  d.module = std::move(module);
  d.logoDllInit = Export<TavLogoDllInit>(*d.module, "LOGODLLINIT");
  // Looked up ahead of the other exports because it runs first. A library that lacks one of those
  // has therefore already run its initialiser when BindExports turns it down.
  if (d.logoDllInit == nullptr) return PassOver(name, "no export LOGODLLINIT");
  // Roots a refused library registered must not outlive its code.
  int rootDepth = RootStackDepth();
  const LibraryServices& s = TheLibraryServices();
  TavBool accepted;
  {
    LibraryCallScope call;
    // The library writes its code range into d. It is not in the table yet, so RunDllPrimitive
    // does not find its codes during this call.
    accepted = d.logoDllInit(&d.firstCode, &d.lastCode, s.callPrimitive, s.names, s.memory, s.words,
                             s.environment);
  }
  std::string missing;
  if (!accepted) {
    why = "LOGODLLINIT refused";
  } else if (!BindExports(d, &missing)) {
    why = "no export " + missing;
  } else {
    // The count grows only here, after every check has passed, so the walks meet only fully bound
    // entries.
    gDlls[gDllCount++] = std::move(d);
    return;
  }
  // Reached both by a refusal and by a missing export. The roots go while d still holds the
  // module, which is released when the function returns.
  if (RootStackDepth() > rootDepth) CutRootStack(rootDepth);
  PassOver(name, why);
}

// ---- Walking the libraries ------------------------------------------------------------------

template <class F>
void ForEachDll(F&& f) {
  for (int i = 0; i < gDllCount; ++i) f(gDlls[i]);
}

// Until one answers true.
template <class F>
bool FirstDllAnswering(F&& f) {
  for (int i = 0; i < gDllCount; ++i)
    if (f(gDlls[i])) return true;
  return false;
}

// The pointer returned belongs to keep and is good only while keep lives unchanged.
const char* NulTerminated(std::string& keep, const ByteString& text) {
  keep.assign(reinterpret_cast<const char*>(text.data()), text.size());
  return keep.c_str();
}

ByteString TextOf(const char* text) { return text != nullptr ? ByteString(std::string(text)) : ByteString(); }

// The units that ask the libraries get their hooks, keeping their other hooks.
void ConnectLibraryHooks() {
  NameLoadHooks names = CurrentNameLoadHooks();
  names.enterLibraryNames = EnterDllNames;
  names.libraryNamesFree = DllNamesFree;
  names.enterLibrarySecondNames = EnterDllSecondNames;
  SetNameLoadHooks(names);
  // Setting empty hooks hands back the installed ones; that is how the other members are kept
  // before the set is put back with one changed.
  ErrorReportHooks report = SetErrorReportHooks({});
  report.librarySayError = AskDllsToSayError;
  SetErrorReportHooks(std::move(report));
  ProgramTexts().SetLibraryHooks(AskDllsForErrorTitle, AskDllsForErrorRecord);
  SetErrorLineHook(AskDllsForErrorLine);
  InstallGroupDispatcher(PrimitiveGroup::Library, RunDllPrimitive);
}

}  // namespace

int ExtensionDllCount() { return gDllCount; }

// The bound checked is the table's size, not the count: with 3 libraries bound, index 5 gives an
// empty entry and index 20 throws std::out_of_range.
const ExtensionDll& ExtensionDllAt(int index) { return gDlls.at(index); }

void LoadExtensionDllsFrom(const std::string& folder) {
  FreeExtensionDlls();
  if (!gExitChained) {
    InstallExitProcedure([] {
      FreeExtensionDlls();
      gExitChained = false;
    });
    gExitChained = true;
  }
  // Connected before the scan, so the hooks are in place even when nothing gets bound; with an
  // empty table the questions answer false and DllNamesFree answers true.
  ConnectLibraryHooks();
  LibraryFolderScan scan = ScanLibraryFolder(folder);
  if (!scan.folderTrusted) {
    std::fprintf(stderr, "tavrino: no extension libraries loaded: %s can be changed by other users\n",
                 folder.c_str());
    return;
  }
  for (const LibraryFolderScan::Refusal& refused : scan.refused) PassOver(refused.name, refused.why);
  // The limit counts names found, not libraries bound: of 23 names the last 3 are passed over even
  // when some of the first 20 fail to load.
  size_t kept = scan.names.size() < kMaxExtensionDlls ? scan.names.size() : kMaxExtensionDlls;
  for (size_t i = kept; i < scan.names.size(); ++i) PassOver(scan.names[i], "more than 20 libraries");
  for (size_t i = 0; i < kept; ++i) LoadOne(folder, scan.names[i]);
}

// With an empty folder path nothing is done at all: no hooks are connected and no exit procedure
// is chained.
void LoadExtensionDlls() {
  std::string folder = ProgramFolderPath();
  if (!folder.empty()) LoadExtensionDllsFrom(folder);
}

void FreeExtensionDlls() {
  int count = gDllCount;
  // Cleared first, so that a walk started during the release finds no library. The roots are
  // forgotten next, while the modules are still loaded, and only then do the entries drop them.
  gDllCount = 0;
  ForgetLibraryRoots();
  for (int i = 0; i < count; ++i) gDlls[i] = ExtensionDll{};
}

Value RunDllPrimitive(uint16_t code, int inputCount) {
  for (int i = 0; i < gDllCount; ++i) {
    ExtensionDll& d = gDlls[i];
    // Both ends belong to the range: with 328 to 330, code 330 matches and 331 moves on to the
    // next library.
    if (code < d.firstCode || code > d.lastCode) continue;
    const LibraryServices& s = TheLibraryServices();
    TavValue result;
    {
      LibraryCallScope call;
      result = d.doIt(code, static_cast<uint8_t>(inputCount), s.callPrimitive, s.names, s.memory, s.words,
                      s.environment);
    }
    // Made into a Value only after the call, so checked builds stamp it with the epoch current now
    // and not one from before a collection during the call.
    return Value::FromRaw(result);
  }
  // Only the unowned case drops the inputs here; when a library owns the code, taking them off is
  // left to its DOIT.
  DropOperands(inputCount);
  return Value();
}

void EnterDllNames() {
  ForEachDll([](ExtensionDll& d) {
    LibraryCallScope call;
    d.initTable(TheLibraryServices().defineNames);
  });
}

void EnterDllSecondNames() {
  ForEachDll([](ExtensionDll& d) {
    LibraryCallScope call;
    d.initTableSecond(TheLibraryServices().defineNames);
  });
}

bool DllNamesFree() {
  // Doubly negated: a library "answers" by reporting that its names are not free, which ends the
  // walk and makes the result false.
  return !FirstDllAnswering([](ExtensionDll& d) {
    LibraryCallScope call;
    return !d.initTableTest(TheLibraryServices().checkNames);
  });
}

void SendMenuToDlls(Menu& menu) {
  if (gDllCount == 0) return;
  MenuHandleScope handles(menu);
  ForEachDll([&](ExtensionDll& d) {
    LibraryCallScope call;
    d.initMenu(handles.Handle());
  });
}

bool OfferMessageToDlls(LogoWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // Built once and passed by pointer, so a change made by a library that does not handle the
  // message is seen by the next one.
  TavMessage m{CurrentLibraryHost().WindowHandle(window), message, wParam, lParam, 0};
  return FirstDllAnswering([&](ExtensionDll& d) {
    LibraryCallScope call;
    return d.reactMessage(&m) != 0;
  });
}

uint16_t AskDllsForChooser(LogoWindow* owner, uint16_t code, ByteString* text, const ChooserFlags& flags,
                           Value initial, bool* handled) {
  *handled = false;
  uint16_t window = CurrentLibraryHost().WindowHandle(owner);
  for (int i = 0; i < gDllCount; ++i) {
    ExtensionDll& d = gDlls[i];
    // Made afresh for each library, so text written by one that did not answer never reaches the
    // next. The zero fill also ends the copied text, which is cut to leave room for that last
    // byte.
    char buffer[TAV_CHOOSER_TEXT_SIZE] = {};
    size_t n = text->size() < sizeof buffer - 1 ? text->size() : sizeof buffer - 1;
    std::memcpy(buffer, text->data(), n);
    TavBool answered = 0;
    uint16_t end;
    {
      LibraryCallScope call;
      // The newer export is preferred when present; only it receives the initial value.
      if (d.newChoosers != nullptr) {
        end = d.newChoosers(window, code, buffer, flags.commandListAllowed, flags.appendReturn, flags.doItAllowed,
                            flags.insertAllowed, flags.noPickers, initial.raw(), &answered);
      } else {
        end = d.choosers(window, code, buffer, flags.commandListAllowed, flags.appendReturn, flags.doItAllowed,
                         flags.insertAllowed, flags.noPickers, &answered);
      }
    }
    if (!answered) continue;
    // Ends the text inside the buffer even if the library filled every byte.
    buffer[sizeof buffer - 1] = 0;
    *text = ByteString(std::string(buffer));
    *handled = true;
    return end;
  }
  // A library may also return 0 as its end code, so the caller has to look at handled to tell the
  // two apart.
  return 0;
}

bool AskDllsForHelp(LogoWindow* window, uint32_t context) {
  uint16_t handle = CurrentLibraryHost().WindowHandle(window);
  return FirstDllAnswering([&](ExtensionDll& d) {
    if (!d.hasHelp) return false;
    LibraryCallScope call;
    return d.help(handle, context) != 0;
  });
}

void SendHistLineToDlls(const ByteString& line) {
  std::string keep;
  const char* text = NulTerminated(keep, line);
  ForEachDll([&](ExtensionDll& d) {
    if (d.histLine == nullptr) return;
    LibraryCallScope call;
    d.histLine(text);
  });
}

bool AskDllsToSayError(bool errorsInDialogs, uint8_t destination, LogoWindow* window, uint16_t error,
                       uint8_t kind, uint16_t primitive) {
  uint16_t handle = CurrentLibraryHost().WindowHandle(window);
  return FirstDllAnswering([&](ExtensionDll& d) {
    if (d.sayError == nullptr) return false;
    LibraryCallScope call;
    return d.sayError(errorsInDialogs ? 1 : 0, destination, window, handle, error, kind, primitive) != 0;
  });
}

bool AskDllsForErrorRecord(uint16_t code, ErrorRecord& record) {
  return FirstDllAnswering([&](ExtensionDll& d) {
    if (d.getErrorRec == nullptr) return false;
    TavErrorRecord texts{nullptr, nullptr};
    TavBool answered;
    {
      LibraryCallScope call;
      answered = d.getErrorRec(&texts, code);
    }
    if (!answered) return false;
    record.message = TextOf(texts.message);
    // Clears a detail the caller's record may already hold, so it cannot appear beside the new
    // message. A null message becomes an empty text, while a null detail stays unset.
    record.detail.reset();
    if (texts.detail != nullptr) record.detail = TextOf(texts.detail);
    return true;
  });
}

bool AskDllsForErrorTitle(uint8_t kind, ByteString& title) {
  return FirstDllAnswering([&](ExtensionDll& d) {
    if (d.getErrorTitle == nullptr) return false;
    const char* text = nullptr;
    TavBool answered;
    {
      LibraryCallScope call;
      answered = d.getErrorTitle(&text, kind);
    }
    if (!answered) return false;
    title = TextOf(text);
    return true;
  });
}

bool AskDllsForErrorLine(const ErrorLineQuestion& q, uint16_t* line) {
  return FirstDllAnswering([&](ExtensionDll& d) {
    if (d.findLine == nullptr) return false;
    // Starts at 0, so a library that leaves it alone counts as not answering; line is written only
    // once one has answered.
    TavBool handled = 0;
    uint16_t answer;
    {
      LibraryCallScope call;
      answer = d.findLine(q.skipOne ? 1 : 0, q.previousClass, q.position.raw(), q.lines.raw(), q.lastCell.raw(),
                          q.topFrame.raw(), q.mode, &handled);
    }
    if (!handled) return false;
    *line = answer;
    return true;
  });
}

}  // namespace tav
