#pragma once
// The editor's files: images (.lgw) read into and written from the image, BMP pictures,
// icon files and the icons of programs and libraries, and the small helpers the command
// line and the commands use on file names.
//
// File names are in the program's own form (backslashes, perhaps a drive letter), as the
// main program keeps them; they become host paths only where a file is opened. Every
// reader takes untrusted bytes through the picture readers of graphics/pictures, which
// check every field before they allocate; a failed read leaves the image and the palette
// as they were and shows the reader's message.
//
// The shape name (the document's) is the name the turtle shape goes by: the lower-cased
// base name of the file read, unless the file carries a name of its own behind its last
// record (at most 8 bytes). Writing puts the shape name behind the records only when it
// differs from the file's base name.

#include <cstdint>
#include <QImage>
#include <memory>
#include <string_view>
#include <vector>

#include "graphics/pictures/bmp_file.h"
#include "imageeditor/document/image_document.h"
#include "imageeditor/session/paint_session.h"
#include "platform/byte_string.h"

namespace tav::paint {

// The kind of a name by its extension (see the Parts' rules): a name without extension
// gets the wanted kind's; with `replace`, a different extension is replaced by it.
int GetFileKind(ByteString& name, int wanted, bool replace);
bool IsEmptyFile(const ByteString& name);
// An image file whose phase count is 0.
bool HasNoPhases(const ByteString& name);
bool FileExists(const ByteString& name);
void DeleteFileIfPresent(const ByteString& name);

// The lower-cased base name: after the last ":" or "\", up to the first ".", 9 bytes.
ByteString BaseShapeName(const ByteString& fileName);

enum class LgwOpenKind { kEdit = 0, kPhaseList = 1, kPreview = 2, kNameOnly = 3 };

BmpReadOptions PaintBmpReadOptions();
BmpWriteOptions PaintBmpWriteOptions();

// Reads the file into `table`; the name gets ".lgw" when it has no extension. The file's
// shape name goes into `shape` (but for the phase list's reading).
bool OpenLgwFile(ByteString& name, PhaseTable& table, LgwOpenKind kind, int phaseLimit, ShapeNameState& shape);
// The same from the bytes of an image (the clipboard's); without `shape` what follows the
// records is not read as a shape name.
bool ReadLgwBytes(std::vector<uint8_t> bytes, PhaseTable& table, LgwOpenKind kind, int phaseLimit,
                  ShapeNameState* shape);
// The image's bytes as an .lgw file, with the trailer rule for `name` and the shape name
// (no name: no trailer).
bool WriteLgwImage(PhaseTable& table, const ByteString* name, const ByteString& shapeName, std::vector<uint8_t>* bytes);

// The document's file entry points; each shows its message on failure.
// `report` false: a failure shows no message (a linked start closes silently).
bool LoadLgwFile(ImageDocument& doc, ByteString name, bool append, bool report = true);
bool SaveLgwFile(ImageDocument& doc, const ByteString& name);
std::unique_ptr<Bitmap> LoadBitmapF(ImageDocument& doc, const ByteString& name, int limit, bool freshPalette);
bool LoadIconF(ImageDocument& doc, const ByteString& name, int kind, bool appendSetting);
bool SavePhaseBmp(ImageDocument& doc, const ByteString& name);
bool SaveIconFile(ImageDocument& doc, const ByteString& name);
// The current phase in icon form: 32 x 32 stored colour and a mask or none; a smaller
// phase lies on the right slot's colour.
void MakeIconImage(const ImageDocument& doc, std::unique_ptr<Bitmap>* colour, std::unique_ptr<Bitmap>* mask);

// The icon `n` (from 0) of a program, library or icon file as the desktop shows it; the
// editor's own icon when the file has no such icon.
QImage ExtractIconOrDefault(const ByteString& name, int n);
// A new empty temporary file of ours with the prefix ("LGW", "ICO"): its name, or an
// empty name when none can be made.
ByteString MakeTempName(std::string_view prefix);

// Reads a file by its kind into the image (the stand-alone command line's reading):
// true when something was read.
bool LoadFileOfKind(ImageDocument& doc, const ByteString& name, int kind, bool appendSetting);
// Saves the image under the name by its kind.
bool SaveFileOfKind(ImageDocument& doc, const ByteString& name, int kind);

}  // namespace tav::paint
