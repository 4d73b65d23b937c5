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

// Whether nothing but blanks is left of the line from the 1-based `position` on.
bool RestIsBlank(const ByteString& line, size_t position) {
  for (size_t i = position; i <= line.size(); ++i) {
    uint8_t c = line[i - 1];
    if (c == 0) break;
    if (c != ' ') return false;
  }
  return true;
}

bool ReadInputFileLine(ByteString& line) {
  if (!gInputFile) return false;
  ByteString read;
  // The reader takes at most the first 9999 characters of a line; the rest is passed
  // while reading, so that a file without line ends costs no more memory than a line.
  if (!gInputFile->reader.ReadLine(&read, kParseLineLimit)) return false;
  if (read.size() == kParseLineLimit) gInputFile->reader.SkipRestOfLine();
  line = std::move(read);
  return true;
}

// The next line of the input file, or at its end the end of an open definition.
size_t InputFileLine(ByteString& line, bool& fromFile) {
  if (TextIo.InputFileEnded || !ReadInputFileLine(line)) {
    fromFile = false;
    if (Definitions.DefiningProcedure) {
      line = Keywords.EndWord;
      TextIo.SubstitutedLine = true;
    } else {
      TextIo.InputFileEnded = true;
      line.clear();
    }
    return 1;
  }
  fromFile = true;
  return 1;
}

size_t DefinitionLine(bool continuation, size_t position, ByteString& line) {
  if (continuation && !RestIsBlank(line, position)) return position;
  line = continuation ? EditCommandLine(ContinuedDefinitionPrompt(), false, true)
                      : EditCommandLine(ByteString::Ascii("> "), true, true);
  return 1;
}

size_t TypedLine(bool continuation, size_t position, ByteString& line) {
  const size_t start = continuation && !RestIsBlank(line, position) ? position : 1;
  EnvironmentServices& environment = Environment();
  if (environment.RunTimeMode() || environment.LoadOnlyMode()) {
    // Nothing is typed: a project runs by itself.
    if (CurrentRunState() == kRunTimeMode) {
      line = EditCommandLine(ByteString(), true, true);
    } else {
      line.clear();
    }
    return 1;
  }
  if (start == 1) {
    ByteString prompt = continuation ? ByteString::Ascii("~") + TextIo.Prompt : TextIo.Prompt;
    environment.SetRunState(kRunIdle);
    ClearMouseEvents();
    line = EditCommandLine(prompt, true, true);
    environment.SetRunState(kRunRunning);
  }
  return start;
}

// The command line (kind 0): the input file's lines while one is being read, else the
// lines typed, at the definition's prompt while a procedure is being defined.
class CommandLineSource : public LineSource {
 public:
  size_t NextLine(bool continuation, size_t position, ByteString& line, bool& fromFile) override {
    TextIo.SubstitutedLine = false;
    if (TextIo.InputFromFile && TextIo.InputFileEnded && !Definitions.DefiningProcedure) {
      CloseInputFile();
      line.clear();
    }
    fromFile = false;
    if (TextIo.InputFromFile) return InputFileLine(line, fromFile);
    if (Definitions.DefiningProcedure) return DefinitionLine(continuation, position, line);
    return TypedLine(continuation, position, line);
  }
};

// The readlist source (kind 1): the `readfrom` file's lines, or the lines typed at the
// readlist prompt.
class ReadListSource : public LineSource {
 public:
  size_t NextLine(bool continuation, size_t, ByteString& line, bool& fromFile) override {
    switch (TextIo.ReadFromMode) {
      case kReadFromFile:
        if (!ReadFromFileLine(&line)) {
          line.clear();
          TextIo.ReadFromMode = kReadFromKeyboard;  // back to the keyboard
        }
        break;
      case kReadFromVariable:
        line.clear();
        TextIo.ReadFromMode = kReadFromKeyboard;
        break;
      default:
        line = EditCommandLine(continuation ? ByteString::Ascii("~") + TextIo.ReadListPrompt : TextIo.ReadListPrompt,
                               false, false);
        break;
    }
    fromFile = false;
    return 1;
  }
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
