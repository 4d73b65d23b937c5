// lesson_file_generator OUTPUT_FOLDER FILE...: writes the lessons that come with the
// program into its problem folder.
//   - NAME.txt (UTF-8, LF) becomes NAME.txt in the program's code page with CR LF line
//     ends; a character the code page lacks fails the build.
//   - NAME.art describes pictures drawn from small pixel sprites; each "picture" becomes
//     a BMP file and each "image" an image file (.lgw) of phases.
//
// The .art format, one statement a line ("#" starts a comment):
//   colour C RRGGBB          a sprite's palette character ("." is always transparent)
//   sprite NAME ... end      rows of palette characters, all of one width
//   picture FILE W H RRGGBB  a picture of W x H on a background colour, drawn by:
//     rect L T R B RRGGBB PEN    an outline, PEN pixels thick, inside L..R, T..B
//     line X1 Y1 X2 Y2 RRGGBB PEN
//     dot X Y RRGGBB R           a filled disc
//     sprite NAME X Y TURNS      the sprite centred on X, Y, turned TURNS x 90 degrees right
//   end
//   image FILE ... end       an image file; each "phase NAME TURNS" line one phase, its
//                            hot spot at the centre, its "." pixels transparent

#include <QColor>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/pictures/bmp_file.h"
#include "graphics/pictures/lgw_format.h"
#include "platform/binary_file.h"
#include "platform/text_codec.h"

namespace {

using tav::Bitmap;

struct Sprite {
  std::vector<std::string> rows;
  int width() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
  int height() const { return static_cast<int>(rows.size()); }
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "lesson_file_generator: %s: %s\n", where.c_str(), what.c_str());
  std::exit(1);
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

QRgb ColourOf(const std::string& hex, const std::string& where) {
  if (hex.size() != 6) Fail(where, "a colour is RRGGBB: " + hex);
  return 0xFF000000u | static_cast<QRgb>(std::stoul(hex, nullptr, 16));
}

void WriteText(const std::string& source, const std::string& folder) {
  std::ifstream in(source, std::ios::binary);
  if (!in) Fail(source, "cannot be read");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string crlf;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  bool lossless = true;
  tav::ByteString coded = tav::FromUtf8(crlf, '?', &lossless);
  if (!lossless) Fail(source, "holds a character that the program's code page lacks");
  std::ofstream out(folder + "/" + BaseName(source), std::ios::binary);
  out.write(reinterpret_cast<const char*>(coded.data()), static_cast<std::streamsize>(coded.size()));
  if (!out) Fail(folder, "cannot be written");
}

// The sprite turned `turns` quarter turns to the right, in colours and a mask.
struct Drawn {
  QImage colour;  // RGB32, black under the mask
  QImage mask;    // white where transparent
};
Drawn DrawSprite(const Sprite& sprite, int turns, const std::map<char, QRgb>& palette, const std::string& where) {
  const int w = sprite.width(), h = sprite.height();
  const bool across = turns % 2 != 0;
  Drawn d{QImage(across ? h : w, across ? w : h, QImage::Format_RGB32),
          QImage(across ? h : w, across ? w : h, QImage::Format_RGB32)};
  d.colour.fill(Qt::black);
  d.mask.fill(Qt::white);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      char c = sprite.rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
      if (c == '.') continue;
      auto it = palette.find(c);
      if (it == palette.end()) Fail(where, std::string("no colour for ") + c);
      int tx = x, ty = y;
      for (int t = 0; t < turns % 4; ++t) {
        // A quarter turn to the right: (x, y) in a w x h picture goes to (h - 1 - y, x).
        const int size = (t % 2 == 0) ? h : w;
        const int nx = size - 1 - ty, ny = tx;
        tx = nx;
        ty = ny;
      }
      d.colour.setPixel(tx, ty, it->second);
      d.mask.setPixel(tx, ty, 0xFF000000);
    }
  }
  return d;
}

std::unique_ptr<Bitmap> ToBitmap(const QImage& image, tav::BitmapKind kind) { return Bitmap::FromImage(image, kind); }

