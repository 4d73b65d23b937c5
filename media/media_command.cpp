/*
 * Cuts a media command string into words and sorts them into verb, device, arguments and flags.
 * ParseMediaCommand takes its words from SplitMediaWords and passes on its error; whether a verb
 * or keyword exists is left to the caller.
 */
#include "media/media_command.h"

#include "media/media_errors.h"

namespace tav {

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

int SplitMediaWords(std::string_view text, std::vector<MediaWord>& words) {
  words.clear();
  size_t i = 0;
  const auto blank = [&](size_t at) { return text[at] == ' ' || text[at] == '\t'; };
  while (i < text.size()) {
    if (blank(i)) {
      ++i;
      continue;
    }
    MediaWord word;
    if (text[i] == '"') {
      word.quoted = true;
      ++i;
      for (;;) {
        // The words before the open quote stay in the vector, so a caller must look at the error
        // first.
        if (i >= text.size()) return kMediaNoClosingQuote;
        if (text[i] == '"') {
          // Two quotes stand for one: "a""b" in the command gives the word a"b.
          if (i + 1 < text.size() && text[i + 1] == '"') {
            word.text.push_back('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        word.text.push_back(text[i++]);
      }
      // A Logo list prints a blank between a word and the quote that closes it: blanks
      // at either end of a quoted word are no part of it.
      const size_t first = word.text.find_first_not_of(" \t");
      const size_t last = word.text.find_last_not_of(" \t");
      word.text = first == std::string::npos ? std::string() : word.text.substr(first, last - first + 1);
    } else {
      while (i < text.size() && !blank(i)) word.text.push_back(text[i++]);
    }
    // An empty quoted word is kept as a word. Text right behind a closing quote starts the next
    // word, blank or not.
    words.push_back(std::move(word));
  }
  return kMediaOk;
}

int ParseMediaCommand(std::string_view text, MediaCommand& command) {
  command = MediaCommand();
  std::vector<MediaWord> words;
  if (int error = SplitMediaWords(text, words)) return error;
  if (words.empty()) return kMediaUnknownCommand;
  if (words[0].quoted) return kMediaUnknownCommand;
  command.verb = LowerAscii(words[0].text);
  if (words.size() < 2) return kMediaMissingDevice;
  command.device = words[1];
  // Flags are lifted out wherever they stand: "play film notify from 5" leaves the arguments
  // "from" and "5". In quotes they remain ordinary words.
  for (size_t i = 2; i < words.size(); ++i) {
    MediaWord word = words[i];
    if (!word.quoted) {
      // Keywords, numbers and aliases alike are read without regard to case.
      word.text = LowerAscii(word.text);
      if (word.text == "notify") {
        command.notify = true;
        continue;
      }
      if (word.text == "wait") {
        command.wait = true;
        continue;
      }
    }
    command.arguments.push_back(std::move(word));
  }
  return kMediaOk;
}

}  // namespace tav
