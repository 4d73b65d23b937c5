// help_file_generator OPTIONS: writes the program's two help files (Lithuanian and
// English) from their sources, and fails the build when they are not whole.
//
//   --primitives FILE   the pages of the primitives (resources/help/primitives.txt;
//                       a missing file counts as no records)
//   --pages FILE        the other pages: contents, first steps, keywords, dialogs ...
//   --errors-en FILE    the English wording of the error messages
//   --texts FILE        the numbered texts (the Lithuanian error messages)
//   --sources DIR       the source tree, searched for the help contexts it asks for
//   --lithuanian FILE   the help file to write in Lithuanian
//   --english FILE      the help file to write in English
//   --examples FILE     every example of the pages, a line each, as a Logo script
//   --require-records   a primitive without a record fails the build (else it is named)
//
// Both source formats are records of "key: value" lines (UTF-8; "#" lines are comments):
// a record begins with "== NAME", a value may go on in lines that begin with a blank,
// and keys may repeat (example). The primitives' records are named by the primitive's
// full English name (its full Lithuanian name when it has no English one) and carry
// inputs.en, inputs.lt, en, lt, errors.en, errors.lt and example lines. A record of
// --pages is a page: its id, "contexts:" (the numbers that open it), "index.lt:" and
// "index.en:" (terms separated by ";"), title.lt, title.en, lt, en and example lines.
// In the texts, [[NAME]] links to a page or to a primitive named in either language,
// `code` is set as code, a line beginning with "- " is an item of a list and an empty
// continuation line ends a paragraph.
//
// The help file is UTF-8 text: the line "TAVRINO HELP 1", then lines "@label KEY TEXT"
// (the words of the help window), "@context N PAGE[#ANCHOR]", "@index TERM<TAB>PAGE", and
// each page as "@page ID<TAB>TITLE" followed by its HTML lines. No HTML line begins with
// "@".
//
// The checks: every page's HTML has only known tags, each closed in order; every link
// names a page; every help context the program's sources can ask for (a literal in a call
// of ShowHelpContext, a helpContext field set to a number, a constant kXxxHelp or
// kHelpContext, the error reports' 530 + error class, the primitive codes and keywords of
// help on a word) has a page.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// ---- The primitive table ------------------------------------------------------------

struct Row {
  int code;
  const char* kind;
  const char* english;
  const char* lithuanian;
};

#define Labels(a, b) 0
#define TAV_PRIMITIVE(name, code, inputs, kind, labels, group, cls, en, lt) {code, #kind, en, lt},
#define TAV_CODE(name, code, group, cls)
const Row kRows[] = {
#include "core/codes/primitive_rows.inc"
};
#undef TAV_PRIMITIVE
#undef TAV_CODE
#undef Labels

std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

struct Primitive {
  int code = 0;
  bool keyword = false;
  std::vector<std::string> en, lt;  // full name first
  std::string Key() const { return en.empty() ? lt.front() : en.front(); }
  std::string Id() const { return "p" + std::to_string(code); }
};

std::vector<Primitive> ReadTable() {
  std::vector<Primitive> out;
  for (const Row& r : kRows) {
    Primitive p;
    p.code = r.code;
    p.keyword = std::string(r.kind) == "Keyword";
    p.en = Words(r.english);
    p.lt = Words(r.lithuanian);
    // A code without a name is never typed, so it has no page.
    if (!p.en.empty() || !p.lt.empty()) out.push_back(p);
  }
  return out;
}

// ---- Records ------------------------------------------------------------------------

int gFailures = 0;

void Fail(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "help_file_generator: %s: %s\n", where.c_str(), what.c_str());
  ++gFailures;
}

struct Record {
  std::string name;
  std::string where;
  std::vector<std::pair<std::string, std::string>> fields;
  std::string Get(const std::string& key) const {
    for (const auto& [k, v] : fields)
      if (k == key) return v;
    return {};
  }
  std::vector<std::string> All(const std::string& key) const {
    std::vector<std::string> out;
    for (const auto& [k, v] : fields)
      if (k == key) out.push_back(v);
    return out;
  }
};

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

