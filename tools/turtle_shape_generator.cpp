// Makes the default turtle shape from the hand-drawn phases of resources/turtle_shape.txt
// and writes it as the program's data resource "TURTLE": the bytes of an image file
// (.lgw), written by the program's own writer, in a C++ source (graphics/program_data.h
// describes the table).
//
//   turtle_shape_generator <turtle_shape.txt> <out.cpp> [preview-folder]
//
// The file draws the headings 0, 15, 30 and 45; the other twenty phases follow by the
// symmetries of the square: the mirror across the up-right diagonal turns heading h into
// 90 - h, and a quarter turn clockwise adds 90. That holds only for a drawing that is its
// own mirror at heading 0 (left to right) and at heading 45 (across that diagonal), which
// is checked. Phase k is heading 15(k - 1); the hot spot is the middle pixel. With a
// preview folder, a sheet of the 24 phases (eight times enlarged) and one at their size on
// white and on a dark paper are written there as PNG files.

#include <QColor>
#include <QImage>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "frame/basic_colors.h"
#include "graphics/pictures/lgw_format.h"
#include "platform/binary_file.h"

namespace {

constexpr int kSide = 25;
constexpr int kHotSpot = 12;
constexpr int kStep = 15;
constexpr int kPhases = 360 / kStep;
constexpr char kTransparent = '.';
const int kDrawn[] = {0, 15, 30, 45};

using Picture = std::vector<std::string>;  // kSide rows of kSide palette characters

struct Art {
  std::map<char, uint32_t> palette;  // 0x00RRGGBB
  std::map<int, Picture> headings;
};

struct Failure {
  int line;
  std::string what;
};

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

Art ReadArt(std::istream& in) {
  Art art;
  Picture* block = nullptr;
  int blockLine = 0;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::string text = Trim(line);
    if (block != nullptr) {
      if (text == "end") {
        if (block->size() != kSide) throw Failure{blockLine, "a heading needs " + std::to_string(kSide) + " rows"};
        block = nullptr;
        continue;
      }
      if (text.size() != kSide) throw Failure{number, "a row needs " + std::to_string(kSide) + " pixels"};
      for (char c : text)
        if (c != kTransparent && !art.palette.count(c)) throw Failure{number, std::string("no colour '") + c + "'"};
      block->push_back(text);
      continue;
    }
    if (text.empty() || text[0] == '#') continue;
    std::istringstream words(text);
    std::string keyword;
    words >> keyword;
    if (keyword == "colour") {
      std::string symbol, hex;
      words >> symbol >> hex;
      if (symbol.size() != 1 || symbol[0] == kTransparent || hex.size() != 6)
        throw Failure{number, "colour needs one character and six hex digits"};
      art.palette[symbol[0]] = static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
    } else if (keyword == "heading") {
      int heading = -1;
      words >> heading;
      if (heading != 0 && heading != 15 && heading != 30 && heading != 45)
        throw Failure{number, "the drawn headings are 0, 15, 30 and 45"};
      if (art.headings.count(heading)) throw Failure{number, "heading drawn twice"};
      block = &art.headings[heading];
      blockLine = number;
    } else {
      throw Failure{number, "unknown line: " + line};
    }
  }
  if (block != nullptr) throw Failure{blockLine, "missing end"};
  for (int heading : kDrawn)
    if (!art.headings.count(heading)) throw Failure{0, "heading " + std::to_string(heading) + " is not drawn"};
  return art;
}

// A quarter turn clockwise: the pixel at (x, y) moves to (24 - y, x).
Picture QuarterTurn(const Picture& p) {
  Picture out(kSide, std::string(kSide, kTransparent));
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) out[x][kSide - 1 - y] = p[y][x];
  return out;
}

// The mirror across the line from the middle to the top right corner: (x, y) to
// (24 - y, 24 - x).
Picture DiagonalMirror(const Picture& p) {
  Picture out(kSide, std::string(kSide, kTransparent));
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) out[kSide - 1 - x][kSide - 1 - y] = p[y][x];
  return out;
}

Picture SideMirror(const Picture& p) {
  Picture out = p;
  for (std::string& row : out) row = std::string(row.rbegin(), row.rend());
  return out;
}

std::vector<Picture> AllPhases(const Art& art) {
  if (SideMirror(art.headings.at(0)) != art.headings.at(0))
    throw Failure{0, "heading 0 is not its own mirror from left to right"};
  if (DiagonalMirror(art.headings.at(45)) != art.headings.at(45))
    throw Failure{0, "heading 45 is not its own mirror across its diagonal"};
  std::map<int, Picture> by = art.headings;
  by[60] = DiagonalMirror(by[30]);
  by[75] = DiagonalMirror(by[15]);
  for (int heading = 90; heading < 360; heading += kStep) by[heading] = QuarterTurn(by[heading - 90]);
  std::vector<Picture> phases;
  for (int k = 0; k < kPhases; ++k) phases.push_back(by[k * kStep]);
  return phases;
}

