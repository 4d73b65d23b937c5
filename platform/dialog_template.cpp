/*
 * Parses the text form of dialog templates and converts dialog units to pixels. Run cuts the
 * source into lines, Tokenize splits a line into words and quoted texts, and Line passes them on
 * by the first word. A dialog line opens current_, style and control lines fill it, and end moves
 * it into the result. The first failure is kept with its line number, stops the loop and empties
 * the list, so a caller gets all the dialogs or none. For layout, BaseUnitsOf gives a font's
 * units, by which MapDialogRect scales a rectangle.
 */
#include "platform/dialog_template.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <set>

#include "platform/text_codec.h"

namespace tav::platform {
namespace {

struct Token {
  std::string text;
  bool quoted = false;
};

struct KindName {
  const char* name;
  ControlKind kind;
  bool tabStop;  // a tab stop unless the template says otherwise
};

// The size given here, as in kFlags, must equal the number of rows: a larger one would add rows
// with a null name, which cannot be compared with a std::string.
constexpr std::array<KindName, 12> kKinds = {{
    {"static", ControlKind::kStatic, false},
    {"blackrect", ControlKind::kBlackRect, false},
    {"blackframe", ControlKind::kBlackFrame, false},
    {"groupbox", ControlKind::kGroupBox, false},
    {"edit", ControlKind::kEdit, true},
    {"button", ControlKind::kButton, true},
    {"check", ControlKind::kCheckBox, true},
    {"radio", ControlKind::kRadioButton, false},
    {"list", ControlKind::kListBox, true},
    {"combo", ControlKind::kComboBox, true},
    {"icon", ControlKind::kIcon, false},
    {"scrollbar", ControlKind::kScrollBar, true},
}};

// One bit for each kind lets a row of kFlags name several; the enum's values must stay below 32
// for the shift.
constexpr uint32_t Bit(ControlKind k) { return 1u << static_cast<unsigned>(k); }

struct FlagName {
  const char* name;
  uint32_t flag;
  uint32_t kinds;  // the kinds that take the flag (bits of Bit); 0 for every kind
};

using K = ControlKind;
// A flag of 0 marks a word that is accepted but sets no bit: left is what a static without centre
// or right has, and notabstop is handled apart in ReadFlagsAndText.
constexpr std::array<FlagName, 24> kFlags = {{
    {"hidden", kCtlHidden, 0},
    {"disabled", kCtlDisabled, 0},
    {"group", kCtlGroup, 0},
    {"tabstop", kCtlTabStop, 0},
    {"notabstop", 0, 0},
    {"left", 0, Bit(K::kStatic)},
    {"centre", kCtlCentre, Bit(K::kStatic)},
    {"right", kCtlRight, Bit(K::kStatic)},
    {"noprefix", kCtlNoPrefix, Bit(K::kStatic)},
    {"border", kCtlBorder, Bit(K::kStatic)},
    {"nowrap", kCtlNoWrap, Bit(K::kStatic)},
    {"multiline", kCtlMultiline, Bit(K::kEdit)},
    {"readonly", kCtlReadOnly, Bit(K::kEdit)},
    {"autohscroll", kCtlAutoHScroll, Bit(K::kEdit)},
    {"vscroll", kCtlVScroll, Bit(K::kEdit) | Bit(K::kListBox) | Bit(K::kComboBox)},
    {"hscroll", kCtlHScroll, Bit(K::kEdit) | Bit(K::kListBox)},
    {"wantreturn", kCtlWantReturn, Bit(K::kEdit)},
    {"password", kCtlPassword, Bit(K::kEdit)},
    {"default", kCtlDefault, Bit(K::kButton)},
    {"ownerdraw", kCtlOwnerDraw, Bit(K::kButton)},
    {"sort", kCtlSort, Bit(K::kListBox) | Bit(K::kComboBox)},
    {"dropdown", kCtlDropDown, Bit(K::kComboBox)},
    {"simple", kCtlSimple, Bit(K::kComboBox)},
    {"vertical", kCtlVertical, Bit(K::kScrollBar)},
}};

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Splits a line into words and quoted texts; a '#' outside quotes starts a comment.
bool Tokenize(std::string_view line, std::vector<Token>& tokens, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      Token t{"", true};
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d == '\\') {
          // A backslash at the very end of the line leaves closed false, so it is reported as a
          // missing quotation mark.
          if (i >= line.size()) break;
          char e = line[i++];
          if (e == 'n') t.text += '\n';
          else if (e == '"' || e == '\\') t.text += e;
          else {
            error = std::string("unknown escape \\") + e;
            return false;
          }
        } else {
          t.text += d;
        }
      }
      if (!closed) {
        error = "a text without its closing quotation mark";
        return false;
      }
      tokens.push_back(std::move(t));
    } else {
      // A word ends at a blank or a quotation mark but not at '#': a#b is one word, so a comment
      // after a word needs a blank before it.
      size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '"') ++i;
      tokens.push_back(Token{std::string(line.substr(start, i - start)), false});
    }
  }
  return true;
}