std::vector<Record> ReadRecords(const std::string& path, bool mustExist) {
  std::vector<Record> out;
  std::ifstream in(path);
  if (!in) {
    if (mustExist) Fail(path, "cannot be read");
    return out;
  }
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = path + ":" + std::to_string(n);
    if (!line.empty() && line[0] == '#') continue;
    if (line.rfind("== ", 0) == 0) {
      out.push_back(Record{Trim(line.substr(3)), where, {}});
      continue;
    }
    if (Trim(line).empty() && (line.empty() || out.empty() || out.back().fields.empty())) continue;
    if (out.empty()) {
      Fail(where, "a line before the first record");
      continue;
    }
    Record& r = out.back();
    if (line[0] == ' ' || line[0] == '\t') {
      if (r.fields.empty()) {
        Fail(where, "a continuation line without a key");
        continue;
      }
      r.fields.back().second += "\n" + line.substr(1);
      continue;
    }
    size_t colon = line.find(':');
    if (colon == std::string::npos) {
      Fail(where, "a line that is neither a key nor a continuation");
      continue;
    }
    r.fields.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
  }
  return out;
}

// ---- Text to HTML -------------------------------------------------------------------

std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string PercentEncode(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}


// What a language's file says in its own words.
struct Language {
  std::string tag;  // "lt" or "en"
  bool lithuanian;
};

class Book {
 public:
  Book(std::vector<Primitive> table) : table_(std::move(table)) {
    for (const Primitive& p : table_) {
      for (const std::string& n : p.en) byName_.emplace(n, p.Id());
      for (const std::string& n : p.lt) byName_.emplace(n, p.Id());
    }
  }
  void AddPageId(const std::string& id) { pageIds_.insert(id); }
  const std::vector<Primitive>& Table() const { return table_; }

  // The page a link names: a page id, else a primitive by any of its names.
  std::string Resolve(const std::string& name) const {
    std::string base = name, anchor;
    if (size_t hash = name.find('#'); hash != std::string::npos) {
      base = name.substr(0, hash);
      anchor = name.substr(hash);
    }
    if (pageIds_.count(base)) return base + anchor;
    auto it = byName_.find(base);
    return it == byName_.end() ? std::string() : it->second + anchor;
  }