uint32_t ColourRef(uint32_t rrggbb) {
  return ((rrggbb & 0xFF) << 16) | (rrggbb & 0xFF00) | ((rrggbb >> 16) & 0xFF);
}

std::vector<uint8_t> WriteImageFile(const Art& art, const std::vector<Picture>& phases) {
  tav::BinaryFile file{std::vector<uint8_t>()};
  tav::LgwWriter writer;
  tav::BmpWriteOptions options;
  for (int i = 0; i < 16; ++i) options.basicColours[i] = options.defaultColours[i] = tav::BasicColors[i];
  if (!writer.Begin(file)) throw Failure{0, "cannot start the image file"};
  for (const Picture& p : phases) {
    std::unique_ptr<tav::Bitmap> colour = tav::Bitmap::MakeColour(kSide, kSide);
    std::unique_ptr<tav::Bitmap> mask = tav::Bitmap::MakeMono(kSide, kSide);
    // The picture is black where the mask is white (transparent), as every phase is.
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const char c = p[y][x];
        const bool clear = c == kTransparent;
        colour->SetPixel(x, y, clear ? 0 : ColourRef(art.palette.at(c)));
        mask->SetPixelIndex(x, y, clear ? 1 : 0);
      }
    }
    if (!writer.AppendPhase(kHotSpot, kHotSpot, kSide, kSide, colour.get(), mask.get(), 8, options))
      throw Failure{0, "cannot write a phase"};
  }
  if (!writer.Commit()) throw Failure{0, "cannot finish the image file"};
  return file.TakeBytes();
}

void WriteSource(const std::vector<uint8_t>& bytes, const std::string& path) {
  std::ofstream out(path);
  out << "// Generated from resources/turtle_shape.txt by tools/turtle_shape_generator.cpp.\n"
         "#include \"graphics/program_data.h\"\n\n"
         "namespace tav::resource_data {\n\n"
         "const uint8_t kTurtleShape[] = {";
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i % 16 == 0) out << "\n   ";
    out << ' ' << static_cast<int>(bytes[i]) << ',';
  }
  out << "\n};\nconst size_t kTurtleShapeSize = sizeof kTurtleShape;\n\n}  // namespace tav::resource_data\n";
  if (!out) throw Failure{0, "cannot write " + path};
}

void WritePreviews(const Art& art, const std::vector<Picture>& phases, const std::string& folder) {
  constexpr int kZoom = 8, kGap = 4, kColumns = 6;
  const int rows = (kPhases + kColumns - 1) / kColumns;
  QImage sheet(kColumns * (kSide * kZoom + kGap) + kGap, rows * (kSide * kZoom + kGap) + kGap, QImage::Format_RGB32);
  sheet.fill(QColor(200, 200, 200));
  QImage actual(kPhases * (kSide + 4) + 4, 2 * (kSide + 4) + 4, QImage::Format_RGB32);
  actual.fill(QColor(255, 255, 255));
  for (int y = kSide + 6; y < actual.height(); ++y)
    for (int x = 0; x < actual.width(); ++x) actual.setPixel(x, y, 0xFF0000BF);
  for (int k = 0; k < kPhases; ++k) {
    const int sx = kGap + (k % kColumns) * (kSide * kZoom + kGap), sy = kGap + (k / kColumns) * (kSide * kZoom + kGap);
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const char c = phases[k][y][x];
        const QRgb rgb = c == kTransparent ? 0xFFFFFFFF : (0xFF000000 | art.palette.at(c));
        for (int dy = 0; dy < kZoom; ++dy)
          for (int dx = 0; dx < kZoom; ++dx) sheet.setPixel(sx + x * kZoom + dx, sy + y * kZoom + dy, rgb);
        if (c == kTransparent) continue;
        for (int band = 0; band < 2; ++band) actual.setPixel(4 + k * (kSide + 4) + x, 4 + band * (kSide + 4) + y, rgb);
      }
    }
  }
  if (!sheet.save(QString::fromStdString(folder + "/turtle_phases.png")) ||
      !actual.save(QString::fromStdString(folder + "/turtle_actual_size.png")))
    throw Failure{0, "cannot write the previews into " + folder};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: turtle_shape_generator <turtle_shape.txt> <out.cpp> [preview-folder]\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << argv[1] << ": cannot open\n";
    return 1;
  }
  try {
    Art art = ReadArt(in);
    std::vector<Picture> phases = AllPhases(art);
    WriteSource(WriteImageFile(art, phases), argv[2]);
    if (argc == 4) WritePreviews(art, phases, argv[3]);
  } catch (const Failure& failure) {
    std::cerr << argv[1] << ":" << failure.line << ": " << failure.what << "\n";
    return 1;
  }
  return 0;
}
