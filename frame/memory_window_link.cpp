/*
 * Holds the maker and the face of the memory window as bare pointers, null until set; setting one
 * never deletes its predecessor.
 */
#include "frame/memory_window_link.h"

namespace tav {
namespace {

MemoryWindowMaker gMaker = nullptr;
MemoryWindowFace* gFace = nullptr;

}  // namespace

EditorFlagsState EditorFlags;

void InstallMemoryWindowMaker(MemoryWindowMaker maker) { gMaker = maker; }
MemoryWindowMaker TheMemoryWindowMaker() { return gMaker; }

MemoryWindowFace* TheMemoryWindow() { return gFace; }
void SetTheMemoryWindow(MemoryWindowFace* face) { gFace = face; }

}  // namespace tav