  std::string LinkText(const std::string& name, const Language& lang) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return name;
    for (const Primitive& p : table_) {
      if (p.Id() != it->second) continue;
      // A primitive's name as the reader of this file knows it: the name written, and
      // its full name in the file's language when the link names it in the other.
      const auto& mine = lang.lithuanian ? p.lt : p.en;
      if (std::find(mine.begin(), mine.end(), name) != mine.end() || mine.empty()) return name;
      return name + " (" + mine.front() + ")";
    }
    return name;
  }

  // Inline markup: [[NAME]] or [[NAME|text]] links, `code`.
  std::string Inline(const std::string& text, const Language& lang, const std::string& where) const {
    std::string out;
    for (size_t i = 0; i < text.size();) {
      if (text.compare(i, 2, "[[") == 0) {
        size_t end = text.find("]]", i);
        if (end == std::string::npos) {
          Fail(where, "a link without its closing ]]");
          out += Escape(text.substr(i));
          break;
        }
        std::string inner = text.substr(i + 2, end - i - 2), shown;
        if (size_t bar = inner.find('|'); bar != std::string::npos) {
          shown = inner.substr(bar + 1);
          inner = inner.substr(0, bar);
        } else {
          shown = LinkText(inner, lang);
        }
        std::string target = Resolve(inner);
        if (target.empty()) Fail(where, "a link to nothing: " + inner);
        out += "<a href=\"" + target + "\">" + Escape(shown) + "</a>";
        i = end + 2;
        continue;
      }
      if (text[i] == '`') {
        size_t end = text.find('`', i + 1);
        if (end != std::string::npos) {
          out += "<code>" + Escape(text.substr(i + 1, end - i - 1)) + "</code>";
          i = end + 1;
          continue;
        }
      }
      size_t next = std::min(text.find("[[", i), text.find('`', i));
      if (next == std::string::npos) next = text.size();
      if (next == i) next = i + 1;
      out += Escape(text.substr(i, next - i));
      i = next;
    }
    return out;
  }

  // Paragraphs and lists.
  std::string Blocks(const std::string& text, const Language& lang, const std::string& where) const {
    std::string out, paragraph;
    bool inList = false;
    auto flush = [&] {
      if (!Trim(paragraph).empty()) out += "<p>" + Inline(Trim(paragraph), lang, where) + "</p>\n";
      paragraph.clear();
    };
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      std::string t = Trim(line);
      if (t.rfind("- ", 0) == 0) {
        flush();
        if (!inList) out += "<ul>\n";
        inList = true;
        out += "<li>" + Inline(t.substr(2), lang, where) + "</li>\n";
        continue;
      }
      if (inList) {
        out += "</ul>\n";
        inList = false;
      }
      if (t.empty()) {
        flush();
        continue;
      }
      paragraph += (paragraph.empty() ? "" : " ") + t;
    }
    flush();
    if (inList) out += "</ul>\n";
    return out;
  }

  std::string Examples(const std::vector<std::string>& examples, const Language& lang) {
    if (examples.empty()) return {};
    std::string out = "<h2>" + std::string(lang.lithuanian ? "Pavyzdžiai" : "Examples") + "</h2>\n";
    for (const std::string& e : examples) {
      std::string line = Trim(e);
      if (std::find(examples_.begin(), examples_.end(), line) == examples_.end()) examples_.push_back(line);
      // The viewer's tables do not keep a cell's "nowrap": a long example in a narrow
      // window would squeeze the link to a column of a few letters. The link is one
      // unbreakable run; the example breaks at its blanks where the window is too narrow.
      out += "<table class=\"example\"><tr><td><pre style=\"white-space: pre-wrap\">" + Escape(line) +
             "</pre></td><td style=\"padding-left: 16px\"><span style=\"white-space: nowrap\"><a href=\"copy:" +
             PercentEncode(line) + "\">" + (lang.lithuanian ? "Į komandų eilutę" : "To the command line") +
             "</a></span></td></tr></table>\n";
    }
    return out;
  }
  const std::vector<std::string>& AllExamples() const { return examples_; }

 private:
  std::vector<Primitive> table_;
  std::multimap<std::string, std::string> byName_;
  std::set<std::string> pageIds_;
  std::vector<std::string> examples_;  // in the order of the pages
};

// ---- The HTML check -----------------------------------------------------------------

void CheckHtml(const std::string& html, const std::string& where) {
  static const std::set<std::string> kKnown = {"p",  "b",  "i",   "ul",   "ol",  "li",   "pre", "code", "h1",
                                               "h2", "h3", "a",   "table", "tr", "td",   "th",  "br",   "kbd",
                                               "em", "tt", "div", "span", "hr",  "small"};
  static const std::set<std::string> kEmpty = {"br", "hr"};
  std::vector<std::string> open;
  for (size_t i = 0; i < html.size(); ++i) {
    if (html[i] == '&') {
      size_t semi = html.find(';', i);
      if (semi == std::string::npos || semi - i > 8) Fail(where, "a bare & in the HTML");
      continue;
    }
    if (html[i] != '<') {
      if (html[i] == '>') Fail(where, "a bare > in the HTML");
      continue;
    }
    size_t end = html.find('>', i);
    if (end == std::string::npos) {
      Fail(where, "a tag without its >");
      return;
    }
    std::string tag = html.substr(i + 1, end - i - 1);
    const bool closing = !tag.empty() && tag[0] == '/';
    if (closing) tag = tag.substr(1);
    std::string name = tag.substr(0, tag.find_first_of(" \t\n"));
    if (!kKnown.count(name)) {
      Fail(where, "an unknown tag <" + name + ">");
    } else if (closing) {
      if (open.empty() || open.back() != name) {
        Fail(where, "</" + name + "> closes " + (open.empty() ? std::string("nothing") : "<" + open.back() + ">"));
      } else {
        open.pop_back();
      }
    } else if (!kEmpty.count(name)) {
      open.push_back(name);
    }
    i = end;
  }
  if (!open.empty()) Fail(where, "<" + open.back() + "> is never closed");
}

