#pragma once
// The about box (dialog 999): the program's picture, its version and a few lines about
// it, and two small picture buttons that open information texts (dialog 1001): what
// Logo is, and a few tips.

#include <QImage>
#include <cstdint>

#include "frame/logo_dialog.h"

namespace tav {

class AboutDialog : public LogoDialog {
 public:
  explicit AboutDialog(LogoWindow* parent);

 protected:
  void SetupWindow() override;
  void OnControl(int id, int notification) override;

 private:
  QImage picture_;
};

// Ten numbered texts from `firstText` on, joined, under the caption text.
class InfoTextDialog : public LogoDialog {
 public:
  InfoTextDialog(LogoWindow* parent, uint16_t firstText, uint16_t captionText);

 protected:
  void SetupWindow() override;

 private:
  uint16_t firstText_, captionText_;
};

void ShowAboutBox(LogoWindow* parent);

}  // namespace tav
