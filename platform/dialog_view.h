#pragma once
// DialogView: the window of a dialog, built at run time from a dialog template
// (dialog_template.h): the controls in dialog units of the template's font, found by
// their numbers, in the template's tab order. It stands in for the window system's
// dialog manager and knows nothing of Logo.
//
// Like every window of the program, the view only translates: a click, a change of a
// list's selection, Enter and Escape become messages posted to the view's owner, which
// handles them in the interpreter's context:
//   - kWmCommand with the control number as wParam and the notification as lParam
//     (kBnClicked for buttons, check boxes and radio buttons; kLbnSelChange and
//     kLbnDblClk for lists; kCbnSelChange for combos; kEnChange for edits);
//   - Enter is the click of the focused push button, else of the default button (even a
//     hidden one); Escape is the click of button 2, whether or not the dialog has one; a
//     disabled button only beeps;
//   - the window system's close button, Alt+F4 and the system menu's Close are
//     kWmSysCommand kScClose; Alt+Space and Shift+F10 ask for the system menu
//     (kScKeyMenu).
// Programmatic changes (texts, selections, checks) post nothing, as with the dialog
// manager. Edits take only characters of the program's code page (others beep).
//
// A view with a caption is framed by the window manager; a view without one (or with a
// thin border or no frame at all) draws its own frame from the metrics. Window
// rectangles are the rectangles of the program's frames: the client area inset by the
// dialog frame (or border) and the caption band.

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "platform/byte_string.h"
#include "platform/dialog_template.h"

class QButtonGroup;

namespace tav::platform {

class MessageTarget;

// Notifications (the lParam of a control's kWmCommand).
inline constexpr int kBnClicked = 0;
inline constexpr int kLbnSelChange = 1;
inline constexpr int kLbnDblClk = 2;
inline constexpr int kCbnSelChange = 1;
inline constexpr int kEnChange = 0x0300;

// The system command that opens the system menu from the keyboard.
inline constexpr int kScKeyMenu = 0xF100;

enum class DialogFrame : uint8_t {
  kCaption,        // the window manager's frame and caption, for a dialog frame
  kCaptionBorder,  // the window manager's frame and caption, for a thin border
  kDialogFrame,  // our own thick dialog frame, no caption
  kThinBorder,   // our own one-pixel border, no caption
  kNone,         // no frame at all
};

// The width a push button needs to show its text whole in its own font, its frame and
// padding included: what FitControlToText grows a button to and ClippedTexts measures. A
// window that places its buttons itself checks them with it.
int PushButtonTextWidth(const QWidget* button);

// The pixels of a dialog frame around the client area, for a frame and caption.
struct FrameInsets {
  int left = 0, top = 0, right = 0, bottom = 0;
};
FrameInsets InsetsOf(DialogFrame frame);

class DialogView : public QDialog {
 public:
  using IconLookup = std::function<QImage(std::string_view name)>;

  // Builds every control. `owner` receives the view's messages; icons are found by name.
  DialogView(const DialogTemplate& dialogTemplate, QWidget* parent, MessageTarget* owner, const IconLookup& icons);
  ~DialogView() override;

  const DialogTemplate& Template() const { return template_; }
  DialogBaseUnits Units() const { return units_; }
  // The widget that holds the controls; its geometry is the client area.
  QWidget* Client() const { return client_; }

  // The control with the number, or null.
  QWidget* Control(int id) const;
  bool HasControl(int id) const { return Control(id) != nullptr; }
  // A template rectangle in pixels of the client area.
  QRect ToPixels(int x, int y, int width, int height) const;

  // Texts. A static's "&" marks the access key of the control after it ("&&" is "&")
  // unless the template says noprefix.
  void SetControlText(int id, const ByteString& text);
  // A static showing a folder: the whole path when it fits, else "..." and as many of its
  // last folders as fit, so the folder the user is in stays readable. ControlText gives
  // the whole path.
  void SetFolderText(int id, const ByteString& path);
  ByteString ControlText(int id) const;
  void SetCaption(const ByteString& caption);
  ByteString Caption() const;

  // Labels in the fonts the program really has: a static, check box, radio button, push
  // button or group box whose text does not fit grows (to the right; a static of several
  // lines downwards) as far as there is room; beyond that, a band as wide (or high) as
  // what is missing opens at its edge: what lies right of (or below) the edge moves on,
  // what spans it grows, and so does the dialog. Never shrinks anything. The template's
  // own texts are fitted when the view is built; the owner fits the labels it sets.
  void FitControlToText(int id);
  // The client grows so that the caption (with the caption's icon and buttons) fits.
  void FitCaption();
  // Fits the template's own texts (done when the view is built, and again by the owner
  // once it has chosen the dialog's font).
  void FitTemplateTexts();
  // The controls whose texts FitControlToText covers and that are cut or overrun their
  // control (unnumbered ones as kUnnumbered); every control whose text was fitted, or all.
  std::vector<int> ClippedTexts(bool fittedOnly = true) const;

