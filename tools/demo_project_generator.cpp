// demo_project_generator OUTPUT.lgp SOURCE.lgo: makes a demonstration project by running
// its Logo source through the program itself (headless), so that the project is always
// in the program's current format.
//
// The source (UTF-8) begins with its texts, a line each:
//   #title: the project's title (at most 80 characters)
//   #short: its short name, shown under its picture in the list (at most 9)
//   #description: what it shows (at most 250)
// and goes on with Logo lines, typed at the prompt one by one as a user would type them.
// They define the procedures (the start procedure `startup` among them) and leave the
// project's picture in the variable `icon` (32 x 32). When the lines have run, the
// workspace is saved as the project; a line that ended in an error, or a failed save,
// fails the build.

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/heap/error_state.h"
#include "core/services/project_file_services.h"
#include "frame/text_window.h"
#include "graphics/turtle_graphics.h"
#include "platform/text_codec.h"
#include "tavrino/program_main.h"
#include "workspace/workspace_unit.h"

namespace {

// The parts of a project the main window's first save writes.
constexpr uint16_t kProjectParts = 0x07F7;

struct Demo {
  std::string title, shortName, description;
  std::vector<std::string> lines;
};

bool ReadDemo(const char* path, Demo* demo) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bool head = true;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (head && line.rfind("#", 0) == 0) {
      auto value = [&](const char* key) {
        const std::string k = key;
        return line.rfind(k, 0) == 0 ? line.substr(k.size()) : std::string();
      };
      if (line.rfind("#title: ", 0) == 0) demo->title = value("#title: ");
      if (line.rfind("#short: ", 0) == 0) demo->shortName = value("#short: ");
      if (line.rfind("#description: ", 0) == 0) demo->description = value("#description: ");
      continue;
    }
    head = false;
    demo->lines.push_back(line);
  }
  return !demo->title.empty() && !demo->shortName.empty();
}

// A home, configuration and runtime folder of our own, so that nothing of the user's
// settings goes into the project.
std::string PrivateFolders() {
  char scratch[] = "/tmp/tavrino-demo-XXXXXX";
  if (mkdtemp(scratch) == nullptr) return {};
  const std::string base = scratch;
  const std::string run = base + "/run";
  mkdir(run.c_str(), 0700);
  setenv("HOME", scratch, 1);
  setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
  return base;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: demo_project_generator OUTPUT.lgp SOURCE.lgo\n");
    return 2;
  }
  Demo demo;
  if (!ReadDemo(argv[2], &demo)) {
    std::fprintf(stderr, "demo_project_generator: %s: no demonstration (its #title and #short lines)\n", argv[2]);
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::string scratch = PrivateFolders();

  std::string shown;
  tav::LogoTextWindow::SetWriteObserver([&](const uint8_t* text, size_t n) {
    shown.append(reinterpret_cast<const char*>(text), n);
  });
  size_t next = 0;
  bool saved = false;
  const std::string output = argv[1];
  tav::LogoTextWindow::SetLineTyper([&](tav::ByteString* line) {
    if (next < demo.lines.size()) {
      *line = tav::FromUtf8(demo.lines[next++]);
      return true;
    }
    if (!saved) {
      saved = true;
      tav::CurrentProject.ProjectTitle = tav::FromUtf8(demo.title).substr(0, 80);
      tav::CurrentProject.ProjectShortName = tav::FromUtf8(demo.shortName).substr(0, 9);
      tav::CurrentProject.ProjectDescription = tav::FromUtf8(demo.description).substr(0, 250);
      tav::ClearError();
      tav::ProjectFiles().save(tav::FromUtf8(output), tav::kSaveProject, kProjectParts, 0, false);
      if (tav::ErrorState.ErrorCode) {
        std::fprintf(stderr, "demo_project_generator: %s: the project could not be saved (error %u)\n",
                     output.c_str(), tav::ErrorState.ErrorCode);
        tav::ClearError();
        saved = false;
        next = demo.lines.size() + 1;
      }
    }
    return false;
  });
  tav::InstallTurtleGraphics();
  tav::InstallWorkspaceWindows();
  char multiple[] = "-m";
  std::vector<char*> args = {argv[0], multiple, nullptr};
  const int code = tav::RunProgram(2, args.data());
  std::error_code ignored;
  if (!scratch.empty()) std::filesystem::remove_all(scratch, ignored);

  // The error reports' titles: the text window shows them when a line fails.
  const std::string text = tav::ToUtf8(tav::ByteString(shown));
  for (const char* failure : {"Klaida", "Sustabdyta", "Nepavyko"}) {
    if (text.find(failure) != std::string::npos) {
      std::fprintf(stderr, "demo_project_generator: %s: a line failed:\n%s\n", argv[2], text.c_str());
      std::remove(output.c_str());
      return 1;
    }
  }
  if (!saved || code != 0) {
    std::fprintf(stderr, "demo_project_generator: %s was not written (exit code %d)\n", output.c_str(), code);
    return 1;
  }
  return 0;
}
