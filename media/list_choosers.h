#pragma once
// The four plain list choosers:
//   - CHLINESTYLE (`setpattern`): the five line styles, solid to dash-dot-dot;
//   - CHCOLOROLD (`setshapecolour`): the 16 base colours in four columns;
//   - CHPATTERN (`setfillpattern`): solid black and six hatches in two columns;
//   - CHPENWIDTH (`setpenwidth`): seven widths and a preview of the typed one.
// Each answers 107 (Do it), 1 (Insert) with the chosen number in `text`, or 2 when
// cancelled. The line-style, fill-pattern and pen-width choosers start from the given
// value only when Do it is allowed (from an editor they start at 0, 0 and 1).

#include <cstdint>

#include "platform/byte_string.h"

namespace tav {

class LogoWindow;

int RunLineStyleChooser(LogoWindow* owner, ByteString* text, uint16_t code, int style);
int RunColourIndexChooser(LogoWindow* owner, ByteString* text, uint16_t code, int index);
int RunFillPatternChooser(LogoWindow* owner, ByteString* text, uint16_t code, int pattern);
int RunPenWidthChooser(LogoWindow* owner, ByteString* text, uint16_t code, int width);

// The widths of CHPENWIDTH's list.
inline constexpr int kPenWidths[] = {1, 2, 3, 5, 7, 10, 15};

}  // namespace tav
