#pragma once
// The parts of one media command string: `verb device [arguments] [notify] [wait]`.
//
// Words are separated by blanks or tabs. A word that begins with a double quote runs to
// the next double quote, blanks and all (Linux file names hold blanks); two double
// quotes inside it stand for one, and blanks at its ends are dropped (a Logo list
// prints one before the closing quote). The verb and the keywords are read without regard to
// case; the device (a device type, an alias or a file name) keeps its case and its
// quotes' contents. The flags "notify" and "wait" may stand anywhere after the device
// and are taken out of the arguments.

#include <string>
#include <string_view>
#include <vector>

namespace tav {

struct MediaWord {
  std::string text;     // without its quotes
  bool quoted = false;  // written in double quotes: never a keyword
};

struct MediaCommand {
  std::string verb;  // in lower case
  MediaWord device;
  std::vector<MediaWord> arguments;  // keywords in lower case, the rest as written
  bool notify = false;
  bool wait = false;
};

// Cuts the text into words; 0 or the media error (media_errors.h) of a quote left open.
int SplitMediaWords(std::string_view text, std::vector<MediaWord>& words);
// 0 or the media error: no verb, no device, a quote left open.
int ParseMediaCommand(std::string_view text, MediaCommand& command);

// ASCII letters in lower case; other bytes stay.
std::string LowerAscii(std::string_view text);

}  // namespace tav
