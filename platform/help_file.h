#pragma once
// A help file as the help viewer reads it: its pages (HTML, UTF-8) by id,
// the page each help context opens, the index of terms, and the words of the help viewer
// in the file's own language. The build writes the files (tools/help_file_generator.cpp
// says the format); a file that is not one reads as none.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tav::platform {

struct HelpPage {
  std::string title;
  std::string html;
};

class HelpFile {
 public:
  // None when the file cannot be read or is no help file.
  static std::optional<HelpFile> Read(const std::string& path);
  static std::optional<HelpFile> Parse(const std::string& text);

  // The page a context opens, with its anchor ("errors#e9"); the contents without one.
  std::string TargetOfContext(uint32_t context) const;
  const HelpPage* Page(const std::string& id) const;
  // The index: terms in the order of the file, each with its page.
  const std::vector<std::pair<std::string, std::string>>& Index() const { return index_; }
  // A word of the help window ("contents", "index", "back", "forward", "search", "title").
  std::string Label(const std::string& key) const;

  static constexpr const char* kContentsPage = "contents";
  static constexpr const char* kUsingHelpPage = "usinghelp";

 private:
  std::map<std::string, HelpPage> pages_;
  std::map<uint32_t, std::string> contexts_;
  std::vector<std::pair<std::string, std::string>> index_;
  std::map<std::string, std::string> labels_;
};

}  // namespace tav::platform