tav::BmpWriteOptions WriteOptions() {
  tav::BmpWriteOptions options;
  static const tav::BasicColourTable kBasic = {0x000000, 0xBF0000, 0x00BF00, 0xBFBF00, 0x0000BF, 0xBF00BF,
                                                0x00BFBF, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                                0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  options.basicColours = kBasic;
  options.defaultColours = kBasic;
  return options;
}

class ArtReader {
 public:
  ArtReader(std::string source, std::string folder) : source_(std::move(source)), folder_(std::move(folder)) {}

  void Run() {
    std::ifstream in(source_);
    if (!in) Fail(source_, "cannot be read");
    std::string line;
    while (Next(in, &line)) {
      std::istringstream words(line);
      std::string kind;
      words >> kind;
      if (kind == "colour") {
        std::string c, hex;
        words >> c >> hex;
        if (c.size() != 1 || c == ".") Fail(Where(), "a palette character is one character other than .");
        palette_[c[0]] = ColourOf(hex, Where());
      } else if (kind == "sprite") {
        std::string name;
        words >> name;
        ReadSprite(in, name);
      } else if (kind == "picture") {
        ReadPicture(in, words);
      } else if (kind == "image") {
        std::string file;
        words >> file;
        ReadImage(in, file);
      } else {
        Fail(Where(), "unknown statement " + kind);
      }
    }
  }

 private:
  std::string Where() const { return source_ + ":" + std::to_string(lineNumber_); }

  bool Next(std::istream& in, std::string* line) {
    while (std::getline(in, *line)) {
      ++lineNumber_;
      size_t start = line->find_first_not_of(' ');
      if (start == std::string::npos || (*line)[start] == '#') continue;
      *line = line->substr(start);
      return true;
    }
    return false;
  }

  void ReadSprite(std::istream& in, const std::string& name) {
    Sprite sprite;
    std::string row;
    while (Next(in, &row) && row != "end") {
      if (!sprite.rows.empty() && row.size() != sprite.rows[0].size()) Fail(Where(), "rows of one width");
      sprite.rows.push_back(row);
    }
    if (sprite.rows.empty()) Fail(Where(), "an empty sprite");
    sprites_[name] = sprite;
  }

  const Sprite& SpriteNamed(const std::string& name) {
    auto it = sprites_.find(name);
    if (it == sprites_.end()) Fail(Where(), "no sprite " + name);
    return it->second;
  }

  void ReadPicture(std::istream& in, std::istringstream& header) {
    std::string file, background;
    int w = 0, h = 0;
    header >> file >> w >> h >> background;
    if (w <= 0 || h <= 0 || w > 1000 || h > 1000) Fail(Where(), "a picture's size");
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(ColourOf(background, Where()));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    std::string line;
    while (Next(in, &line) && line != "end") {
      std::istringstream words(line);
      std::string kind, hex;
      words >> kind;
      if (kind == "rect") {
        int l, t, r, b, pen;
        words >> l >> t >> r >> b >> hex >> pen;
        const QColor colour(ColourOf(hex, Where()));
        painter.fillRect(QRect(l, t, r - l + 1, pen), colour);
        painter.fillRect(QRect(l, b - pen + 1, r - l + 1, pen), colour);
        painter.fillRect(QRect(l, t, pen, b - t + 1), colour);
        painter.fillRect(QRect(r - pen + 1, t, pen, b - t + 1), colour);
      } else if (kind == "line") {
        int x1, y1, x2, y2, pen;
        words >> x1 >> y1 >> x2 >> y2 >> hex >> pen;
        QPen p{QColor(ColourOf(hex, Where()))};
        p.setWidth(pen);
        painter.setPen(p);
        painter.drawLine(x1, y1, x2, y2);
      } else if (kind == "dot") {
        int x, y, r;
        words >> x >> y >> hex >> r;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(ColourOf(hex, Where())));
        painter.drawEllipse(QPoint(x, y), r, r);
      } else if (kind == "sprite") {
        std::string name;
        int x, y, turns;
        words >> name >> x >> y >> turns;
        Drawn d = DrawSprite(SpriteNamed(name), turns, palette_, Where());
        const int left = x - d.colour.width() / 2, top = y - d.colour.height() / 2;
        for (int sy = 0; sy < d.colour.height(); ++sy)
          for (int sx = 0; sx < d.colour.width(); ++sx)
            if (d.mask.pixel(sx, sy) != 0xFFFFFFFF) picture.setPixel(left + sx, top + sy, d.colour.pixel(sx, sy));
      } else {
        Fail(Where(), "unknown drawing " + kind);
      }
    }
    painter.end();
    std::unique_ptr<Bitmap> bitmap = ToBitmap(picture, tav::BitmapKind::Colour);
    tav::BinaryFile out;
    if (!bitmap || !out.Create(folder_ + "/" + file) ||
        tav::WriteBmpFile(out, *bitmap, tav::BmpForm::kFileImage, 24, WriteOptions()) == 0 || !out.Close()) {
      Fail(Where(), "cannot write " + file);
    }
  }

  void ReadImage(std::istream& in, const std::string& file) {
    tav::BinaryFile out;
    tav::LgwWriter writer;
    if (!out.Create(folder_ + "/" + file) || !writer.Begin(out)) Fail(Where(), "cannot write " + file);
    std::string line;
    while (Next(in, &line) && line != "end") {
      std::istringstream words(line);
      std::string kind, name;
      int turns = 0;
      words >> kind >> name >> turns;
      if (kind != "phase") Fail(Where(), "an image holds phases");
      Drawn d = DrawSprite(SpriteNamed(name), turns, palette_, Where());
      std::unique_ptr<Bitmap> colour = ToBitmap(d.colour, tav::BitmapKind::Colour);
      std::unique_ptr<Bitmap> mask = ToBitmap(d.mask, tav::BitmapKind::Mono);
      const int w = d.colour.width(), h = d.colour.height();
      if (!colour || !mask || !writer.AppendPhase(w / 2, h / 2, w, h, colour.get(), mask.get(), 24, WriteOptions()) ||
          !writer.Commit()) {
        Fail(Where(), "cannot write a phase of " + file);
      }
    }
    if (!out.Close()) Fail(Where(), "cannot write " + file);
  }

  std::string source_, folder_;
  int lineNumber_ = 0;
  std::map<char, QRgb> palette_;
  std::map<std::string, Sprite> sprites_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: lesson_file_generator OUTPUT_FOLDER FILE...\n");
    return 2;
  }
  const std::string folder = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string source = argv[i];
    if (EndsWith(source, ".txt")) {
      WriteText(source, folder);
    } else if (EndsWith(source, ".art")) {
      ArtReader(source, folder).Run();
    } else {
      Fail(source, "is neither a lesson (.txt) nor pictures (.art)");
    }
  }
  return 0;
}
