#pragma once
// The font dialog that both programs show: tavrino's font chooser of turtle text and
// tavpaint's text tool. Each program has its own template, texts and buttons around the
// same three lists and the same drawing of a text in the chosen font:
//   - list 1136, the faces the system's fonts offer (as fontconfig lists them) that the
//     program's code page can name, at most 31 characters (the length a logical font
//     holds); the starting face is found without regard to case, else the first is
//     selected;
//   - list 1137, the four styles: regular, italic, bold, bold italic (weight 400 or 700);
//   - list 1138, the sizes in points, the starting size among them when it is not one of
//     those offered.
// The dialog redraws its sample whenever a list's selection changes (IsListChange), and
// takes the choice only when it names a face and a size (Complete).

#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>

#include "platform/byte_string.h"
#include "platform/log_font.h"

namespace tav::platform {

class DialogView;

inline constexpr int kFontFaceList = 1136;
inline constexpr int kFontStyleList = 1137;
inline constexpr int kFontSizeList = 1138;

struct FontChoice {
  ByteString face;  // empty: none
  int points = 0;   // 0: none
  int weight = 400;
  bool italic = false;
};

// The style names, in the list's order: regular, italic, bold, bold italic.
using FontStyleNames = std::array<ByteString, 4>;

class FontDialogLists {
 public:
  // Fills the three lists of the view: `startFace` selected in the faces, the style of
  // `start`, and its size (10 points when it has none).
  void Fill(DialogView* view, const QString& startFace, const FontChoice& start, const FontStyleNames& styles);
  // A new face, style or size was selected.
  static bool IsListChange(int id, int notification);
  // What the lists show: no face or size when none is selected (or before Fill).
  FontChoice Chosen() const;
  static bool Complete(const FontChoice& choice) { return !choice.face.empty() && choice.points > 0; }

 private:
  void FillFaces(const QString& startFace);
  void FillSizes(int points);

  DialogView* view_ = nullptr;
};

// Widens the face list of the view until its longest name shows whole (the fonts a desktop
// has bear longer names than a template can foresee): the controls to the right of the
// list move right by as much, and the dialog grows with them.
void FitFaceListToNames(DialogView* view);

// The font a logical font draws a sample with, `pixels` high (the face's own size when
// 0), without smoothing: a sample shows the pixels that the program will draw.
QFont SampleFont(const LogFont& font, int pixels);
// A choice as a logical font in the character set.
LogFont ChoiceLogFont(const FontChoice& choice, uint8_t charSet);
// The picture of a black frame: the text in black on white inside it, in the font, on
// one line placed by `alignment` (nothing when the text is empty).
QImage FramedTextPicture(QSize size, const QFont& font, const QString& text, int alignment);

}  // namespace tav::platform
