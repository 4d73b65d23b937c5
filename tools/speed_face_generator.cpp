// Composes the faces of the speed-bar buttons from the hand-drawn pictograms of
// resources/speed_buttons.txt and writes them as the program's bitmap resources, a C++
// source (frame/resource_bitmaps.h describes the records).
//
//   speed_face_generator <speed_buttons.txt> <out.cpp> [preview-folder]
//
// Every button gets three bitmaps of 52 x 39 pixels, the button's 50 x 37 inside a frame
// of one pixel that is never shown: NAME (raised), NAME_S (pressed: sunk, the picture one
// pixel right and down) and NAME_D (disabled: the picture and the label engraved in grey).
// The pictogram sits centred in the upper part, the label (the button's key) centred under
// it in the file's pixel font. With a preview folder, each bitmap is also written there as
// a PNG, with one sheet of all of them four times enlarged.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 37;
constexpr int kBitmapWidth = kButtonWidth + 2;
constexpr int kBitmapHeight = kButtonHeight + 2;
constexpr int kPictureTop = 3;
constexpr int kPictureHeight = 21;  // rows 3 to 23
constexpr int kLabelTop = 26;
constexpr int kMaxPictureWidth = 44;

// The colours the frame of a face is drawn in; the file must give them.
constexpr char kTransparent = '.';
constexpr char kFace = 'l';
constexpr char kHighlight = 'w';
constexpr char kShadow = 'g';
constexpr char kBorder = 'k';
constexpr char kStrip = 'g';

struct Face {
  std::string name;
  std::string label;
  std::vector<std::string> rows;
  int line = 0;
};

