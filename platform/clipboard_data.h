#pragma once
// The clipboard as the program's own formats use it: blocks of bytes under a MIME type
// (the image file format as "application/x-tavrino-lgw", projects as
// "application/x-tavrino-project") and pictures. It stands for the system clipboard
// through QClipboard, so it needs the application object; without one nothing can be
// read or written. The bytes read are the block as the clipboard holds it, which may be
// longer than what it carries: readers of a format go by the format's own counts.

#include <QImage>
#include <cstdint>
#include <optional>
#include <vector>

namespace tav {

inline constexpr char kLgwMimeType[] = "application/x-tavrino-lgw";
inline constexpr char kProjectMimeType[] = "application/x-tavrino-project";

// The block of that type; nothing when the clipboard holds none or cannot be reached.
std::optional<std::vector<uint8_t>> ClipboardBlock(const char* mimeType);
// Puts the block on the clipboard; with `emptyFirst` it holds nothing else afterwards,
// otherwise what it held in other types stays. False when the clipboard cannot be reached.
bool SetClipboardBlock(const char* mimeType, const std::vector<uint8_t>& bytes, bool emptyFirst);

// The clipboard's picture; a null image when it holds none.
QImage ClipboardPicture();
// Empties the clipboard and puts the picture on it. False when it cannot be reached.
bool SetClipboardPicture(const QImage& picture);

}  // namespace tav
