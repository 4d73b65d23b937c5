/*
 * Turns the file, image, screen or font picked in a chooser into Logo text. File names run through
 * one path: `MakeRelativeName` lowers and shortens them, the printer's `QuotedWordText` quotes
 * them, and `ChooserText` cuts the result. Shortening has to come before quoting, since it
 * compares plain characters with the folder names.
 */
#include "media/chooser_texts.h"

#include <string>

#include "core/primitives/file_names.h"
#include "core/syntax/printer.h"
#include "media/chooser_frame.h"
#include "media/phase_set_text.h"

namespace tav {
namespace {

// The name begins with the folder and a "\" follows it.
bool Under(const ByteString& name, const ByteString& folder) {
  // The backslash test keeps a folder from matching a longer sibling: `c:\logo` holds `c:\logo\a`
  // but not `c:\logos\a`. The comparison is exact, so callers lower both sides first. A name equal
  // to the folder is not under it.
  return !folder.empty() && name.size() > folder.size() && name.substr(0, folder.size()) == folder &&
         name[folder.size()] == '\\';
}

ByteString Number(int n) { return ByteString::Ascii(std::to_string(n)); }

ByteString Joined(std::initializer_list<ByteString> parts) {
  ByteString out;
  for (const ByteString& p : parts) out += p;
  return ChooserText(out);
}

}  // namespace

ByteString LowerCaseAscii(ByteString text) {
  ByteString out;
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t c = text[i];
    out.push_back(c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c - 'A' + 'a') : c);
  }
  return out;
}

// With the program in `c:\logo`, `C:\Logo\Pics\Cat.LGW` and the extension `.lgw` become `cat` for
// the folder `c:\logo\pics`, and `%pics\cat` for the folder `c:\work`. With an empty folder the
// base is the program's folder from the start, so the result is `%pics\cat` too.
ByteString MakeRelativeName(const ByteString& fullName, const ByteString& folder, const ByteString& extension) {
  ByteString name = LowerCaseAscii(fullName);
  const ByteString ext = LowerCaseAscii(extension.substr(0, 4));
  if (!ext.empty() && name.size() >= ext.size() && name.substr(name.size() - ext.size()) == ext) {
    name = name.substr(0, name.size() - ext.size());
  }
  const ByteString program = LowerCaseAscii(Folders.ProgramFolder);
  ByteString base = folder.empty() ? program : LowerCaseAscii(folder);
  bool inProgramFolder = folder.empty();
  if (!Under(name, base)) {
    // With an empty folder `base` was already the program's folder, so a second test could not
    // succeed.
    if (folder.empty() || !Under(name, program)) return name;
    base = program;
    inProgramFolder = true;
  }
  // The one added to the size takes off the backslash that `Under` has found there.
  name = name.substr(base.size() + 1);
  return inProgramFolder ? ByteString::Ascii("%") + name : name;
}

ByteString DoubleBackslashes(const ByteString& text) {
  ByteString out;
  for (size_t i = 0; i < text.size(); ++i) {
    out.push_back(text[i]);
    // `:a\b` becomes `:a\\b`; a backslash in first place stays single.
    if (i > 0 && text[i] == '\\') out.push_back('\\');
  }
  return out;
}

ByteString EditFileText(const ByteString& name) { return ChooserText(QuotedWordText(LowerCaseAscii(name))); }

ByteString WaveFileText(const ByteString& name, const ByteString& waveFolder) {
  return ChooserText(QuotedWordText(MakeRelativeName(name, waveFolder, ByteString::Ascii(".wav"))));
}

ByteString LoadImageText(const ByteString& fullName, const PhaseSet& phases, const ByteString& imageFolder) {
  const ByteString name = MakeRelativeName(fullName, imageFolder, ByteString::Ascii(".lgw"));
  return Joined({QuotedWordText(name), ByteString::Ascii(" "), ByteString::Ascii(PhaseSetToList(phases))});
}

ByteString ImageChoiceText(const ByteString& name, const PhaseSet& phases, const ByteString& imageFolder,
                           const ByteString& itemName, const ByteString& loadImageName, bool alwaysQuotedFile) {
  if (name.empty()) return ByteString();
  const ByteString blank = ByteString::Ascii(" ");
  const ByteString list = ByteString::Ascii(PhaseSetToList(phases));
  const bool marked = phases.any();
  ByteString text;
  // A leading colon marks a variable, which is neither shortened nor quoted. With phases marked it
  // comes last, after the item's name and the list, whereas a file name comes before its list.
  if (name[0] == ':') {
    const ByteString variable = DoubleBackslashes(name);
    text = marked ? Joined({itemName, blank, list, blank, variable}) : variable;
  } else {
    const ByteString quoted = QuotedWordText(MakeRelativeName(name, imageFolder, ByteString::Ascii(".lgw")));
    if (alwaysQuotedFile) {
      text = marked ? Joined({quoted, blank, list}) : quoted;
    } else {
      text = marked ? Joined({loadImageName, blank, quoted, blank, list}) : quoted;
    }
  }
  // The branches without phases do not pass through `Joined`, so the limit is applied here for
  // them.
  return ChooserText(text);
}

ByteString ScreenFileText(const ByteString& fullName, bool loading, const ByteString& currentFolder,
                          const ByteString& screenFolder) {
  ByteString name = fullName;
  if (!name.empty() && name[0] == '#') {
    // `keep` counts the characters that stay in front of the shortened name. When loading with the
    // current folder `c:\work`, `#12c:\work\game.lgp` keeps `#12` and gives `#12game`. When saving
    // only the `#` is set aside.
    size_t keep = 1;
    if (loading) {
      while (keep < name.size() && name[keep] >= '0' && name[keep] <= '9') ++keep;
    }
    ByteString prefix = name.substr(0, keep);
    prefix += MakeRelativeName(name.substr(keep), currentFolder, ByteString::Ascii(".lgp"));
    name = prefix;
  } else {
    name = MakeRelativeName(name, screenFolder, ByteString::Ascii(".bmp"));
  }
  return ChooserText(QuotedWordText(name));
}

ByteString FontText(const TurtleFontChoice& font) {
  // The length is given because the set begins with a zero byte; without it the view would end
  // there and be empty. A face `A[1]` is written `A\[1\]`, so its brackets do not close the list
  // around it.
  static constexpr std::string_view kEscaped("\0\"()*+-/;<=>[]~", 15);
  ByteString face;
  for (size_t i = 0; i < font.face.size(); ++i) {
    if (kEscaped.find(static_cast<char>(font.face[i])) != std::string_view::npos) face.push_back('\\');
    face.push_back(font.face[i]);
  }
  const ByteString blank = ByteString::Ascii(" ");
  return Joined({ByteString::Ascii("["), face, ByteString::Ascii("] ["), Number(font.size), blank,
                 Number(font.weight), blank, Number(font.italic ? 1 : 0), blank, Number(font.option1 ? 1 : 0), blank,
                 Number(font.option2 ? 1 : 0), ByteString::Ascii("]")});
}

}  // namespace tav