// ---- The help file ------------------------------------------------------------------

struct Page {
  std::string id, title, html;
};

struct HelpFile {
  std::map<std::string, std::string> labels;
  std::map<int, std::string> contexts;
  std::vector<std::pair<std::string, std::string>> index;
  std::vector<Page> pages;

  bool Write(const std::string& path) const {
    std::ofstream out(path + ".new", std::ios::binary);
    if (!out) return false;
    out << "TAVRINO HELP 1\n";
    for (const auto& [k, v] : labels) out << "@label " << k << " " << v << "\n";
    for (const auto& [c, p] : contexts) out << "@context " << c << " " << p << "\n";
    for (const auto& [t, p] : index) out << "@index " << t << "\t" << p << "\n";
    for (const Page& page : pages) {
      out << "@page " << page.id << "\t" << page.title << "\n";
      std::istringstream in(page.html);
      for (std::string line; std::getline(in, line);) out << (line.rfind('@', 0) == 0 ? " " : "") << line << "\n";
    }
    out.close();
    if (!out) return false;
    std::error_code ec;
    std::filesystem::rename(path + ".new", path, ec);
    return !ec;
  }
};

std::string Join(const std::vector<std::string>& v, const std::string& sep) {
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) out += (i ? sep : "") + v[i];
  return out;
}

std::vector<std::string> SplitTerms(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string t; std::getline(in, t, ';');)
    if (!Trim(t).empty()) out.push_back(Trim(t));
  return out;
}

// The error messages: class → text, with the reporter's escapes said in words.
std::map<int, std::string> ReadLithuanianErrors(const std::string& path) {
  std::map<int, std::string> out;
  std::ifstream in(path);
  if (!in) Fail(path, "cannot be read");
  static const std::regex kLine(R"re(^error (\d+) = "(.*)"\s*$)re");
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (!std::regex_match(line, m, kLine)) continue;
    std::string text, raw = m[2];
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '\\' && i + 1 < raw.size()) {
        ++i;
        text += raw[i] == 'n' ? ' ' : raw[i];
      } else {
        text += raw[i];
      }
    }
    out[std::stoi(m[1])] = text;
  }
  return out;
}

std::map<int, std::string> ReadEnglishErrors(const std::string& path) {
  std::map<int, std::string> out;
  std::ifstream in(path);
  if (!in) Fail(path, "cannot be read");
  static const std::regex kLine(R"(^(\d+) = (.*)$)");
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_match(line, m, kLine)) out[std::stoi(m[1])] = Trim(m[2]);
  }
  return out;
}

std::string SayEscapes(const std::string& text, bool lithuanian) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '#' && i + 1 < text.size()) {
      const char c = text[++i];
      if (c == 'p') {
        out += lithuanian ? "‹komanda›" : "‹command›";
      } else if (c == 'P') {
        out += lithuanian ? "‹procedūra›" : "‹procedure›";
      } else if (c == 'L') {
        out += lithuanian ? "‹eilutė›" : "‹line›";
      } else if (c == 'N') {
        out += lithuanian ? "‹numeris›" : "‹number›";
      } else if (c == 'a' || c == 'b' || c == 'c') {
        out += c == 'a' ? "‹a›" : c == 'b' ? "‹b›" : "‹c›";
      } else {
        out += lithuanian ? "‹reikšmė›" : "‹value›";
      }
      continue;
    }
    out += text[i];
  }
  return out;
}

// ---- The contexts the program asks for ----------------------------------------------

struct AskedContext {
  int context;
  std::string where;
};

