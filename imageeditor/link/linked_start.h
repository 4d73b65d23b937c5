#pragma once
// The linked start: the main program's item editor starts the editor with
//   -x file rendezvous item [phase]
// (the switch in either case), to edit the image of one workspace variable. The file
// holds the image (a 0-byte file: the empty image); the rendezvous names the socket of
// the conversation (a decimal number, not 0); the item is the variable's name; the phase
// is the one to show first.
//
// The handed file is read, and deleted when the image is discarded: only a regular file
// of this user directly inside the private runtime folder is taken, so that no other
// program can point the editor at a file of the user's elsewhere. Any other start closes
// the editor without a message; the main program then sees its start fail.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/byte_string.h"

namespace tav::paint {

struct LinkedArguments {
  ByteString file;  // DOS form
  uint32_t rendezvous = 0;
  ByteString item;
  int phase = 0;
};

// Whether the arguments ask for a linked start.
bool IsLinkedStart(const std::vector<ByteString>& arguments);
// Reads a linked start's arguments; false when they cannot make one (too few, no
// rendezvous, no item, or a file that is not a handed file).
bool ReadLinkedArguments(const std::vector<ByteString>& arguments, LinkedArguments* out);
// Whether a host path is a regular file of this user directly inside the runtime folder.
bool IsHandedFile(const std::string& path);

// Writes the image into the handed file, in place: the main program knows the file it
// handed over by its identity, and a file put in its place would be a stranger to it.
// False (with the editor's message) when it could not be written.
class ImageDocument;
bool SaveIntoHandedFile(ImageDocument& doc, const ByteString& file);

// The process that must be at the other end of the conversation: the main program that
// started this one (tests that play the main program inside their own process name it).
pid_t& ExpectedMainProgram();

}  // namespace tav::paint
