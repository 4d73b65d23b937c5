#include "tavrino/program_main.h"

#include <QString>
#include <QtGlobal>
#include <new>
#include <cstdio>
#include <string>
#include <vector>

#include "core/command_line.h"
#include "core/data/numbers.h"
#include "core/eval/error_report.h"
#include "core/heap/catch_point.h"
#include "core/heap/cell_heap.h"
#include "core/heap/exit_procedures.h"
#include "core/heap/host_memory.h"
#include "core/heap/internal_error.h"
#include "core/interpreter.h"
#include "core/primitives/redirection.h"
#include "core/services/halt_request.h"
#include "core/services/project_file_services.h"
#include "core/texts/numbered_texts.h"
#include "frame/button_primitives.h"
#include "frame/console_services.h"
#include "frame/desktop_service.h"
#include "frame/frame_dialogs.h"
#include "frame/lesson_commands.h"
#include "frame/library_host_services.h"
#include "frame/logo_application.h"
#include "frame/main_window.h"
#include "frame/project_commands.h"
#include "frame/message_boxes.h"
#include "media/chooser_dispatch.h"
#include "media/image_choosers.h"
#include "media/install_dialog.h"
#include "media/print_commands.h"
#include "media/screen_choosers.h"
#include "media/sound_primitives.h"
#include "media/turtle_chooser.h"
#include "media/video_primitives.h"
#include "platform/file_bytes.h"
#include "platform/host_application.h"
#include "platform/host_path.h"
#include "platform/ini_file.h"
#include "platform/program_folders.h"
#include "platform/safe_save.h"
#include "platform/shipped_files.h"
#include "platform/temp_files.h"
#include "platform/text_codec.h"
#include "workspace/project_files.h"
#include "workspace/workspace_unit.h"

namespace tav {
namespace {

QtMessageHandler gQtMessages = nullptr;

// Qt's fatal messages (a window system it cannot start, out of memory inside Qt) end the
// program as its own fatal errors do, with the message and exit code 99, not an abort.
void TakeQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) FatalError(text.toStdString());
  if (gQtMessages) gQtMessages(type, context, text);
}

constexpr int kTitleText = 544;
constexpr int kFatalText = 461;
// The exit code of a start refused for want of a private runtime folder.
constexpr int kStartRefusedExitCode = 1;
constexpr size_t kApplicationTitleLimit = 39;

// A host argument in the program's own form: host paths turn their slashes round.
ByteString ArgumentOf(const char* arg) {
  std::string s(arg);
  if (s.find('/') != std::string::npos) return DosName(s);
  return FromUtf8(s);
}

// The decimal separator of the desktop's settings, unless it would read as Logo syntax.
void ReadDecimalSeparator() {
  ByteString value = GetProfileString("intl", "sDecimal", ByteString::Ascii("."));
  if (value.empty()) return;
  static const std::string kRefused = std::string(1, '\0') + " \"()*+-/0123456789;<=>E[]e~";
  if (kRefused.find(static_cast<char>(value[0])) == std::string::npos) DataOptions.DecimalSeparator = value[0];
}

FrameStartOptions FrameOptionsOf(const StartupSettings& s) {
  FrameStartOptions o;
  o.runTimeMode = s.runTimeMode;
  o.projectNamed = !s.projectName.empty();
  o.loadOnly = s.loadOnly;
  o.noCloseSwitch = s.noClose;
  return o;
}

// Whatever road ended the session (`bye`, the window closed, the end of the input), what
// `printto` wrote is kept as at `printto []`. When it cannot be, the user is told, over
// the main window, before the program ends.
bool KeepPrintedText() {
  if (KeepPrintToFile()) return true;
  try {
    SetCatchPointExists(true);
    ReportErrorToMainWindow(0, 0, 0);
  } catch (const LogoJump&) {
    // No memory left for the report: the exit code still tells.
  }
  return false;
}

// No private runtime folder can be had (another user made it, or it is a link): the
// program does not start, and says so in a box as well as on standard error. This is no
// fault of the program, so not the internal error's ending.
int RefuseToStart(int argc, char** argv) {
  ByteString text = ProgramTexts().Text(kFatalText);
  std::fprintf(stderr, "%s\n", ToUtf8(text).c_str());
  platform::HostApplication qt(argc, argv);
  ShowNotice(nullptr, text, ProgramTexts().Text(kTitleText));
  return kStartRefusedExitCode;
}

