#pragma once
// Dialog templates: the layout of a dialog as the program's resources describe it, in
// dialog units, with a number per control. The program's code finds controls by these
// numbers and sets their texts by number, so a template carries no wording of its own
// beyond an occasional fixed label.
//
// A template source is UTF-8 text, one dialog after the other:
//
//   # a comment
//   dialog NAME WIDTH HEIGHT [font FACE POINTS]
//     style FLAG...                        (optional; default: caption sysmenu modalframe)
//     KIND ID X Y WIDTH HEIGHT [FLAG...] ["fixed text"] [as kIdName]
//     icon ID X Y ICONNAME [as kIdName]
//   end
//
// NAME is a word or a number and is found without regard to case. ID is a number from 0
// to 65535, or "-" for a control that no code asks for. "as kIdName" names the control's
// number for the code (the build writes the names into frame/dialog_control_ids.h). Kinds and the flags each takes:
//   static      left (default), centre, right, noprefix, border, nowrap
//   blackrect   a filled black rectangle (a line when one unit thin)
//   blackframe  a black frame (a picture frame)
//   groupbox    a group box with its label
//   edit        multiline, readonly, autohscroll, vscroll, hscroll, wantreturn, password
//   button      default, ownerdraw
//   check       an automatic check box
//   radio       an automatic radio button; a run of radio buttons is one group
//   list        sort, vscroll
//   combo       dropdownlist (default), dropdown, simple, sort
//   icon        a 32 x 32 icon of the program, by name
//   scrollbar   a stand-alone scroll bar, horizontal unless it says vertical
// Every kind also takes hidden, disabled, group (starts a new group), tabstop and
// notabstop. Edits, buttons, check boxes, lists and combos are tab stops unless said; so
// is the first radio button of a group.
//
// Quoted texts may hold the escapes \" \\ \n; every character must exist in the
// program's code page. The parser checks every line; a template source with one fault
// is refused as a whole, with the line that holds the fault.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_string.h"

namespace tav::platform {

enum class ControlKind : uint8_t {
  kStatic,
  kBlackRect,
  kBlackFrame,
  kGroupBox,
  kEdit,
  kButton,
  kCheckBox,
  kRadioButton,
  kListBox,
  kComboBox,
  kIcon,
  kScrollBar,
};

// Control flags (bits of ControlTemplate::flags).
enum ControlFlag : uint32_t {
  kCtlHidden = 1u << 0,
  kCtlDisabled = 1u << 1,
  kCtlGroup = 1u << 2,
  kCtlTabStop = 1u << 3,  // resolved by the parser: set exactly on the tab stops
  kCtlCentre = 1u << 4,
  kCtlRight = 1u << 5,
  kCtlNoPrefix = 1u << 6,
  kCtlBorder = 1u << 7,
  kCtlNoWrap = 1u << 8,
  kCtlMultiline = 1u << 9,
  kCtlReadOnly = 1u << 10,
  kCtlAutoHScroll = 1u << 11,
  kCtlVScroll = 1u << 12,
  kCtlHScroll = 1u << 13,
  kCtlWantReturn = 1u << 14,
  kCtlPassword = 1u << 15,
  kCtlDefault = 1u << 16,
  kCtlOwnerDraw = 1u << 17,
  kCtlSort = 1u << 18,
  kCtlDropDown = 1u << 19,  // an editable combo
  kCtlSimple = 1u << 20,    // a combo whose list always shows
  kCtlVertical = 1u << 21,  // a vertical scroll bar
};

// Dialog styles (bits of DialogTemplate::style).
enum DialogStyle : uint32_t {
  kDlgCaption = 1u << 0,
  kDlgSysMenu = 1u << 1,
  kDlgModalFrame = 1u << 2,
  kDlgBorder = 1u << 3,
};

inline constexpr int kUnnumbered = -1;

struct ControlTemplate {
  ControlKind kind = ControlKind::kStatic;
  int id = kUnnumbered;
  int x = 0, y = 0, width = 0, height = 0;  // dialog units
  uint32_t flags = 0;
  ByteString text;       // a fixed text, in the program's code page
  std::string iconName;  // kIcon only
  std::string name;      // the name its number goes by in the code, or empty
};

struct DialogTemplate {
  std::string name;
  int width = 0, height = 0;  // the client area, in dialog units
  std::string faceName = "Helv";
  int pointSize = 8;
  uint32_t style = kDlgCaption | kDlgSysMenu | kDlgModalFrame;
  std::vector<ControlTemplate> controls;  // in tab order

  // The first control with the number, or null.
  const ControlTemplate* Control(int id) const;
};

struct TemplateParseResult {
  std::vector<DialogTemplate> dialogs;
  std::string error;  // empty when the source was read; else "line N: what is wrong"
  bool ok() const { return error.empty(); }
};

// Reads a template source. Also refuses a name used twice and a control number used
// twice in one dialog (unnumbered controls aside).
TemplateParseResult ParseDialogTemplates(std::string_view source);

// Names of templates are compared without regard to ASCII case.
bool SameTemplateName(std::string_view a, std::string_view b);

// Dialog base units: the pixels of 4 horizontal and 8 vertical dialog units in a font.
// They come from a table of the faces and sizes the program's templates use, so layouts
// are the same on every machine: 8-point Helv is 6 x 13.
struct DialogBaseUnits {
  int x = 6;
  int y = 13;
};
DialogBaseUnits BaseUnitsOf(std::string_view faceName, int pointSize);

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};
// Dialog units to pixels, each value rounded to the nearest pixel.
PixelRect MapDialogRect(int x, int y, int width, int height, DialogBaseUnits units);

}  // namespace tav::platform
