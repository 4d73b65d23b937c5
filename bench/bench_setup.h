#pragma once
// What the benchmarks start before they time anything: the offscreen Qt application of
// those that show windows, and the interpreter, so far as each needs it. Every benchmark
// is a program of its own and calls these once.

#include <QApplication>
#include <stdlib.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

#include "core/data/values.h"
#include "core/heap/catch_point.h"
#include "core/heap/cell_heap.h"
#include "core/interpreter.h"
#include "core/interpreter_units.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/names/primitive_names.h"
#include "core/primitives/folders.h"
#include "core/services/run_state.h"
#include "core/services/text_output.h"
#include "core/syntax/reader.h"
#include "platform/host_path.h"

namespace tav::bench {

// The offscreen platform for the Qt application a benchmark makes, whatever the
// environment says: a benchmark shows its windows to nobody.
inline void UseOffscreenQt() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

// A Qt application on the offscreen platform, named as the benchmark.
inline void StartOffscreenQt(char* name) {
  UseOffscreenQt();
  static int argc = 1;
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

// The heap (`memoryLimit` bytes; 0: the default), values, the name tree and the English
// primitive names: enough to build and walk Logo data.
inline void StartNames(uint64_t memoryLimit = 0) {
  HeapOptions options;
  if (memoryLimit != 0) options.memoryLimit = memoryLimit;
  InitHeap(options);
  InitValues();
  InitNameTree();
  InitPrimitiveNames();
  EnterEnglishPrimitiveNames();
}

// The names, and what running Logo text needs: the primitive groups, the interpreter's
// services (without them `load` reads a file's lines and defines nothing), the reader, the
// text units with the output going nowhere, and a catch point for errors.
inline void StartInterpreter(uint64_t memoryLimit = 0) {
  StartNames(memoryLimit);
  InstallPrimitiveGroups();
  InstallInterpreterServices();
  ResetReader();
  SetTextSink([](const ByteString&) {});
  StartTextUnits();
  SetCatchPointExists(true);
}

// A fresh folder under /tmp as the work and project folder, the run state idle, as at
// the prompt: answers the folder's host path.
inline std::string StartInWorkFolder() {
  char pattern[] = "/tmp/tavbench-XXXXXX";
  const std::string folder = mkdtemp(pattern);
  Folders.WorkFolder = DosName(folder);
  InitFolders();
  SetProjectFolder(Folders.WorkFolder);
  NoteRunState(kRunIdle);
  return folder;
}

// The source file "lessons.lgo" of `count` procedures, `procedure(n)` the text of the
// n-th, written into `folder` (a host path): answers the file's name in the program's
// form, for `load`.
inline ByteString WriteLessons(const std::string& folder, int count, const std::function<std::string(int)>& procedure) {
  std::ofstream out(folder + "/lessons.lgo", std::ios::binary);
  for (int i = 0; i < count; ++i) out << procedure(i);
  out.close();
  return DosName(folder + "/lessons.lgo");
}

}  // namespace tav::bench
