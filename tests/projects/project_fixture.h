#pragma once
// Project files in a working program without windows above the graphics: the
// interpreter of the evaluator's tests with the turtle graphics of the graphics tests
// (a 600 x 400 drawing area), the file primitives, the project-file unit and its
// pictures, in a scratch folder whose "project" folder is current. The console, the
// user buttons and the main window's part of a project are doubles that keep what they
// are given.

#include <string>
#include <vector>

#include "core/services/desk_window_services.h"
#include "tests/core/service_doubles.h"
#include "tests/graphics/graphics_fixture.h"
#include "tests/platform/scratch_folder.h"

namespace tav::testing {

class ProjectTest : public GraphicsTest {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:
  // A file of the project folder, and its name in the program's form.
  std::string Path(const std::string& file) const { return scratch / ("project/" + file); }
  ByteString Name(const std::string& file) const;
  void Save(const std::string& file, int mode = -1, uint16_t mask = 0x07FF, uint16_t flags = 0);
  void Load(const std::string& file, uint16_t flags = 4, uint16_t mask = 0);
  std::string Bytes(const std::string& file) const { return ReadWhole(Path(file)); }
  void Write(const std::string& file, const std::string& bytes) const { scratch.MakeFile("project/" + file, bytes); }

  // Everything a project keeps, as text: every name's procedure, value and property
  // list with their flags (values written out with their layout bytes and word kinds,
  // images by their phases' sizes, hot spots and pixels), every turtle's record bytes
  // and shape, and the settings.
  std::string Snapshot();
  // The workspace, the turtles and the settings emptied as a new project would find them.
  void ResetProject();

  ScratchFolder scratch;
  ScratchFolder runtime;
  EventLog log;
  ScriptConsole console{&log};

  // The user buttons kept as their list form.
  static inline ByteString buttons;
  static inline bool buttonsShown = false;
  static inline bool buttonsPlaced = false;
  static inline WindowPlace buttonsPlace;

 private:
  std::string savedFolder_;
};

// A hexadecimal dump, 16 bytes a line, for failure messages and golden bytes.
std::string Hex(const std::string& bytes);
// Bytes from "01 02 fa" text (blanks and line breaks between bytes are ignored, and
// "'x" stands for the character x).
std::string FromHex(const std::string& text);

}  // namespace tav::testing