std::vector<AskedContext> ContextsInSources(const std::string& root) {
  std::vector<AskedContext> out;
  static const std::regex kCall(R"(ShowHelpContext\(([^;]*)\))");
  static const std::regex kField(R"(helpContext\s*=\s*(\d+))");
  static const std::regex kConstant(R"(\bk(?:\w+Help|HelpContext)\s*=\s*(\d+))");
  static const std::regex kNumber(R"(\b(\d+)\b)");
  for (const char* folder : {"core", "frame", "graphics", "workspace", "media", "tavrino"}) {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(std::filesystem::path(root) / folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      const std::string ext = it->path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream in(it->path());
      int n = 0;
      for (std::string line; std::getline(in, line);) {
        ++n;
        // Only a line that names help can ask for a context; the patterns are slow.
        if (line.find("elp") == std::string::npos) continue;
        const std::string where = it->path().string() + ":" + std::to_string(n);
        std::smatch m;
        if (std::regex_search(line, m, kCall)) {
          const std::string args = m[1];
          for (std::sregex_iterator k(args.begin(), args.end(), kNumber), e; k != e; ++k)
            out.push_back({std::stoi((*k)[1]), where});
        }
        if (std::regex_search(line, m, kField)) out.push_back({std::stoi(m[1]), where});
        for (std::sregex_iterator k(line.begin(), line.end(), kConstant), e; k != e; ++k)
          out.push_back({std::stoi((*k)[1]), where});
      }
    }
  }
  return out;
}

// ---- Building a file ----------------------------------------------------------------

struct Sources {
  std::vector<Primitive> table;
  std::map<std::string, Record> primitives;
  std::vector<Record> pages;
  std::map<int, std::string> errorsLt, errorsEn;
};

std::string Names(const std::vector<std::string>& names) {
  std::vector<std::string> escaped;
  for (const std::string& n : names) escaped.push_back("<b>" + Escape(n) + "</b>");
  return names.empty() ? std::string("—") : Join(escaped, ", ");
}

// A context target as a page names it: a number alone is the page, N#ANCHOR its anchor.
std::string Resolve(const std::string& context, const std::string& page) {
  size_t hash = context.find('#');
  return hash == std::string::npos ? page : page + context.substr(hash);
}

