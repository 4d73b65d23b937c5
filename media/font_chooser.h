#pragma once
// The font chooser of turtle text (`setttext`), templates CHFONT and CHFONTW: the faces
// the system's fonts offer (as fontconfig lists them), four styles, the sizes in points,
// a sample of the chosen font in Lithuanian letters, and the turtle text's two options
// (an opaque background, writing on the base line). From a caller that offers Insert but
// not Do it (an editor) Insert is the default button (CHFONTW); from one that offers
// neither, one button answers 1. A dialog that cannot open shows the "Font Error" box.

#include <cstdint>

#include "media/chooser_texts.h"

namespace tav {

class LogoWindow;

// Starts on `font` (an empty face: the program's system font); after Do it (107) or
// Insert (1) `font` holds the choice; 2 when cancelled or failed, the font unchanged.
int ChooseTurtleFont(LogoWindow* owner, TurtleFontChoice* font, uint8_t charSet);

}  // namespace tav
