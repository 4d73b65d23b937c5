#include "imageeditor/app/paint_application.h"

#include <memory>
#include <string>
#include <vector>

#include "imageeditor/app/paint_window.h"
#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/boxes/quit_request.h"
#include "imageeditor/texts/paint_texts.h"
#include "platform/file_bytes.h"
#include "platform/host_application.h"
#include "platform/host_path.h"
#include "platform/message_queue.h"
#include "platform/program_folders.h"
#include "platform/pump.h"
#include "platform/safe_save.h"
#include "platform/text_codec.h"

namespace tav::paint {
namespace {

// A host argument in the program's own form: host paths turn their slashes round.
ByteString ArgumentOf(const char* arg) {
  std::string s(arg);
  if (s.find('/') != std::string::npos) return DosName(s);
  return FromUtf8(s);
}

}  // namespace

void ProcessPendingMessages() { platform::pump(platform::PumpWait::kNoWait); }

int RunPaintProgram(int argc, char** argv) {
  // A save past the file-size limit is reported, and the drawing stays.
  FailWritesPastTheFileSizeLimit();
  LoadStringTables();
  platform::PrepareQtPlatform();
  // The private runtime folder holds the files the main program hands over; without one
  // the editor still runs on its own. The new files of saves that a killed process left
  // are removed there, as the main program's start does.
  if (EstablishRuntimeFolder()) RemoveUnfinishedSaves(RuntimeFolderPath());
  std::vector<ByteString> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(ArgumentOf(argv[i]));
  // The file of the command line is named from the folder the program was started in:
  // the settings may move the current folder before the file is read.
  const bool linkedStart = !arguments.empty() && (arguments[0] == ByteString::Ascii("-x") || arguments[0] == ByteString::Ascii("-X"));
  const size_t fileArgument = linkedStart ? 1 : 0;
  if (fileArgument < arguments.size() && !arguments[fileArgument].empty())
    arguments[fileArgument] = DosName(HostPath(arguments[fileArgument]));
  platform::HostApplication qt(argc, argv);
  platform::SetQuitHandler([](int code) { RequestQuit(code); });
  {
    PaintSession session;
    auto window = std::make_unique<PaintWindow>(session);
    SetDialogParent(window.get());
    window->Setup(arguments);
    while (!QuitRequested() && !window->Closed()) platform::pump(platform::PumpWait::kWait);
    window->WriteSettingsAtEnd();
    SetDialogParent(nullptr);
  }
  ProcessPendingMessages();
  return QuitExitCode();
}

}  // namespace tav::paint