HelpFile Build(const Sources& s, Book& book, const Language& lang) {
  const bool lt = lang.lithuanian;
  HelpFile file;
  auto say = [lt](const char* l, const char* e) { return std::string(lt ? l : e); };
  file.labels = {{"contents", say("Turinys", "Contents")},     {"index", say("Rodyklė", "Index")},
                 {"back", say("Atgal", "Back")},               {"forward", say("Pirmyn", "Forward")},
                 {"search", say("Ieškoti:", "Search:")},       {"title", say("Žinynas", "Help")},
                 {"copied", say("Nukopijuota į komandų eilutę", "Copied to the command line")}};
  auto text = [lt](const Record& r, const char* key) {
    std::string mine = r.Get(std::string(key) + (lt ? ".lt" : ".en"));
    return mine.empty() ? r.Get(std::string(key) + (lt ? ".en" : ".lt")) : mine;
  };
  auto body = [lt](const Record& r) {
    std::string mine = r.Get(lt ? "lt" : "en");
    return mine.empty() ? r.Get(lt ? "en" : "lt") : mine;
  };

  // The pages of --pages.
  for (const Record& r : s.pages) {
    Page page;
    page.id = r.name;
    page.title = text(r, "title");
    if (page.title.empty()) Fail(r.where, "a page without a title");
    page.html = "<h1>" + Escape(page.title) + "</h1>\n" + book.Blocks(body(r), lang, r.where) +
                book.Examples(r.All("example"), lang);
    for (const std::string& c : Words(r.Get("contexts"))) {
      const std::string target = Resolve(c, r.name);
      file.contexts[std::stoi(c.substr(0, c.find('#')))] = target;
    }
    for (const std::string& t : SplitTerms(text(r, "index"))) file.index.emplace_back(t, page.id);
    file.index.emplace_back(page.title, page.id);
    file.pages.push_back(page);
  }

  // A page per primitive; the keywords' pages are among the pages above when they have one.
  std::vector<std::pair<std::string, std::string>> list;
  for (const Primitive& p : s.table) {
    const std::string id = p.Id();
    for (const std::string& n : p.en) file.index.emplace_back(n, id);
    for (const std::string& n : p.lt) file.index.emplace_back(n, id);
    file.contexts.emplace(p.code, id);
    const auto& mine = lt && !p.lt.empty() ? p.lt : p.en.empty() ? p.lt : p.en;
    list.emplace_back(mine.front(), id);
    if (std::any_of(s.pages.begin(), s.pages.end(), [&](const Record& r) { return r.name == id; })) continue;
    Page page;
    page.id = id;
    page.title = Join(mine, " ");
    std::string html = "<h1>" + Escape(mine.front()) + "</h1>\n<table>\n";
    html += "<tr><th>" + say("Angliškai", "English") + "</th><td>" + Names(p.en) + "</td></tr>\n";
    html += "<tr><th>" + say("Lietuviškai", "Lithuanian") + "</th><td>" + Names(p.lt) + "</td></tr>\n";
    auto found = s.primitives.find(p.Key());
    if (found == s.primitives.end()) {
      html += "</table>\n<p>" + say("Šios komandos aprašas dar neparašytas.", "This command is not described yet.") +
              "</p>\n";
    } else {
      const Record& r = found->second;
      const std::string inputs = text(r, "inputs");
      html += "<tr><th>" + say("Duomenys", "Inputs") + "</th><td>" +
              (inputs.empty() ? say("nėra", "none") : Escape(inputs)) + "</td></tr>\n";
      // The usage: the name and a placeholder for each input.
      std::string usage = Escape(mine.front());
      std::istringstream each(inputs);
      for (std::string input; std::getline(each, input, ',');)
        if (!Trim(input).empty()) usage += " ‹" + Escape(Trim(input)) + "›";
      html += "<tr><th>" + say("Rašoma", "Usage") + "</th><td><code>" + usage + "</code></td></tr>\n</table>\n";
      html += book.Blocks(body(r), lang, r.where);
      const std::string errors = text(r, "errors");
      if (!errors.empty()) html += "<h2>" + say("Klaidos", "Errors") + "</h2>\n" + book.Blocks(errors, lang, r.where);
      html += book.Examples(r.All("example"), lang);
    }
    html += "<p><a href=\"commands\">" + say("Visos komandos", "All commands") + "</a></p>\n";
    page.html = html;
    file.pages.push_back(page);
  }

  // The list of every command (the page "commands" of --pages gets it appended).
  std::sort(list.begin(), list.end());
  for (Page& page : file.pages) {
    if (page.id != "commands") continue;
    std::string table = "<table>\n";
    for (const auto& [name, id] : list) {
      const Primitive* p = nullptr;
      for (const Primitive& q : s.table)
        if (q.Id() == id) p = &q;
      const auto& other = lt ? p->en : p->lt;
      table += "<tr><td><a href=\"" + id + "\">" + Escape(name) + "</a></td><td>" +
               (other.empty() ? std::string() : Escape(Join(other, " "))) + "</td></tr>\n";
    }
    page.html += table + "</table>\n";
  }

  // The error messages, a part of the page "errors" each, opened by 530 + the class.
  for (Page& page : file.pages) {
    if (page.id != "errors") continue;
    std::string table = "<table>\n";
    for (const auto& [c, message] : s.errorsLt) {
      if (c >= 100) continue;
      auto en = s.errorsEn.find(c);
      if (en == s.errorsEn.end()) Fail("errors", "error " + std::to_string(c) + " has no English wording");
      const std::string shown = lt ? message : (en == s.errorsEn.end() ? message : en->second);
      table += "<tr><td><a name=\"e" + std::to_string(c) + "\"></a>" + std::to_string(c) + "</td><td>" +
               Escape(SayEscapes(shown, lt)) + "</td></tr>\n";
      file.contexts.emplace(530 + c, "errors#e" + std::to_string(c));
    }
    page.html += table + "</table>\n";
    file.contexts.emplace(530, "errors");
  }

  for (const Page& page : file.pages) CheckHtml(page.html, lang.tag + " page " + page.id);

  // The index once per term and page; a term of several pages names each page's title.
  std::map<std::string, std::set<std::string>> pagesOfTerm;
  for (const auto& [term, id] : file.index) pagesOfTerm[term].insert(id);
  std::map<std::string, std::string> titles;
  for (const Page& page : file.pages) titles[page.id] = page.title;
  file.index.clear();
  for (const auto& [term, ids] : pagesOfTerm) {
    for (const std::string& id : ids) {
      const bool shared = ids.size() > 1 && titles[id] != term;
      file.index.emplace_back(shared ? term + " (" + titles[id] + ")" : term, id);
    }
  }
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> opt;
  bool requireRecords = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--require-records") {
      requireRecords = true;
    } else if (a.rfind("--", 0) == 0 && i + 1 < argc) {
      opt[a.substr(2)] = argv[++i];
    } else {
      std::fprintf(stderr, "help_file_generator: unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  Sources s;
  s.table = ReadTable();
  for (Record& r : ReadRecords(opt["primitives"], false)) {
    if (!s.primitives.emplace(r.name, r).second) Fail(r.where, "a second record of " + r.name);
  }
  s.pages = ReadRecords(opt["pages"], true);
  s.errorsLt = ReadLithuanianErrors(opt["texts"]);
  s.errorsEn = ReadEnglishErrors(opt["errors-en"]);

  Book book(s.table);
  for (const Record& r : s.pages) book.AddPageId(r.name);
  for (const Primitive& p : s.table) book.AddPageId(p.Id());

  // Every primitive has its record (the keywords have their own pages).
  std::set<std::string> keys;
  int missing = 0;
  for (const Primitive& p : s.table) {
    keys.insert(p.Key());
    if (p.keyword || s.primitives.count(p.Key())) continue;
    ++missing;
    if (requireRecords) Fail(opt["primitives"], "no record of " + p.Key());
  }
  if (missing > 0 && !requireRecords)
    std::fprintf(stderr, "help_file_generator: %d primitives have no record in %s yet\n", missing,
                 opt["primitives"].c_str());
  for (const auto& [name, r] : s.primitives)
    if (!keys.count(name)) Fail(r.where, "a record of no primitive: " + name);

  const HelpFile lt = Build(s, book, Language{"lt", true});
  const HelpFile en = Build(s, book, Language{"en", false});

  // Every context the program asks for opens a page.
  std::vector<AskedContext> asked = ContextsInSources(opt["sources"]);
  asked.push_back({1, "help on a word that names nothing"});
  for (int k : {267, 268, 269, 270}) asked.push_back({k, "help on a keyword"});
  for (const auto& [c, text] : s.errorsLt)
    if (c < 100) asked.push_back({530 + c, "the help of error " + std::to_string(c)});
  for (const HelpFile* f : {&lt, &en}) {
    for (const AskedContext& a : asked)
      if (a.context != 0 && !f->contexts.count(a.context))  // 0: no Help button
        Fail(a.where, "help context " + std::to_string(a.context) + " opens no page");
    std::set<std::string> ids;
    for (const Page& p : f->pages) ids.insert(p.id);
    for (const auto& [c, target] : f->contexts)
      if (!ids.count(target.substr(0, target.find('#'))))
        Fail("contexts", "context " + std::to_string(c) + " names no page: " + target);
    if (!ids.count("contents")) Fail("pages", "there is no page \"contents\"");
  }
  if (gFailures > 0) return 1;

  if (!lt.Write(opt["lithuanian"]) || !en.Write(opt["english"])) {
    std::fprintf(stderr, "help_file_generator: cannot write the help files\n");
    return 1;
  }
  if (!opt["examples"].empty()) {
    std::ofstream out(opt["examples"]);
    for (const std::string& e : book.AllExamples()) out << e << "\n";
    if (!out) {
      std::fprintf(stderr, "help_file_generator: cannot write %s\n", opt["examples"].c_str());
      return 1;
    }
  }
  return 0;
}
