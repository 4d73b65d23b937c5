#pragma once
// The texts that file and image choosers give: a file name made short against the
// folder the chooser started in and written as the printer's quoted word (so that the
// instruction it goes into reads it back whole, whatever backslashes, blanks or brackets
// it holds, a leading backslash included), and the texts of the image, screen and font
// choices.
//
// Names are in the program's form, folders without a trailing "\". A name inside the
// folder loses the folder; a name inside the program's folder (when that is not the
// folder itself) becomes "%" and its part below the program's folder; any other name
// stays whole. Every text is in lower case (A to Z only) and without the extension.

#include "core/services/image_chooser_services.h"
#include "platform/byte_string.h"

namespace tav {

// Letters A to Z lower-cased; the rest stays.
ByteString LowerCaseAscii(ByteString text);

// The full file name shortened against the folder: lower case, the extension (at most 4
// characters) dropped from its end, and the folder with its "\" taken off the front; a
// name outside the folder but inside the program's folder gets "%" and the rest, and
// any other name keeps its folder. An empty folder stands for the program's folder.
ByteString MakeRelativeName(const ByteString& name, const ByteString& folder, const ByteString& extension);

// Every backslash of the text after its first character doubled: an image variable's
// name after its ":".
ByteString DoubleBackslashes(const ByteString& text);

// `editfile`: the full name in lower case, quoted.
ByteString EditFileText(const ByteString& name);
// `playwave`: relative to the wave folder, ".wav" dropped, quoted.
ByteString WaveFileText(const ByteString& name, const ByteString& waveFolder);
// `loadimage`: the quoted relative name (".lgw" dropped), a blank and the phase list.
ByteString LoadImageText(const ByteString& name, const PhaseSet& phases, const ByteString& imageFolder);

// The image choice of `setshape`, `putimage` and `setmousecursor`: a variable (":name")
// with its backslashes doubled, or with phases marked the name of `item` (`itemName`), the
// phase list and the variable; a file as its quoted relative name, or with phases marked
// the name of `loadimage` (`loadImageName`), the quoted name and the phase list.
// `alwaysQuotedFile` (the chooser menu) gives a file always as the quoted name, followed
// by a blank and the phase list when phases are marked.
ByteString ImageChoiceText(const ByteString& name, const PhaseSet& phases, const ByteString& imageFolder,
                           const ByteString& itemName, const ByteString& loadImageName,
                           bool alwaysQuotedFile = false);

// `loadscreen` and `savescreen`: a screen inside a project ("#" and, for loading, the
// digits after it kept in front) is made relative to the project folder with ".lgp"
// dropped; any other name relative to the screen folder with ".bmp" dropped. Quoted.
ByteString ScreenFileText(const ByteString& name, bool loading, const ByteString& currentFolder,
                          const ByteString& screenFolder);

// `setttext`: "[" face "] [" size weight italic option1 option2 "]", the face's
// delimiters (not the blank) escaped.
struct TurtleFontChoice {
  ByteString face;
  int size = 0;
  int weight = 400;
  bool italic = false;
  bool option1 = false;
  bool option2 = false;
};
ByteString FontText(const TurtleFontChoice& font);

}  // namespace tav