// The whole token must be a decimal number within the bounds, both included: -5 can be read, while
// +5, 5x, a quoted 5 and a number too large for int give nothing.
std::optional<int> NumberOf(const Token& t, int minimum, int maximum) {
  if (t.quoted || t.text.empty()) return std::nullopt;
  int value = 0;
  const char* end = t.text.data() + t.text.size();
  auto [ptr, ec] = std::from_chars(t.text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < minimum || value > maximum) return std::nullopt;
  return value;
}

// A control's name: kId and at least one more letter or digit.
bool IsIdName(const std::string& name) {
  if (name.size() <= 3 || name.compare(0, 3, "kId") != 0) return false;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

class Parser {
 public:
  TemplateParseResult Run(std::string_view source) {
    size_t pos = 0;
    // After the last line pos is one past the size, which ends the loop. A source that ends in a
    // newline gives one more, empty line, and a missing end is reported with that line's number.
    while (pos <= source.size() && result_.ok()) {
      size_t end = source.find('\n', pos);
      if (end == std::string_view::npos) end = source.size();
      ++line_;
      Line(source.substr(pos, end - pos));
      pos = end + 1;
    }
    if (result_.ok() && current_) Fail("the dialog " + current_->name + " has no \"end\"");
    if (!result_.ok()) result_.dialogs.clear();
    // The result is moved out, so a Parser serves a single run; ParseDialogTemplates makes a new
    // one for each call.
    return std::move(result_);
  }

 private:
  void Fail(const std::string& what) {
    if (result_.ok()) result_.error = "line " + std::to_string(line_) + ": " + what;
  }
  // Fail for a step that answers `result` when it fails.
  template <typename T>
  T FailWith(const std::string& what, T result) {
    Fail(what);
    return result;
  }

  void Line(std::string_view text) {
    std::vector<Token> tokens;
    std::string error;
    if (!Tokenize(text, tokens, error)) return Fail(error);
    if (tokens.empty()) return;
    const std::string& word = tokens[0].text;
    if (tokens[0].quoted) return Fail("a line must begin with a word");
    if (word == "dialog") return Dialog(tokens);
    // End, Style and Control use current_ without testing it, so this check must come before them;
    // dialog is handled above because it is what opens one.
    if (!current_) return Fail("\"" + word + "\" outside a dialog");
    if (word == "end") return End(tokens);
    if (word == "style") return Style(tokens);
    Control(tokens);
  }

  void Dialog(const std::vector<Token>& t) {
    if (current_) return Fail("a dialog inside the dialog " + current_->name);
    // Four tokens without a font, seven with one. The count is settled first because the code
    // below indexes the tokens directly.
    if (t.size() != 4 && t.size() != 7) return Fail("dialog NAME WIDTH HEIGHT [font FACE POINTS]");
    DialogTemplate d;
    d.name = t[1].text;
    auto w = NumberOf(t[2], 1, 2000), h = NumberOf(t[3], 1, 2000);
    if (t[1].quoted || d.name.empty() || !w || !h) return Fail("dialog NAME WIDTH HEIGHT [font FACE POINTS]");
    d.width = *w;
    d.height = *h;
    if (t.size() == 7) {
      auto points = NumberOf(t[6], 4, 72);
      if (t[4].text != "font" || t[4].quoted || !points) return Fail("font FACE POINTS");
      d.faceName = t[5].text;
      d.pointSize = *points;
    }
    for (const DialogTemplate& other : result_.dialogs) {
      if (SameTemplateName(other.name, d.name)) return Fail("the dialog " + d.name + " is there twice");
    }
    current_ = std::move(d);
    // Control numbers have to be unique only within one dialog.
    ids_.clear();
  }

  void End(const std::vector<Token>& t) {
    if (t.size() != 1) return Fail("\"end\" stands alone");
    // Must run before the dialog is moved out, so that no pending mark is left in its flags.
    ResolveTabStops(*current_);
    result_.dialogs.push_back(std::move(*current_));
    current_.reset();
  }

  void Style(const std::vector<Token>& t) {
    uint32_t style = 0;
    for (size_t i = 1; i < t.size(); ++i) {
      const std::string& s = t[i].text;
      if (s == "caption") style |= kDlgCaption;
      else if (s == "sysmenu") style |= kDlgSysMenu;
      else if (s == "modalframe") style |= kDlgModalFrame;
      else if (s == "border") style |= kDlgBorder;
      else if (s == "none") continue;
      else return Fail("unknown dialog style " + s);
    }
    // Assigned rather than merged: a later style line replaces an earlier one, and "style none"
    // gives 0.
    current_->style = style;
  }

  // The place (and size) of the control `t` reads, into `c`: the index of the token after
  // it, or 0 once it has failed.
  size_t ReadPlace(const std::vector<Token>& t, ControlTemplate& c) {
    if (c.kind == ControlKind::kIcon) {
      if (t.size() != 5) return FailWith("icon ID X Y NAME", size_t{0});
      auto x = NumberOf(t[2], -2000, 2000), y = NumberOf(t[3], -2000, 2000);
      if (!x || !y || t[4].quoted) return FailWith("icon ID X Y NAME", size_t{0});
      c.x = *x;
      c.y = *y;
      c.iconName = t[4].text;
      // This equals the number of tokens, so ReadFlagsAndText finds nothing left to read: an icon
      // has no flags and no text.
      return 5;
    }
    if (t.size() < 6) return FailWith(t[0].text + " ID X Y WIDTH HEIGHT [FLAG...] [\"text\"]", size_t{0});
    std::array<std::optional<int>, 4> v = {NumberOf(t[2], -2000, 2000), NumberOf(t[3], -2000, 32767),
                                           NumberOf(t[4], 0, 2000), NumberOf(t[5], 0, 2000)};
    for (const auto& n : v) {
      if (!n) return FailWith("the place and size of a control are numbers", size_t{0});
    }
    c.x = *v[0];
    c.y = *v[1];
    c.width = *v[2];
    c.height = *v[3];
    return 6;
  }

  // The flags and the text from `t[next]` on, into `c`; a tab stop said or refused goes to
  // `tabStop` with `tabStopSaid`. False once it has failed.
  bool ReadFlagsAndText(const std::vector<Token>& t, size_t next, ControlTemplate& c, bool& tabStop,
                        bool& tabStopSaid) {
    for (size_t i = next; i < t.size(); ++i) {
      if (t[i].quoted) {
        if (i + 1 != t.size()) return FailWith("the text comes last", false);
        bool lossless = true;
        c.text = FromUtf8(t[i].text, '?', &lossless);
        // A loss reported by the conversion fails the parse, so text with replaced characters does
        // not reach a caller.
        if (!lossless) return FailWith("a character that the program's code page lacks", false);
        continue;
      }
      const FlagName* flag = nullptr;
      for (const FlagName& f : kFlags) {
        if (t[i].text == f.name) flag = &f;
      }
      if (!flag) return FailWith("unknown flag " + t[i].text, false);
      // The mask must hold the control's own bit: vscroll passes on an edit, a list or a combo and
      // fails on a button.
      if (flag->kinds != 0 && !(flag->kinds & Bit(c.kind))) {
        return FailWith("a " + t[0].text + " takes no flag " + t[i].text, false);
      }
      // Kept out of c.flags because the word must be able to override the kind's default either
      // way; the last one on the line wins. tabStopSaid tells Control that a radio button has
      // chosen for itself.
      if (t[i].text == "tabstop" || t[i].text == "notabstop") {
        tabStop = t[i].text == "tabstop";
        tabStopSaid = true;
      } else {
        c.flags |= flag->flag;
      }
    }
    return true;
  }

  void Control(const std::vector<Token>& line) {
    // A name, "as kIdName", ends the line; the rest reads as a control without one.
    std::vector<Token> t = line;
    std::string name;
    if (t.size() >= 2 && !t[t.size() - 2].quoted && t[t.size() - 2].text == "as") {
      name = t.back().text;
      if (t.back().quoted || !IsIdName(name)) return Fail("a control's name is kId and letters or digits");
      t.resize(t.size() - 2);
    }
    const KindName* kind = nullptr;
    for (const KindName& k : kKinds) {
      if (t[0].text == k.name) kind = &k;
    }
    if (!kind) return Fail("unknown control kind " + t[0].text);
    ControlTemplate c;
    c.kind = kind->kind;
    if (t.size() < 2) return Fail("a control needs its number");
    if (t[1].text == "-" && !t[1].quoted) {
      if (!name.empty()) return Fail("a control without a number has no name");
      c.id = kUnnumbered;
    } else if (auto id = NumberOf(t[1], 0, 65535)) {
      c.id = *id;
    } else {
      return Fail("a control number is 0 to 65535 or \"-\"");
    }
    const size_t next = ReadPlace(t, c);
    if (next == 0) return;
    bool tabStop = kind->tabStop;
    bool tabStopSaid = false;
    if (!ReadFlagsAndText(t, next, c, tabStop, tabStopSaid)) return;
    if ((c.flags & kCtlCentre) && (c.flags & kCtlRight)) return Fail("a static is centred or right, not both");
    if ((c.flags & kCtlDropDown) && (c.flags & kCtlSimple)) return Fail("a combo is dropdown or simple, not both");
    // insert reports false in second when the number is already in the set. Controls written with
    // "-" are left out, so a dialog can hold several.
    if (c.id != kUnnumbered && !ids_.insert(c.id).second) {
      return Fail("the control number " + std::to_string(c.id) + " is there twice");
    }
    // By now tabStop is the kind's default or the line's own word. A radio button with neither
    // word has false here and gets the pending mark instead.
    if (tabStop) c.flags |= kCtlTabStop;
    // A radio button's tab stop is settled once its group is known.
    if (c.kind == ControlKind::kRadioButton && !tabStopSaid) c.flags |= kPendingRadioStop;
    c.name = std::move(name);
    current_->controls.push_back(std::move(c));
  }

  // The first radio button of each run (a new run starts at a group flag or after any
  // other control) is the tab stop of its group.
  static void ResolveTabStops(DialogTemplate& d) {
    bool inRun = false;
    for (ControlTemplate& c : d.controls) {
      bool radio = c.kind == ControlKind::kRadioButton;
      // In the order radio, radio, radio with group, static, radio, the first, third and last
      // radio buttons each count as first.
      bool first = radio && (!inRun || (c.flags & kCtlGroup));
      // A radio button that said tabstop or notabstop has no mark and keeps its choice, but still
      // counts in the run: when the first says notabstop, the next one does not become the stop in
      // its place.
      if (c.flags & kPendingRadioStop) {
        c.flags &= ~kPendingRadioStop;
        if (first) c.flags |= kCtlTabStop;
      }
      inRun = radio;
    }
  }

  // Lives only from Control to ResolveTabStops; none of the kCtl flags may use this bit.
  static constexpr uint32_t kPendingRadioStop = 1u << 31;

  TemplateParseResult result_;
  std::optional<DialogTemplate> current_;
  std::set<int> ids_;
  int line_ = 0;
};

}  // namespace

