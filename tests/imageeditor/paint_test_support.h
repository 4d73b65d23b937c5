#pragma once
// What the editor's window and dialog tests share: one Qt application for the run.

#include <QApplication>

namespace tav::paint::test_support {

inline void StartQtOnce() {
  static int argc = 1;
  static char name[] = "imageeditor_tests";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance() == nullptr) new QApplication(argc, argv);
}

}  // namespace tav::paint::test_support
