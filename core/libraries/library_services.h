#pragma once
// The seven services through which extension libraries work on the interpreter's values
// and state: A enters names, B checks names, C calls a primitive, D names and variables,
// E memory and the stacks, F words and numbers, G the environment. Each runs in program
// code (library_calls.h) and does what the same operation does inside the interpreter,
// with the same errors, which the library reads back from the error state.
//
// The services are plain functions of the program: they need no making at load time and
// no release at exit.

#include "sdk/tavrino_library.h"

namespace tav {

struct LibraryServices {
  TavDefineNamesService defineNames;
  TavCheckNamesService checkNames;
  TavCallPrimitiveService callPrimitive;
  TavNameService names;
  TavMemoryService memory;
  TavWordService words;
  TavEnvironmentService environment;
};

const LibraryServices& TheLibraryServices();

}  // namespace tav
