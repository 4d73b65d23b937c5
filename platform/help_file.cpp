/*
 * Reads a help file whole and parses it line by line: after a fixed first line, lines starting
 * with a known @ word fill the lookup tables, and other lines become HTML of the page last opened.
 * Later lookups of a context or label fall back to a default, while an unknown page gives null.
 */
#include "platform/help_file.h"

#include <fstream>
#include <sstream>

namespace tav::platform {

std::optional<HelpFile> HelpFile::Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str());
}

std::optional<HelpFile> HelpFile::Parse(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != "TAVRINO HELP 1") return std::nullopt;
  HelpFile file;
  HelpPage* page = nullptr;
  auto rest = [](const std::string& s, size_t from) { return from < s.size() ? s.substr(from) : std::string(); };
  while (std::getline(in, line)) {
    if (line.rfind("@page ", 0) == 0) {
      const std::string head = rest(line, 6);
      const size_t tab = head.find('\t');
      // The pointer stays good while later pages are added, since a map does not move its
      // elements. A repeated id takes the new title and adds to the same HTML.
      page = &file.pages_[head.substr(0, tab)];
      page->title = tab == std::string::npos ? std::string() : head.substr(tab + 1);
    } else if (line.rfind("@context ", 0) == 0) {
      std::istringstream fields(rest(line, 9));
      uint32_t context = 0;
      std::string target;
      // A line whose number or target cannot be read is skipped.
      if (fields >> context >> target) file.contexts_[context] = target;
    } else if (line.rfind("@index ", 0) == 0) {
      const std::string entry = rest(line, 7);
      const size_t tab = entry.find('\t');
      if (tab != std::string::npos) file.index_.emplace_back(entry.substr(0, tab), entry.substr(tab + 1));
    } else if (line.rfind("@label ", 0) == 0) {
      const std::string entry = rest(line, 7);
      const size_t blank = entry.find(' ');
      if (blank != std::string::npos) file.labels_[entry.substr(0, blank)] = entry.substr(blank + 1);
    } else if (page != nullptr) {
      page->html += line;
      page->html += '\n';
    }
  }
  // TargetOfContext falls back to this page, so a file without it is refused.
  if (file.Page(kContentsPage) == nullptr) return std::nullopt;
  return file;
}

std::string HelpFile::TargetOfContext(uint32_t context) const {
  auto it = contexts_.find(context);
  if (it == contexts_.end()) return kContentsPage;
  return it->second;
}

const HelpPage* HelpFile::Page(const std::string& id) const {
  auto it = pages_.find(id);
  return it == pages_.end() ? nullptr : &it->second;
}

std::string HelpFile::Label(const std::string& key) const {
  auto it = labels_.find(key);
  // A missing word shows as its key.
  return it == labels_.end() ? key : it->second;
}

}  // namespace tav::platform
