#pragma once
// The text tool: the user types a line of text and chooses its font, style and size in
// the program's font dialog (the lists the main program's font chooser has too); a preview draws it in the two slot colours (the left slot's
// colour on the right slot's), and two arrow buttons move it up and down in the preview
// (held, an arrow repeats after 700 ms and then every 100 ms). After OK the drawn part of
// the preview (where it differs from the right slot's colour) goes to the clipboard as a
// one-phase image, transparent where a transparent slot drew, for the drawing tools to
// paste as a selection. The font, the text and the offset are remembered for the run.

#include <QSize>
#include <memory>

#include "imageeditor/session/paint_session.h"
#include "imageeditor/tools/text_tool_state.h"
#include "platform/byte_string.h"

namespace tav::paint {

// The visible part of the preview and the size of its bitmap, for a phase of that size.
QSize TextPreviewVisible(int phaseWidth);
QSize TextPreviewBitmap(int phaseWidth, int phaseHeight);

// The preview: the text in the left colour on the right colour; `textHeight` is the
// font's height less the offset.
std::unique_ptr<Bitmap> DrawTextPreview(const TextToolState& state, QSize size, ColorRef left, ColorRef right,
                                        int* textHeight);
// The phase the text gives: the smallest rectangle of pixels that differ from the right
// colour (at most 255 x 255, within the text's height), with a mask where a transparent
// slot drew; false when no pixel differs.
bool TextPhase(const Bitmap& preview, int textHeight, ColorRef left, bool leftTransparent, ColorRef right,
               bool rightTransparent, PhaseRecord* phase);

// The dialog, in the session's slot colours and with what its text tool remembers; true
// after OK with the text's phase in the document's clipboard buffer.
bool RunTextToolDialog(PaintSession& session);

}  // namespace tav::paint
