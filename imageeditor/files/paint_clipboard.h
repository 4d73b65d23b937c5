#pragma once
// The editor's side of the clipboard. A copy puts two forms there at once: the image as
// an .lgw file (every phase with its size, hot spot and mask, under the main program's
// type "application/x-tavrino-lgw", with no shape name behind the records), and a
// picture of the first phase for ordinary picture programs. A paste prefers the image
// and falls back to a picture, of which it takes at most the top left 255 x 255.
//
// Both work on the document's clipboard buffer (`ImageDocument::clipboard`): a copy takes
// its phases (in working form) and leaves it empty; a paste fills it with phases in
// working form. The bytes of the clipboard are read by the editor's image reader, which
// checks everything it reads; their colours join the palette where they are missing.

#include "imageeditor/document/image_document.h"

namespace tav::paint {

// Puts the buffer's phases on the clipboard and empties the buffer. False when nothing
// was put there (an empty buffer, an image that could not be written, no clipboard).
bool CopyImageToClipboard(ImageDocument& doc);

enum PasteResult : int { kPasteNothing = 0, kPasteImage = 1, kPasteCutPicture = 2 };
// Fills the buffer with at most `greatest` phases from the clipboard: kPasteImage for
// an image or a picture taken whole, kPasteCutPicture for a picture that had to be cut to
// 255 x 255, kPasteNothing (and an empty buffer) when nothing could be taken.
int LoadFromClipboard(ImageDocument& doc, int greatest);

// The same on a buffer of the caller's own (the selection's one phase).
bool CopyTableToClipboard(PhaseTable& buffer);
int LoadTableFromClipboard(PhaseTable& buffer, int greatest);

// Whether the clipboard holds something a paste can take.
bool ClipboardHasImage();

}  // namespace tav::paint