  // Edits.
  void LimitText(int id, int characters);
  void SelectText(int id, int start, int end);  // end -1: to the end
  bool SelectionEmpty(int id) const;
  ByteString SelectedText(int id) const;
  void ReplaceSelection(int id, const ByteString& text);
  void SetReadOnly(int id, bool readOnly);
  bool Modified(int id) const;

  // Check boxes and radio buttons.
  void CheckControl(int id, bool checked);
  bool IsChecked(int id) const;

  // Lists and combos: items in the template's order, or sorted without regard to case.
  void ClearItems(int id);
  int AddItem(int id, const ByteString& text);
  int ItemCount(int id) const;
  ByteString ItemText(int id, int index) const;
  int Selection(int id) const;  // -1 when nothing is selected
  void SetSelection(int id, int index);

  // Owner-drawn buttons show the first face, the second while pressed; the button takes
  // the size of the face.
  void SetButtonFaces(int id, const QImage& normal, const QImage& pressed);
  // A black frame shows the picture at its top left corner, over the frame.
  void SetFramePicture(int id, const QImage& picture);

  void EnableControl(int id, bool enabled);
  bool ControlEnabled(int id) const;
  void ShowControl(int id, bool shown);
  void MoveControl(int id, const QRect& rect);
  QRect ControlRect(int id) const;  // in the client area
  void FocusControl(int id);
  // The first tab stop that can take the focus.
  void FocusFirstTabStop();
  int DefaultId() const { return defaultId_; }
  // Enter's button from now on (the dialog manager's DM_SETDEFID).
  void SetDefaultId(int id);

  // The frame, and the window rectangle on the screen.
  void SetFrame(DialogFrame frame);
  DialogFrame Frame() const { return frame_; }
  QRect WindowRect() const;
  void SetWindowRect(const QRect& rect);
  // The template's place: centred on the parent window (or the screen), on the screen.
  void PlaceCentred();

  // Colours of the background and texts, of the edits' background and texts (0x00RRGGBB).
  void SetColours(uint32_t background, uint32_t text, uint32_t editBackground, uint32_t editText);

  // Keyboard move of the system menu: arrows move the window, Enter keeps, Escape goes
  // back to where it was.
  void BeginKeyboardMove();
  bool MovingByKeyboard() const { return moving_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool PressAccessKey(const QKeyEvent* key);
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build(const IconLookup& icons);
  QWidget* MakeControl(const ControlTemplate& control, const IconLookup& icons, QButtonGroup*& radios);
  // The steps of MakeControl: the widget of each kind that posts notifications, and
  // its place (an icon at its own size, a drop-down combo box one line high).
  QWidget* MakeEdit(const ControlTemplate& control);
  QWidget* MakeButton(const ControlTemplate& control, QButtonGroup*& radios);
  QWidget* MakeList(const ControlTemplate& control);
  void PlaceControl(const ControlTemplate& control, QWidget* widget);
  void Post(int id, int notification);
  void PressButton(int id);
  bool SystemKey(QKeyEvent* event);
  void EndKeyboardMove(bool keep);
  void PlaceClient();
  const ControlTemplate* TemplateOf(int id) const;
  // The size the control's text needs (its own size where nothing is missing).
  QSize TextNeed(const ControlTemplate& c, const QWidget* w) const;
  void FitWidget(const ControlTemplate& c, QWidget* w);
  // Opens a band at client x (or y) `at`, `size` pixels wide (or high); `grown` is the
  // control that asked for it and gets its own new size from the caller.
  // Answers how much it opened: the dialog grows no larger than the work area.
  int InsertBand(bool vertical, int at, int wanted, const QWidget* grown);

  DialogTemplate template_;
  MessageTarget* owner_;
  DialogBaseUnits units_;
  QWidget* client_ = nullptr;
  std::map<int, QWidget*> controls_;
  // Every control with its template, numbered or not, in the template's order.
  std::vector<std::pair<const ControlTemplate*, QWidget*>> all_;
  int defaultId_ = 1;
  DialogFrame frame_ = DialogFrame::kCaption;
  bool moving_ = false;
  QPoint moveStart_;
  QWidget* focusBeforeMove_ = nullptr;
};

// The dialog font of a template: the substituted face at the template's point size.
QFont TemplateFont(const DialogTemplate& dialogTemplate);

}  // namespace tav::platform
