// Makes one image file (.lgw) of the program's image folder from the drawing of a turtle
// shape in resources/shapes/, with the program's own writer, so that the shapes that
// come with the program are always in its current format.
//
//   shape_file_generator <OUT.lgw> <NAME.txt>
//
// The drawing (UTF-8), one statement a line ("#" starts a comment):
//   name N            the shape's name, written behind the phases; the choosers show it
//                     under the shape's picture (at most 8 characters of the program's
//                     code page)
//   colour C RRGGBB   a palette character; "." is transparent (the mask)
//   phase ... end     one phase: rows of palette characters, all of one width
// The phases come in the order drawn, all of one size; the hot spot, the pixel on the
// turtle's position, is the middle one. Each phase has both opaque and transparent
// pixels, and no two phases are the same (a repeated phase is a slip of the drawing); the
// generator refuses the drawing otherwise, and the build fails.

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "frame/basic_colors.h"
#include "graphics/pictures/lgw_format.h"
#include "platform/binary_file.h"
#include "platform/text_codec.h"
#include "tools/description_tool.h"

namespace {

constexpr char kTransparent = '.';
constexpr size_t kMaxNameBytes = 8;
constexpr size_t kMaxPhases = 250;

using Picture = std::vector<std::string>;

struct Shape {
  tav::ByteString name;
  std::map<char, uint32_t> palette;  // 0x00RRGGBB
  std::vector<Picture> phases;
};

using tav::tools::Failure;

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

void CheckPhase(const Shape& shape, const Picture& p, int line) {
  if (p.empty()) throw Failure{line, "a phase needs rows"};
  const Picture& first = shape.phases.empty() ? p : shape.phases.front();
  if (p.size() != first.size() || p[0].size() != first[0].size())
    throw Failure{line, "every phase of a shape has the size of the first"};
  if (static_cast<int>(p.size()) > tav::kMaxPhaseSide || static_cast<int>(p[0].size()) > tav::kMaxPhaseSide)
    throw Failure{line, "a phase is at most 255 x 255"};
  bool opaque = false, clear = false;
  for (const std::string& row : p)
    for (char c : row) (c == kTransparent ? clear : opaque) = true;
  if (!opaque || !clear) throw Failure{line, "a phase needs opaque and transparent pixels"};
  for (size_t i = 0; i < shape.phases.size(); ++i)
    if (shape.phases[i] == p) throw Failure{line, "the same as phase " + std::to_string(i + 1)};
}

Shape ReadShape(std::istream& in) {
  Shape shape;
  bool named = false;
  Picture phase;
  int phaseLine = 0;  // where the open phase began; 0 when none is open
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string text = Trim(line);
    if (phaseLine != 0) {
      if (text == "end") {
        CheckPhase(shape, phase, phaseLine);
        shape.phases.push_back(phase);
        phase.clear();
        phaseLine = 0;
        continue;
      }
      if (text.empty() || (!phase.empty() && text.size() != phase[0].size()))
        throw Failure{number, "the rows of a phase are of one width"};
      for (char c : text)
        if (c != kTransparent && !shape.palette.count(c)) throw Failure{number, std::string("no colour '") + c + "'"};
      phase.push_back(text);
      continue;
    }
    if (text.empty() || text[0] == '#') continue;
    std::istringstream words(text);
    std::string keyword;
    words >> keyword;
    if (keyword == "name") {
      std::string name;
      words >> name;
      bool lossless = true;
      shape.name = tav::FromUtf8(name, '?', &lossless);
      if (name.empty() || !lossless || shape.name.size() > kMaxNameBytes)
        throw Failure{number, "a name is 1 to 8 characters of the program's code page"};
      named = true;
    } else if (keyword == "colour") {
      std::string symbol, hex;
      words >> symbol >> hex;
      if (symbol.size() != 1 || symbol[0] == kTransparent || hex.size() != 6 ||
          hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw Failure{number, "colour needs one character and six hex digits"};
      shape.palette[symbol[0]] = static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
    } else if (keyword == "phase") {
      if (shape.phases.size() == kMaxPhases) throw Failure{number, "a shape has at most 250 phases"};
      phaseLine = number;
    } else {
      throw Failure{number, "unknown line: " + text};
    }
  }
  if (phaseLine != 0) throw Failure{phaseLine, "missing end"};
  if (!named) throw Failure{0, "the shape has no name"};
  if (shape.phases.empty()) throw Failure{0, "the shape has no phase"};
  return shape;
}

uint32_t ColourRef(uint32_t rrggbb) {
  return ((rrggbb & 0xFF) << 16) | (rrggbb & 0xFF00) | ((rrggbb >> 16) & 0xFF);
}

std::vector<uint8_t> ImageFileBytes(const Shape& shape) {
  tav::BinaryFile file{std::vector<uint8_t>()};
  tav::LgwWriter writer;
  tav::BmpWriteOptions options;
  for (int i = 0; i < 16; ++i) options.basicColours[i] = options.defaultColours[i] = tav::BasicColors[i];
  if (!writer.Begin(file)) throw Failure{0, "cannot start the image file"};
  for (const Picture& p : shape.phases) {
    const int w = static_cast<int>(p[0].size()), h = static_cast<int>(p.size());
    std::unique_ptr<tav::Bitmap> colour = tav::Bitmap::MakeColour(w, h);
    std::unique_ptr<tav::Bitmap> mask = tav::Bitmap::MakeMono(w, h);
    // Black under the mask's white (transparent) pixels, as every phase is.
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const char c = p[y][x];
        const bool clear = c == kTransparent;
        colour->SetPixel(x, y, clear ? 0 : ColourRef(shape.palette.at(c)));
        mask->SetPixelIndex(x, y, clear ? 1 : 0);
      }
    }
    // 8 bits: the file's own colour table holds every colour of the drawing exactly.
    if (!writer.AppendPhase(w / 2, h / 2, w, h, colour.get(), mask.get(), 8, options))
      throw Failure{0, "cannot write a phase"};
  }
  if (!writer.Commit() || !writer.WriteTrailer(shape.name.data(), shape.name.size()))
    throw Failure{0, "cannot finish the image file"};
  return file.Bytes();
}

}  // namespace

int main(int argc, char** argv) {
  return tav::tools::RunDescriptionTool(argc, argv, "shape_file_generator <OUT.lgw> <NAME.txt>", [](std::istream& in) {
    return ImageFileBytes(ReadShape(in));
  });
}