// The pointer leads into controls and is good only until that vector changes. Asking for
// kUnnumbered gives the first control without a number, if there is one.
const ControlTemplate* DialogTemplate::Control(int id) const {
  for (const ControlTemplate& c : controls) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

TemplateParseResult ParseDialogTemplates(std::string_view source) { return Parser().Run(source); }

// Only ASCII letters are folded, whatever the locale; other bytes must match exactly.
bool SameTemplateName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

DialogBaseUnits BaseUnitsOf(std::string_view faceName, int pointSize) {
  struct Row {
    int points;
    DialogBaseUnits units;
  };
  // Helv (and its names MS Sans Serif and Arial) at 96 dpi, by point size; other faces
  // and sizes take the nearest row of the table, and the system font is 8 x 16.
  static constexpr std::array<Row, 4> kHelv = {{{8, {6, 13}}, {9, {7, 15}}, {10, {7, 16}}, {12, {8, 19}}}};
  if (SameTemplateName(faceName, "System")) return {8, 16};
  const Row* best = &kHelv[0];
  for (const Row& row : kHelv) {
    // The strict comparison keeps the earlier row on a tie: 11 points is as near to 10 as to 12
    // and gets the units of 10, 7 by 16.
    if (std::abs(row.points - pointSize) < std::abs(best->points - pointSize)) best = &row;
  }
  return best->units;
}

PixelRect MapDialogRect(int x, int y, int width, int height, DialogBaseUnits units) {
  // Rounded as the integer muldiv of the window system: halves away from zero.
  auto scale = [](int v, int unit, int per) {
    long long n = static_cast<long long>(v) * unit;
    // Adding half the divisor before dividing rounds the absolute value, and the sign is put back
    // after: 2 units of 7 over 4 are 3.5 and give 4, and -2 gives -4.
    long long q = (std::llabs(n) * 2 + per) / (2 * per);
    return static_cast<int>(n < 0 ? -q : q);
  };
  // A dialog unit is a quarter of units.x across and an eighth of units.y down. With units of 6 by
  // 13, a width of 50 becomes 75, and a height of 14 becomes 22.75, rounded to 23.
  return {scale(x, units.x, 4), scale(y, units.y, 8), scale(width, units.x, 4), scale(height, units.y, 8)};
}

}  // namespace tav::platform
