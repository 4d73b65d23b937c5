#pragma once
// The paint session: all that one run of the editor works on, in one object that the
// program makes at its start and hands to whatever needs it: the colours (the logical
// palette, the page of it the colour bar shows, the two colour slots), the settings, the
// image being edited with its shape name and its file, the tools with the selection, and
// what the text tool and the open dialog remember. No unit reaches any of it another way, so a test makes a session
// of its own and runs a command on it, with a window or without one.

#include "imageeditor/document/colour_model.h"
#include "imageeditor/document/image_document.h"
#include "imageeditor/document/paint_settings.h"
#include "imageeditor/tools/text_tool_state.h"
#include "imageeditor/tools/tool_engine.h"
#include "platform/byte_string.h"

namespace tav::paint {

// The kinds of file an image is read from and written to.
enum FileKind : int { kKindNone = -1, kKindLgw = 0, kKindBmp = 1, kKindIco = 2, kKindExe = 3, kKindDll = 4 };

// Where the image comes from and goes to: its file's name (in the program's own form) and
// kind, or, while the editor is linked, the main program's variable (the file stays
// unnamed then: the image goes back through the handed file).
struct ImageFile {
  ByteString name;
  int kind = kKindLgw;
  bool linked = false;
};

struct PaintSession {
  PaintSession() = default;
  PaintSession(const PaintSession&) = delete;
  PaintSession& operator=(const PaintSession&) = delete;

  ColourModel colours;
  PaintSettings settings;
  // The image, drawn in the session's colours.
  ImageDocument document{colours};
  // The tools, drawing with the session's colour slots by its settings.
  ToolEngine tools{colours, settings};
  // The image's file.
  ImageFile file;
  TextToolState text;
  // The type the all-kinds open dialog starts with: the one last chosen in it.
  int openFilterIndex = 1;
};

}  // namespace tav::paint