// The program's folder holds the standard folders (demo, image, problem, project, wave,
// screen) as installed. When it may not be written, or is an installed one, and the
// user's data folder is the work folder instead, that folder gets them, each with the
// files that the program folder's holds and it lacks, so that files are saved where they
// are looked for and the demonstrations, lessons, shapes and sounds are found there.
void MakeStandardFolders(const StartupSettings& settings, const std::string& programFolder) {
  constexpr int kFirstFolderText = 123, kLastFolderText = 128;
  const std::string data = UserDataFolderPath();
  if (data.empty() || HostPath(settings.workFolder) != data || data == programFolder) return;
  for (int text = kFirstFolderText; text <= kLastFolderText; ++text) {
    const std::string folder = HostPath(settings.workFolder + CopyMessageText(text));
    if (MakeFolders(folder)) CopyMissingFiles(HostPath(DosName(programFolder) + CopyMessageText(text)), folder);
  }
}

}  // namespace

int RunProgram(int argc, char** argv) {
  // Every writer reports a write past the file-size limit, and the workspace stays.
  FailWritesPastTheFileSizeLimit();
  // Memory held back for the moment the host refuses more (an address-space limit):
  // the heap then fails with out of memory where it is caught, never by an abort. A host
  // without room for that and for the start ends it here, with the program's message,
  // before a library meets the refusal where it cannot recover.
  if (!InstallHostMemoryGuard() || !HostHasRoomFor(kStartRoomBytes))
    InternalError(kInternalHostMemoryExhausted);
  gQtMessages = qInstallMessageHandler(TakeQtMessage);
  platform::PrepareQtPlatform();
  if (!EstablishRuntimeFolder()) return RefuseToStart(argc, argv);
  RemoveUnfinishedSaves(RuntimeFolderPath());
  RemoveStaleTempFiles(RuntimeFolderPath());

  std::string programFolder = ProgramFolderPath();
  ByteString programPath = DosName(programFolder + "/tavrino");
  std::vector<ByteString> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(ArgumentOf(argv[i]));
  ReadDecimalSeparator();
  TopLevel.Startup = ParseCommandLine(programPath, DosName(StartWorkFolderPath()), arguments);
  SetCurrentFolderPath(HostPath(TopLevel.Startup.workFolder));
  MakeStandardFolders(TopLevel.Startup, programFolder);

  platform::HostApplication qt(argc, argv);
  int code = 0;
  // Released after the application object: the phase bitmaps and the heap.
  InstallExitProcedure([] { ReleaseHeap(); });
  InstallDialogCommands();
  InstallProjectCommands();
  InstallLessonCommands();
  InstallButtonsWindow();
  InstallProjectFiles();
  InstallChoosers();
  InstallImageChoosers();
  InstallInstallation();
  InstallPrinting();
  InstallScreenChoosers();
  InstallSound();
  InstallTurtleMakingChooser();
  // The project to run or load is the current one from the start; its drawing-area size
  // shapes the main window.
  if (TopLevel.Startup.runTimeMode || TopLevel.Startup.loadOnly) ProjectFiles().noteStartupProject(TopLevel.Startup.projectName, TopLevel.Startup.loadOnly);
  {
    ByteString title = ProgramTexts().Text(kTitleText).substr(0, kApplicationTitleLimit);
    std::unique_ptr<LogoApplication> app = LogoApplication::Create("tavrino", title, TopLevel.Startup.singleInstance);
    try {
      if (!app) FatalError(ToUtf8(ProgramTexts().Text(kFatalText)));
      LogoMainWindow* main = InitMainWindow(*app, FrameOptionsOf(TopLevel.Startup));
      if (!main) FatalError(ToUtf8(ProgramTexts().Text(kFatalText)));
      InstallFrameConsole(main);
      InstallFrameDesktop();
      InstallFrameLibraryHost();
      if (!InitInterpreter()) FatalError(ToUtf8(ProgramTexts().Text(kFatalText)));
      InitItemWindowDefaults();
      InitVideoUnit();
      RunStartupFile();
      FinishStartup();
      TopLevelLoop();
    } catch (const LogoHalt& halt) {
      code = halt.code;
    } catch (const std::bad_alloc&) {
      // What the window system's own allocations report when the host has nothing left.
      InternalError(kInternalHostMemoryExhausted);
    }
    EndVideoUnit();
    if (!KeepPrintedText() && code == 0) code = 1;
  }
  RunExitProcedures();
  RemoveFrameLibraryHost();
  RemoveFrameDesktop();
  return code;
}

}  // namespace tav
