#include "core/command_line.h"

#include "platform/letter_case.h"

namespace tav {
namespace {

ByteString LowerAscii(ByteString s) {
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] >= 'A' && s[i] <= 'Z') s.at(i) = static_cast<uint8_t>(s[i] + 32);
  return s;
}

size_t LastOf(const ByteString& s, uint8_t c) {
  for (size_t i = s.size(); i-- > 0;)
    if (s[i] == c) return i;
  return ByteString::npos;
}

// The extension after the last "." of the last component, without the dot.
ByteString Extension(const ByteString& name) {
  size_t dot = LastOf(name, '.');
  size_t slash = LastOf(name, '\\');
  if (dot == ByteString::npos || (slash != ByteString::npos && dot < slash)) return ByteString();
  return name.substr(dot + 1);
}

bool HasDrive(const ByteString& name) { return name.size() >= 2 && name[1] == ':'; }

ByteString FolderPart(const ByteString& name) {
  size_t slash = LastOf(name, '\\');
  if (slash == ByteString::npos) {
    if (HasDrive(name)) return name.substr(0, 2);
    return ByteString();
  }
  return name.substr(0, slash);
}

ByteString Join(const ByteString& folder, const ByteString& name) {
  ByteString out = folder;
  if (out.empty() || out.back() != '\\') out.push_back('\\');
  return out + name;
}

ByteString Ascii(const char* s) { return ByteString::Ascii(s); }

// The program's folder and its name (lower case, without the extension).
void TakeProgramPath(const ByteString& programPath, StartupSettings& s) {
  size_t slash = LastOf(programPath, '\\');
  s.programFolder = slash == ByteString::npos ? ByteString() : programPath.substr(0, slash);
  ByteString name = slash == ByteString::npos ? programPath : programPath.substr(slash + 1);
  size_t dot = LastOf(name, '.');
  if (dot != ByteString::npos) name = name.substr(0, dot);
  s.programName = LowerAscii(name);
}

// A switch: "-" and its letter, "-I" with the start-up file after it.
void TakeSwitch(const ByteString& arg, StartupSettings& s) {
  switch (UpperLetter1257(arg[1])) {
    case 'N': s.noClose = true; break;
    case 'M': s.singleInstance = false; break;
    case 'S': s.saveAllowed = false; break;
    case 'L': s.loadOnly = true; break;
    case 'P': s.printOptionOff = true; break;
    case 'R':
      s.presentation = s.runTimeMode = true;
      s.singleInstance = false;
      s.projectName = Join(s.programFolder, s.programName + Ascii(".lgp"));
      break;
    case 'X':
      s.presentation = true;
      s.singleInstance = false;
      break;
    case 'I': {
      ByteString rest = arg.substr(2);
      if (!rest.empty() && rest[0] == ':') rest = rest.substr(1);
      s.startFile = rest;
      break;
    }
    default: break;
  }
}

// Any other argument: an .ini file is the start-up file, the first other file the project.
void TakeFileArgument(const ByteString& arg, StartupSettings& s) {
  ByteString ext = Extension(arg);
  if (ext.size() == 3 && UpperLetter1257(ext[0]) == 'I' && UpperLetter1257(ext[1]) == 'N' &&
      UpperLetter1257(ext[2]) == 'I') {
    s.startFile = arg;
  } else if (!s.runTimeMode) {
    s.projectName = arg;
    s.runTimeMode = true;
  }
}

// The switches that only mean something together: without a project there is nothing to
// keep open or load only; a presentation has no start-up file.
void MakeConsistent(StartupSettings& s) {
  if (!s.runTimeMode) s.noClose = s.loadOnly = s.presentation = false;
  if (s.presentation) {
    s.noClose = s.loadOnly = false;
    s.startFile.clear();
  }
  if (s.loadOnly) s.runTimeMode = s.presentation = false;
  s.speedBarHidden = s.runTimeMode && !s.loadOnly;
}

// The start-up file as a full name, which also moves the work folder to its own; without
// one given, the program's name with ".ini" in the work folder.
void ResolveStartFile(StartupSettings& s) {
  if (!s.startFile.empty()) {
    ByteString f = s.startFile;
    if (!HasDrive(f) && f[0] != '\\') {
      f = Join(s.workFolder, f);
    } else if (!HasDrive(f) && HasDrive(s.workFolder)) {
      f = s.workFolder.substr(0, 2) + f;
    }
    if (f.back() == '\\' || f.back() == ':') f += s.programName;
    ByteString folder = FolderPart(f);
    if (!folder.empty()) s.workFolder = folder;
    if (Extension(f).empty()) f += Ascii(".ini");
    s.startFile = f;
  } else if (!s.presentation) {
    s.startFile = Join(s.workFolder, s.programName + Ascii(".ini"));
  }
}

}  // namespace

StartupSettings ParseCommandLine(const ByteString& programPath, const ByteString& workFolder,
                                 const std::vector<ByteString>& arguments) {
  StartupSettings s;
  TakeProgramPath(programPath, s);
  s.workFolder = workFolder.empty() ? s.programFolder : workFolder;

  // A program whose name ends in "!" presents the project of the same name.
  if (!s.programName.empty() && s.programName.back() == '!') {
    s.presentation = s.runTimeMode = true;
    s.singleInstance = false;
    s.projectName = Join(s.programFolder, s.programName.substr(0, s.programName.size() - 1) + Ascii(".lgp"));
  }

  for (const ByteString& arg : arguments) {
    if (arg.empty()) continue;
    if (arg[0] == '-' && arg.size() >= 2) {
      TakeSwitch(arg, s);
    } else {
      TakeFileArgument(arg, s);
    }
  }
  MakeConsistent(s);
  ResolveStartFile(s);

  // A project named on the command line is a project file.
  if ((s.runTimeMode || s.loadOnly) && !s.projectName.empty() && Extension(s.projectName).empty())
    s.projectName += Ascii(".lgp");
  return s;
}

}  // namespace tav