struct Art {
  std::map<char, uint32_t> palette;
  std::map<char, std::vector<std::string>> glyphs;
  std::vector<Face> faces;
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
  std::string raw;
  int number = 0;
  std::vector<std::string>* block = nullptr;
  while (std::getline(in, raw)) {
    ++number;
    std::string line = Trim(raw);
    if (block != nullptr) {
      if (line == "end") {
        block = nullptr;
      } else {
        block->push_back(line);
      }
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    if (keyword == "colour") {
      std::string symbol, value;
      words >> symbol >> value;
      if (symbol.size() != 1 || static_cast<unsigned char>(symbol[0]) >= 128 || value.size() != 6)
        throw Failure{number, "colour needs one character and six hex digits"};
      art.palette[symbol[0]] = static_cast<uint32_t>(std::stoul(value, nullptr, 16));
    } else if (keyword == "glyph") {
      std::string symbol;
      words >> symbol;
      if (symbol.size() != 1) throw Failure{number, "glyph needs one character"};
      block = &art.glyphs[symbol[0]];
    } else if (keyword == "face") {
      Face face;
      words >> face.name >> face.label;
      if (face.name.empty()) throw Failure{number, "face needs a name"};
      face.line = number;
      art.faces.push_back(face);
      block = &art.faces.back().rows;
    } else {
      throw Failure{number, "unknown line: " + line};
    }
  }
  if (block != nullptr) throw Failure{number, "missing end"};
  for (char c : {kFace, kHighlight, kShadow, kBorder}) {
    if (!art.palette.count(c)) throw Failure{0, std::string("the palette lacks '") + c + "'"};
  }
  return art;
}

using Canvas = std::vector<std::string>;

Canvas Blank(char fill) { return Canvas(kBitmapHeight, std::string(kBitmapWidth, fill)); }

// Whether a colour is dark enough to stay in an engraved picture; light colours (white,
// yellow, pale tints) fall away as they do on a disabled button.
bool Dark(uint32_t rgb) {
  int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return 299 * r + 587 * g + 114 * b < 160 * 1000;
}

// Puts `picture` with its top left at button pixel (x, y). `engraved` draws the dark
// pixels grey, each with a white one below and right of it where the picture has none.
void Stamp(const Art& art, Canvas& canvas, const std::vector<std::string>& picture, int x, int y, bool engraved) {
  auto put = [&](int px, int py, char c) {
    if (px >= 0 && px < kButtonWidth && py >= 0 && py < kButtonHeight) canvas[py + 1][px + 1] = c;
  };
  auto inked = [&](int row, int column) {
    if (row < 0 || row >= static_cast<int>(picture.size()) || column < 0 ||
        column >= static_cast<int>(picture[row].size()))
      return false;
    char c = picture[row][column];
    return c != kTransparent && (!engraved || Dark(art.palette.at(c)));
  };
  if (engraved) {
    for (int row = 0; row < static_cast<int>(picture.size()); ++row)
      for (int column = 0; column < static_cast<int>(picture[row].size()); ++column)
        if (inked(row, column) && !inked(row + 1, column + 1)) put(x + column + 1, y + row + 1, kHighlight);
  }
  for (int row = 0; row < static_cast<int>(picture.size()); ++row)
    for (int column = 0; column < static_cast<int>(picture[row].size()); ++column)
      if (inked(row, column)) put(x + column, y + row, engraved ? kShadow : picture[row][column]);
}

// The label in the pixel font, as a picture of its own.
std::vector<std::string> LabelPicture(const Art& art, const Face& face) {
  std::vector<std::string> out;
  for (char c : face.label) {
    auto glyph = art.glyphs.find(c);
    if (glyph == art.glyphs.end()) throw Failure{face.line, std::string("no glyph for '") + c + "'"};
    const auto& rows = glyph->second;
    if (out.empty()) out.assign(rows.size(), "");
    if (rows.size() != out.size()) throw Failure{face.line, "glyphs differ in height"};
    for (size_t r = 0; r < rows.size(); ++r) {
      if (!out[r].empty()) out[r] += kTransparent;
      for (char p : rows[r]) out[r] += p == '#' ? kBorder : kTransparent;
    }
  }
  return out;
}

int WidthOf(const std::vector<std::string>& picture) {
  size_t width = 0;
  for (const auto& row : picture) width = std::max(width, row.size());
  return static_cast<int>(width);
}

enum class State { kNormal, kPressed, kDisabled };

Canvas Compose(const Art& art, const Face& face, State state) {
  Canvas canvas = Blank(kBorder);  // the hidden frame
  auto put = [&](int x, int y, char c) { canvas[y + 1][x + 1] = c; };
  const int right = kButtonWidth - 1, bottom = kButtonHeight - 1;
  for (int y = 0; y < kButtonHeight; ++y)
    for (int x = 0; x < kButtonWidth; ++x) put(x, y, kFace);
  // A black outline with cut corners, as the strip shows between the buttons.
  for (int x = 1; x < right; ++x) put(x, 0, kBorder), put(x, bottom, kBorder);
  for (int y = 1; y < bottom; ++y) put(0, y, kBorder), put(right, y, kBorder);
  for (auto [x, y] : {std::pair{0, 0}, {right, 0}, {0, bottom}, {right, bottom}}) put(x, y, kStrip);
  int shift = 0;
  if (state == State::kPressed) {
    for (int x = 1; x < right; ++x) put(x, 1, kShadow);
    for (int y = 1; y < bottom; ++y) put(1, y, kShadow);
    shift = 1;
  } else {
    for (int x = 1; x < right - 1; ++x) put(x, 1, kHighlight);
    for (int y = 1; y < bottom - 1; ++y) put(1, y, kHighlight);
    for (int x = 1; x < right; ++x) put(x, bottom - 1, kShadow);
    for (int x = 2; x < right; ++x) put(x, bottom - 2, kShadow);
    for (int y = 1; y < bottom; ++y) put(right - 1, y, kShadow);
    for (int y = 2; y < bottom; ++y) put(right - 2, y, kShadow);
  }
  const bool engraved = state == State::kDisabled;
  int width = WidthOf(face.rows);
  int height = static_cast<int>(face.rows.size());
  if (width > kMaxPictureWidth || height > kPictureHeight)
    throw Failure{face.line, "the pictogram is larger than " + std::to_string(kMaxPictureWidth) + " x " +
                                 std::to_string(kPictureHeight)};
  for (const auto& row : face.rows)
    for (char c : row)
      if (!art.palette.count(c) && c != kTransparent) throw Failure{face.line, std::string("no colour '") + c + "'"};
  int x = (kButtonWidth - width) / 2 + shift;
  int y = kPictureTop + (kPictureHeight - height) / 2 + shift;
  Stamp(art, canvas, face.rows, x, y, engraved);
  if (!face.label.empty() && face.label != "-") {
    auto label = LabelPicture(art, face);
    Stamp(art, canvas, label, (kButtonWidth - WidthOf(label)) / 2 + shift, kLabelTop + shift, engraved);
  }
  return canvas;
}

QImage ImageOf(const Art& art, const Canvas& canvas) {
  QImage image(kBitmapWidth, kBitmapHeight, QImage::Format_RGB32);
  for (int y = 0; y < kBitmapHeight; ++y)
    for (int x = 0; x < kBitmapWidth; ++x) image.setPixel(x, y, 0xFF000000u | art.palette.at(canvas[y][x]));
  return image;
}

std::string Identifier(const std::string& name) {
  std::string id = "k";
  bool upper = true;
  for (char c : name) {
    if (c == '_') {
      upper = true;
      continue;
    }
    id += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    upper = false;
  }
  return id;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::cerr << "usage: speed_face_generator <speed_buttons.txt> <out.cpp> [preview-folder]\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << argv[1] << ": cannot read\n";
    return 1;
  }
  try {
    Art art = ReadArt(in);
    struct Output {
      std::string name;
      Canvas canvas;
    };
    std::vector<Output> outputs;
    for (const Face& face : art.faces) {
      outputs.push_back({face.name, Compose(art, face, State::kNormal)});
      outputs.push_back({face.name + "_S", Compose(art, face, State::kPressed)});
      outputs.push_back({face.name + "_D", Compose(art, face, State::kDisabled)});
    }
    std::ostringstream out;
    out << "// Generated by tools/speed_face_generator.cpp from resources/speed_buttons.txt. Do not edit.\n"
        << "#include \"frame/resource_bitmaps.h\"\n\nnamespace tav::resource_data {\nnamespace {\n\n";
    for (const Output& o : outputs) {
      out << "constexpr char " << Identifier(o.name) << "[] =\n";
      for (int y = 0; y < kBitmapHeight; ++y) out << "    \"" << o.canvas[y] << "\"\n";
      out << "    ;\n\n";
    }
    out << "}  // namespace\n\nconst uint32_t kBitmapPalette[128] = {\n";
    for (int c = 0; c < 128; ++c) {
      auto it = art.palette.find(static_cast<char>(c));
      char hex[16];
      std::snprintf(hex, sizeof hex, "0x%06X", it == art.palette.end() ? 0u : it->second);
      out << "    " << hex << ",\n";
    }
    out << "};\n\nconst BitmapRecord kBitmaps[] = {\n";
    for (const Output& o : outputs)
      out << "    {\"" << o.name << "\", " << kBitmapWidth << ", " << kBitmapHeight << ", " << Identifier(o.name)
          << "},\n";
    out << "};\n\nconst size_t kBitmapCount = " << outputs.size() << ";\n\n}  // namespace tav::resource_data\n";
    std::ofstream file(argv[2]);
    file << out.str();
    if (!file) {
      std::cerr << argv[2] << ": cannot write\n";
      return 1;
    }
    if (argc == 4) {
      const int scale = 4, columns = 3;
      int rows = static_cast<int>((outputs.size() + columns - 1) / columns);
      QImage sheet(columns * (kBitmapWidth + 4) * scale, rows * (kBitmapHeight + 4) * scale, QImage::Format_RGB32);
      sheet.fill(QColor(0x80, 0x80, 0x80));
      QPainter painter(&sheet);
      for (size_t i = 0; i < outputs.size(); ++i) {
        QImage image = ImageOf(art, outputs[i].canvas);
        image.save(QString::fromStdString(std::string(argv[3]) + "/" + outputs[i].name + ".png"));
        int cx = static_cast<int>(i % columns) * (kBitmapWidth + 4) * scale;
        int cy = static_cast<int>(i / columns) * (kBitmapHeight + 4) * scale;
        painter.drawImage(QRect(cx, cy, kBitmapWidth * scale, kBitmapHeight * scale), image);
      }
      painter.end();
      sheet.save(QString::fromStdString(std::string(argv[3]) + "/sheet.png"));
    }
  } catch (const Failure& failure) {
    std::cerr << argv[1] << ":" << failure.line << ": " << failure.what << "\n";
    return 1;
  }
  return 0;
}
