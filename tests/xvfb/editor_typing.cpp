// editor_typing: an editor window on the real X display, for keys typed by xdotool. Once
// the caret has reached the third line (two Enters typed) it prints the text as it stands,
// every byte of the code page as two hex digits, and exits 0; after 20 s it exits 1.

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "frame/logo_application.h"
#include "platform/host_application.h"
#include "platform/pump.h"
#include "workspace/logo_proc_window.h"

int main(int argc, char** argv) {
  tav::platform::HostApplication qt(argc, argv);
  std::unique_ptr<tav::LogoApplication> app =
      tav::LogoApplication::Create("tavrino-editor-typing", tav::ByteString::Ascii("Tavrelius Logo"), false);
  if (app == nullptr) return 2;
  auto editor = std::make_unique<tav::LogoProcWindow>(nullptr, tav::ByteString::Ascii("Editor typing"), 20, 20, 480,
                                                      320);
  if (!editor->IsValid()) return 2;
  editor->SetupWindow();
  editor->Show();
  QTimer tick;  // wakes the wait now and then, so the time limit holds
  tick.start(50);
  QElapsedTimer clock;
  clock.start();
  while (editor->Model().caretLine < 2) {
    if (clock.elapsed() > 20000) {
      std::fprintf(stderr, "the typed lines did not arrive\n");
      return 1;
    }
    tav::platform::pump(tav::platform::PumpWait::kWait);
  }
  const tav::ByteString text = editor->GetText();
  for (size_t i = 0; i < text.size(); ++i) std::printf("%02X", text[i]);
  std::printf("\n");
  editor.reset();
  tav::platform::pump();
  return 0;
}
