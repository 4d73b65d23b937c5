#pragma once
// SpeedBar: the strip of twelve bitmap buttons along the top of the main window's client
// area. Each button carries the number of a main-window command; a click gives the
// keyboard back to the main window (not while an item editor stores its text or waits
// for the image editor) and carries out that command there. The run state
// enables and disables the buttons (frame/run_look.h); the main window shows or hides the
// whole strip, which then takes 40 pixels of the layout.
//
// The strip is a child window with a one-pixel border at (-1, -1), the screen's width + 2
// wide and 41 high, so that only its bottom border shows inside the client area. Every
// button is 50 x 37 pixels and shows one of its three bitmaps (NAME raised, NAME_S
// pressed, NAME_D disabled) less their one-pixel frame. Buttons never take the keyboard
// focus, so the text window keeps receiving keys.
//
// The buttons' clicks and releases only post messages to the strip; the commands run
// from our queue.

#include <QAbstractButton>
#include <QImage>
#include <array>
#include <cstdint>
#include <string_view>

#include "frame/logo_window.h"

namespace tav {

class SpeedButton : public QAbstractButton {
 public:
  SpeedButton(QWidget* parent, int16_t commandId, const QString& caption, QImage normal, QImage pressed,
              QImage disabled);
  ~SpeedButton() override;

  int16_t CommandId() const { return commandId_; }
  // Whether it was drawn pressed the last time.
  bool Pressed() const { return pressed_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int16_t commandId_;
  bool pressed_ = false;
  QImage normal_, pressed_image_, disabled_;
};

class SpeedBar : public LogoWindow {
 public:
  static constexpr int kButtonCount = 12;
  static constexpr int kButtonWidth = 50;
  static constexpr int kButtonHeight = 37;

  // The strip inside `client`, hidden when `hidden`; null (nothing made) when a bitmap
  // of any button is missing.
  static SpeedBar* Create(LogoWindow* parent, QWidget* client, bool hidden, bool noCloseSwitch);
  ~SpeedBar() override;

  // The button of that command, or null.
  SpeedButton* Button(int commandId) const;
  const std::array<SpeedButton*, kButtonCount>& Buttons() const { return buttons_; }
  void EnableSpeedButton(int commandId, bool enable);
  // Every button but 997, 500 and, with the N switch, 304.
  void EnableSpeedButtons();

 protected:
  void OnCommand(int id) override;
  void OnMessage(const platform::Message& message) override;

 private:
  SpeedBar(LogoWindow* parent, bool noCloseSwitch);
  SpeedButton* MakeSpeedButton(QWidget* strip, int16_t commandId, std::string_view caption, int x, int y,
                               std::string_view bitmapName);

  std::array<SpeedButton*, kButtonCount> buttons_{};
  bool noCloseSwitch_ = false;
};

// The button drawn pressed at the moment, or null.
SpeedButton* PressedSpeedButton();

// Posted to the strip when a button is let go: wParam the command, lParam 1 when the button
// was drawn pressed.
inline constexpr uint32_t kSpeedButtonUp = 0x0400 + 0x7F20;

}  // namespace tav
