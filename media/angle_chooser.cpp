/*
 * Lets the user pick an angle by dragging on a dial or typing in a field, with angle_ as the value
 * both sides share. A drag turns the mouse position into angle_ and refreshes pointer and field;
 * typing parses the field into angle_ and redraws just the pointer. The dial face is painted once
 * into an image, which must exist before a pointer can be drawn over it. On acceptance angle_, not
 * the typed text, is formatted into the caller's string.
 */
#include "media/angle_chooser.h"

#include <QEvent>
#include <QFont>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/data/number_parse.h"
#include "core/services/chooser_services.h"
#include "core/texts/text_names.h"
#include "frame/dialog_control_ids.h"
#include "frame/frame_options.h"
#include "frame/help_contexts.h"
#include "frame/logo_dialog.h"
#include "frame/main_commands.h"
#include "frame/system_menu.h"
#include "media/chooser_frame.h"
#include "media/filtered_edit.h"
#include "platform/dialog_view.h"
#include "platform/metrics.h"
#include "platform/window_messages.h"

namespace tav {
namespace {

constexpr int kDialSide = 131;
constexpr int kCentre = 65;
constexpr int kDiameterRadius = 45, kLabelRadius = 56, kPointerLength = 43;
// Kept squared so that the drag test needs no square root. 48 lies just outside the circle of
// radius 45, so snapping begins out by the labels.
constexpr int kSnapDistanceSquared = 48 * 48;
constexpr double kPi = 3.14159265358979323846;


// Directions are headings, 0 up and clockwise, so 90 is taken off to suit cos and sin with y
// growing downwards: 0 gives (65, 65 - radius), 90 gives (65 + radius, 65).
QPoint AtRadius(double radius, long double direction) {
  const double r = static_cast<double>((direction - 90) * kPi / 180);
  return QPoint(kCentre + static_cast<int>(std::lround(radius * std::cos(r))),
                kCentre + static_cast<int>(std::lround(radius * std::sin(r))));
}

bool ReadsAsNumber(const ByteString& text, long double* value) {
  return ReadRealNumber(text.data(), text.size(), *value).ok;
}

// The empty field and a lone minus pass because typing -90 goes through both; CanClose turns them
// away.
bool AcceptableAngle(const ByteString& text) {
  if (text.empty() || text == ByteString::Ascii("-")) return true;
  long double value = 0;
  return ReadsAsNumber(text, &value) && value >= -360 && value <= 360;
}

// The result is at least 0 and below 360: -90 becomes 270, and 360 becomes 0.
long double IntoCircle(long double angle) {
  while (angle < 0) angle += 360;
  while (angle >= 360) angle -= 360;
  return angle;
}

class AngleChooser : public LogoDialog {
 public:
  AngleChooser(LogoWindow* parent, ByteString* text, const AngleRequest& request)
      : LogoDialog(parent, "CHANGLE"), text_(text), request_(request) {
    if (request.doItAllowed) {
      base_ = request.base;
      angle_ = request.angle;
    }
    // The direction is honoured even without Do it, and 0 counts as clockwise.
    direction_ = request.direction < 0 ? -1 : 1;
  }

 protected:
  void SetupWindow() override {
    DrawDial();
    LogoDialog::SetupWindow();
    platform::DialogView* view = View();
    BuildDialogSysMenu(SysMenu());
    SetCaptionId(kTextHeadingTitle);
    static constexpr std::pair<int, uint16_t> kTexts[] = {{kChooserDoIt, kTextDoItButton},
                                                          {kIdHelp, kTextHelp},
                                                          {kChooserInsert, kTextInsertButton},
                                                          {kIdCancel, kTextCancel}};
    for (const auto& [id, text] : kTexts) SetItemTextId(id, text);
    AttachFilteredEdit(view, kIdAngleField, AcceptableAngle);
    ShowAngle();
    view->EnableControl(kChooserDoIt, request_.doItAllowed);
    view->EnableControl(kChooserInsert, request_.insertAllowed);
    if (!request_.doItAllowed) view->SetDefaultId(kChooserInsert);
    // The view is the filter's parent and deletes it, so nothing here frees it.
    if (QWidget* dial = view->Control(kIdAngleDial)) dial->installEventFilter(new DialMouse(this));
    view->FocusControl(kIdAngleField);
  }

  void OnControl(int id, int notification) override {
    if (id == kIdAngleField && notification == platform::kEnChange) {
      ByteString text = ItemText(kIdAngleField, 20);
      long double value = 0;
      angle_ = text.empty() ? 0 : (ReadsAsNumber(text, &value) ? value : 0);
      // Not ShowAngle: rewriting the field during typing would turn 1.0, on the way to 1.05, into
      // 1.
      DrawPointer();
      return;
    }
    if (notification == platform::kBnClicked) {
      if (id == kChooserDoIt) {
        // CanClose also writes the result, so it must run before the dialog ends.
        if (CanClose()) EndDialog(kChooserDoIt);
        return;
      }
      if (id == kIdHelp) {
        ShowHelpContext(kHelpAngle);
        return;
      }
    }
    LogoDialog::OnControl(id, notification);
  }

  bool CanClose() override {
    const ByteString text = ItemText(kIdAngleField, 19);
    if (text.empty() || text == ByteString::Ascii("-")) return false;
    *text_ = FormatAngle(angle_);
    return true;
  }

 private:
  // Presses, drags and releases on the dial move the pointer.
  class DialMouse : public QObject {
   public:
    explicit DialMouse(AngleChooser* chooser) : QObject(chooser->View()), chooser_(chooser) {}

   protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
      auto* widget = static_cast<QWidget*>(watched);
      switch (event->type()) {
        case QEvent::MouseButtonPress:
          chooser_->dragging_ = true;
          chooser_->MouseToAngle(widget, static_cast<QMouseEvent*>(event)->position().toPoint());
          return true;
        case QEvent::MouseMove:
          chooser_->MouseToAngle(widget, static_cast<QMouseEvent*>(event)->position().toPoint());
          return true;
        case QEvent::MouseButtonRelease: chooser_->dragging_ = false; return true;
        default: return false;
      }
    }

   private:
    AngleChooser* chooser_;
  };

  void DrawDial() {
    dial_ = QImage(kDialSide, kDialSide, QImage::Format_RGB32);
    const QColor window = platform::metrics::SystemQColor(platform::metrics::kColourWindow);
    const QColor ink = platform::metrics::SystemQColor(platform::metrics::kColourWindowText);
    dial_.fill(window);
    QPainter painter(&dial_);
    painter.setPen(QPen(ink, 1));
    painter.setBrush(window);
    painter.drawEllipse(QRect(QPoint(20, 20), QPoint(110, 110)));
    QFont font(QStringLiteral("Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(9);
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    for (int a = 0; a < 360; a += 45) {
      painter.setPen(a % 90 == 0 ? ink : platform::metrics::SystemQColor(platform::metrics::kColourGrayText));
      const QString label = QString::number(a);
      // With base_ 90 and direction_ -1 the label 90 lands at 90 - 90 = 0, straight up.
      const QPoint at = AtRadius(kLabelRadius, base_ + a * direction_);
      const QRect box(at.x() - metrics.horizontalAdvance(label) / 2, at.y() - metrics.height() / 2,
                      metrics.horizontalAdvance(label), metrics.height());
      painter.drawText(box, Qt::AlignCenter, label);
    }
    const auto diameter = [&](long double from, const QColor& colour) {
      painter.setPen(QPen(colour, 1));
      painter.drawLine(AtRadius(kDiameterRadius, from), AtRadius(kDiameterRadius, from + 180));
    };
    diameter(base_, ink);
    diameter(base_ + 90, ink);
    diameter(base_ + 45, QColor(192, 192, 192));
    diameter(base_ + 135, QColor(192, 192, 192));
  }

  void DrawPointer() {
    if (dial_.isNull()) return;
    ShowFramedPicture(View(), kIdAngleDial, [&](QPainter& painter, const QRect& inside) {
      painter.setClipRect(inside);
      // Copying the face over the picture wipes the previous pointer; dial_ itself never receives
      // one.
      painter.drawImage(QPoint(1, 1), dial_, QRect(1, 1, kDialSide - 2, kDialSide - 2));
      painter.setPen(QPen(QColor(255, 0, 0), 3));
      painter.drawLine(QPoint(kCentre, kCentre), AtRadius(kPointerLength, base_ + angle_ * direction_));
    });
  }

  void ShowAngle() {
    DrawPointer();
    SetItemText(kIdAngleField, FormatAngle(angle_));
  }

  void MouseToAngle(QWidget* dial, QPoint point) {
    if (!dragging_) return;
    // A drag can run outside the dial; points on its outermost pixels or beyond leave the angle as
    // it was.
    if (point.x() <= 0 || point.y() <= 0 || point.x() >= dial->width() - 1 || point.y() >= dial->height() - 1) return;
    const int dx = point.x() - kCentre, dy = point.y() - kCentre;
    long double angle;
    if (dx == 0) {
      // Straight up is direction 0 and straight down 180; the centre itself counts as down.
      // Handled apart because dy / dx would divide by zero.
      angle = dy < 0 ? -direction_ * base_ : direction_ * (180 - base_);
    } else {
      // atan covers the right half, 0 to 180 once 90 is added; the left half is then turned back
      // by 180, so due left gives 0 + 90 - 180 = -90.
      long double h = std::lround(std::atan(static_cast<double>(dy) / dx) * 180 / kPi) + 90;
      if (dx < 0) h -= 180;
      angle = direction_ * (h - base_);
      if (dx * dx + dy * dy > kSnapDistanceSquared) {
        angle = IntoCircle(angle);
        // Nearest multiple of 45, counted from the dial's own 0. The cast makes the division
        // whole: 100 gives 77 / 45 + 1 = 2, so 90; 340 gives 317 / 45 + 1 = 8, so 360, which the
        // last IntoCircle makes 0.
        angle = angle < 22.5L ? 0 : (static_cast<long>(angle - 22.5L) / 45 + 1) * 45;
      }
    }
    angle_ = IntoCircle(angle);
    ShowAngle();
  }

  ByteString* text_;
  AngleRequest request_;
  QImage dial_;
  // Counted from base_ in the sense of direction_; from 0 to below 360 after a drag, but possibly
  // negative after typing.
  long double angle_ = 0;
  long double base_ = 0;
  bool dragging_ = false;
  int direction_ = 1;
};

}  // namespace

int RunAngleChooser(LogoWindow* owner, ByteString* text, const AngleRequest& request) {
  return ExecDialog(new AngleChooser(owner, text, request));
}

int ChooseHeading(LogoWindow* owner, ByteString* text, long double heading) {
  // base and direction keep their defaults, 0 and 1, so the angle on the dial is the heading
  // itself.
  AngleRequest request;
  request.angle = heading;
  request.doItAllowed = true;
  return RunAngleChooser(owner, text, request);
}

ByteString FormatAngle(long double angle) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%12.3Lf", angle);
  std::string s = buffer;
  s.erase(0, s.find_first_not_of(' '));
  while (!s.empty() && s.back() == '0' && s.find('.') != std::string::npos) s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  // -0.0001 prints as -0.000 and is trimmed to -0, so the sign is dropped.
  if (s == "-0") s.erase(0, 1);
  return ByteString::Ascii(s);
}

}  // namespace tav
