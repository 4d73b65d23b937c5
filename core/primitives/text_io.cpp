#include "core/primitives/text_io.h"

#include <cstdio>
#include <memory>

#include "core/heap/roots.h"
#include "core/names/click_input.h"
#include "core/names/primitive_names.h"
#include "core/primitives/redirection.h"
#include "core/services/console.h"
#include "core/services/environment_services.h"
#include "core/services/project_file_services.h"
#include "core/services/run_state.h"
#include "core/services/text_output.h"
#include "core/syntax/line_source.h"
#include "core/syntax/procedure_definition.h"
#include "core/syntax/reader.h"
#include "platform/temp_files.h"
#include "platform/text_file.h"

namespace tav {


namespace {

ByteString gVersionText;

struct InputFile {
  TextFileReader reader;
  std::string path;
};
std::unique_ptr<InputFile> gInputFile;

// "» " and "> " are the prompts of a definition's lines.
const ByteString& ContinuedDefinitionPrompt() {
  static const ByteString prompt = [] {
    ByteString p;
    p.push_back(0xBB);  // "»" in the program's code page
    p.push_back(' ');
    return p;
  }();
  return prompt;
}

// Whether nothing but blanks is left of the current line.
bool RestIsBlank() {
  for (size_t i = LineReader.LinePosition; i <= LineReader.LineBuffer.size(); ++i) {
    uint8_t c = LineReader.LineBuffer[i - 1];
    if (c == 0) break;
    if (c != ' ') return false;
  }
  return true;
}

bool ReadInputFileLine() {
  if (!gInputFile) return false;
  ByteString line;
  // The reader takes at most the first 9999 characters of a line; the rest is passed
  // while reading, so that a file without line ends costs no more memory than a line.
  if (!gInputFile->reader.ReadLine(&line, kParseLineLimit)) return false;
  if (line.size() == kParseLineLimit) gInputFile->reader.SkipRestOfLine();
  LineReader.LineBuffer = std::move(line);
  return true;
}

// The next line of the input file, or at its end the end of an open definition.
size_t InputFileLine() {
  if (TextIo.InputFileEnded || !ReadInputFileLine()) {
    LineReader.LineFromFile = false;
    if (Definitions.DefiningProcedure) {
      LineReader.LineBuffer = Keywords.EndWord;
      TextIo.SubstitutedLine = true;
    } else {
      TextIo.InputFileEnded = true;
      LineReader.LineBuffer.clear();
    }
    return 1;
  }
  LineReader.LineFromFile = true;
  return 1;
}

size_t DefinitionLine(bool continuation) {
  if (continuation && !RestIsBlank()) return LineReader.LinePosition;
  LineReader.LineBuffer = continuation ? EditCommandLine(ContinuedDefinitionPrompt(), false, true)
                            : EditCommandLine(ByteString::Ascii("> "), true, true);
  return 1;
}

size_t TypedLine(bool continuation) {
  size_t position = continuation && !RestIsBlank() ? LineReader.LinePosition : 1;
  EnvironmentServices& environment = Environment();
  if (environment.RunTimeMode() || environment.LoadOnlyMode()) {
    // Nothing is typed: a project runs by itself.
    if (CurrentRunState() == kRunTimeMode) {
      LineReader.LineBuffer = EditCommandLine(ByteString(), true, true);
    } else {
      LineReader.LineBuffer.clear();
    }
    return 1;
  }
  if (position == 1) {
    ByteString prompt = continuation ? ByteString::Ascii("~") + TextIo.Prompt : TextIo.Prompt;
    environment.SetRunState(kRunIdle);
    ClearMouseEvents();
    LineReader.LineBuffer = EditCommandLine(prompt, true, true);
    environment.SetRunState(kRunRunning);
  }
  return position;
}

// Both sources work on the reader's own line (`LineBuffer`, which is the line handed
// in): a continued typed line may go on where the current one stopped.
class CommandLineSource : public LineSource {
 public:
  size_t NextLine(bool continuation, ByteString&, bool&) override { return NextInputLine(continuation); }
};

class ReadListSource : public LineSource {
 public:
  size_t NextLine(bool continuation, ByteString&, bool&) override { return ReadListSourceLine(continuation); }
};

CommandLineSource gCommandLineSource;
ReadListSource gReadListSource;

void EndOfParsedList() {
  if (TextIo.ReadFromMode != kReadFromFile) TextIo.PendingReadList = Value();
}

ByteString MakeVersionText() {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%7u", static_cast<unsigned>(VersionNumber));
  ByteString text;
  text.push_back(static_cast<uint8_t>(digits[2]));
  text.push_back('.');
  text.push_back(static_cast<uint8_t>(digits[3]));
  text.push_back('.');
  text.append(reinterpret_cast<const uint8_t*>(digits + 4), 3);
  return text;
}

}  // namespace

const ByteString& GetVersionText() {
  if (gVersionText.empty()) gVersionText = MakeVersionText();
  return gVersionText;
}

void InitTextIo() {
  TextIo.PrintToMode = kPrintToWindow;
  TextIo.ReadFromMode = kReadFromKeyboard;
  TextIo.PendingReadList = Value();
  TextIo.ReadListPrompt = ByteString::Ascii(": ");
  GetVersionText();
  SetLineSource(kSourceCommandLine, &gCommandLineSource);
  SetLineSource(kSourceReadList, &gReadListSource);
  SetParseListEndHook(EndOfParsedList);
  SetWindowlessCloseHook([] {
    if (!KeepPrintToFile()) return false;
    CloseRedirections();
    return true;
  });
}

bool MakeTextBuffers() {
  TextIo.InputFromFile = false;
  TextIo.InputFileEnded = false;
  TextIo.SubstitutedLine = false;
  CurrentProject.WorkspaceChanged = false;
  Definitions.DefiningProcedure = false;
  PrintGreeting();
  PushRoot(&TextIo.PendingReadList);
  return true;
}

void PrintGreeting() {
  ClearTextWindow();
  ByteString text = GetWelcomeText();
  ByteString version = GetVersionText().substr(0, 3);
  ByteString out;
  bool versionPlaced = false, dollarDropped = false;
  for (size_t i = 0; i < text.size(); ++i) {
    uint8_t c = text[i];
    if (c == '@' && !versionPlaced) {
      out += version;
      versionPlaced = true;
    } else if (c == '$' && !dollarDropped) {
      dollarDropped = true;
    } else {
      out.push_back(c);
    }
  }
  WriteText(out);
  WriteNewLine();
  TextIo.Prompt = ByteString::Ascii("? ");
}

size_t NextInputLine(bool continuation) {
  TextIo.SubstitutedLine = false;
  if (TextIo.InputFromFile && TextIo.InputFileEnded && !Definitions.DefiningProcedure) {
    CloseInputFile();
    LineReader.LineBuffer.clear();
  }
  LineReader.LineFromFile = false;
  size_t position;
  if (TextIo.InputFromFile) {
    position = InputFileLine();
  } else if (Definitions.DefiningProcedure) {
    position = DefinitionLine(continuation);
  } else {
    position = TypedLine(continuation);
  }
  return position;
}

size_t ReadListSourceLine(bool continuation) {
  switch (TextIo.ReadFromMode) {
    case kReadFromFile:
      if (!ReadFromFileLine(&LineReader.LineBuffer)) {
        LineReader.LineBuffer.clear();
        TextIo.ReadFromMode = kReadFromKeyboard;  // back to the keyboard
      }
      break;
    case kReadFromVariable:
      LineReader.LineBuffer.clear();
      TextIo.ReadFromMode = kReadFromKeyboard;
      break;
    default:
      LineReader.LineBuffer = EditCommandLine(continuation ? ByteString::Ascii("~") + TextIo.ReadListPrompt : TextIo.ReadListPrompt,
                                   false, false);
      break;
  }
  LineReader.LineFromFile = false;
  return 1;
}

bool OpenInputFile(const std::string& hostPath) {
  auto file = std::make_unique<InputFile>();
  if (!file->reader.Open(hostPath)) return false;
  file->path = hostPath;
  gInputFile = std::move(file);
  TextIo.InputFromFile = true;
  TextIo.InputFileEnded = false;
  return true;
}

void CloseInputFile() {
  if (gInputFile) {
    gInputFile->reader.Close();
    // Only the program's own temporary files go; any other file stays, whatever its name.
    DeleteTempFile(gInputFile->path);
    gInputFile.reset();
  }
  TextIo.InputFromFile = false;
  TextIo.InputFileEnded = false;
}

}  // namespace tav
