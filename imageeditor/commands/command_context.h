#pragma once
// What a command's handler runs on: the session, the face of the window the command came
// from, and the command's number.

#include "imageeditor/commands/command_window.h"
#include "imageeditor/session/paint_session.h"

namespace tav::paint {

// What a handler runs on: the session, the window's face and the command's number.
struct CommandContext {
  PaintSession& session;
  CommandWindow& window;
  int command = 0;
};
using CommandHandler = void (*)(CommandContext& context);

}  // namespace tav::paint
