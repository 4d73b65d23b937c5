#pragma once
// What project files need of the turtle graphics: the drawing area's size and
// background, its paper as a picture, the BMP file images that pictures are stored as,
// the icon file, and the turtles that a project brings. The turtle graphics installs its
// service; until then there is no paper (a project's screen cannot be written or read),
// the size and background are those of an area of 0 x 0 that cannot be changed, no BMP
// is read or written, there are no turtles to write, and turtles read from a project are
// not added.
//
// Pictures are the raster engine's bitmaps; a BMP is read or written at the file's
// position, as the image files do.

#include <cstdint>
#include <memory>

#include "core/heap/value.h"
#include "platform/binary_file.h"
#include "platform/byte_string.h"
#include "platform/raster/raster_bitmap.h"

namespace tav {

struct ProjectAreaSize {
  int width = 0, height = 0;
  bool centre = true, scrollBars = false;
};

struct ProjectGraphicsService {
  ProjectAreaSize (*areaSize)();
  // 0 when no area of that size can be made, 1 when it changed, 2 when it was that size.
  int (*resizeArea)(const ProjectAreaSize& size);
  // 0x010000nn for basic colour nn, else an RGB value 0x00bbggrr.
  uint32_t (*background)();
  void (*setBackground)(uint32_t value);

  // The paper of the whole drawing area; null when there is none.
  const Bitmap* (*paper)();
  // The picture becomes the paper (the area takes its size); false when it cannot.
  bool (*takePaper)(std::unique_ptr<Bitmap> picture);

  // One BMP file image at the file's position at min(bits, the bitmap's depth); the bytes
  // written, 0 on failure. The reader answers null on any fault.
  uint64_t (*writeBmp)(BinaryFile& file, const Bitmap& bitmap, int bits);
  std::unique_ptr<Bitmap> (*readBmp)(BinaryFile& file);
  // A transparency mask of a picture read from outside (white pixels transparent).
  std::unique_ptr<Bitmap> (*makeMask)(std::unique_ptr<Bitmap> picture);
  // A 32 x 32 icon file of the picture at the file's position; false on failure.
  bool (*writeIconFile)(BinaryFile& file, const Bitmap& colour, const Bitmap* mask);

  // Appends a prepared turtle record (a turtle of its name is replaced). Allocates.
  void (*addTurtle)(Value turtle);
  // The turtle of the name (compared as turtle names are), or null.
  Value (*findTurtle)(const ByteString& name);
  // A new picture of the box turtle showing the variable of the record; null when boxes
  // cannot be drawn. Allocates.
  Value (*renderBoxImage)(Value turtle, Value record);
  // Brings the turtle's tinted pictures in line with its shape. Allocates.
  void (*rebuildTintCache)(Value turtle);
  // Every turtle placed anew (the area or the turtle list changed). Allocates.
  void (*relayoutTurtles)();
  // The first turtle of the turtle list, and the shape of the template every new turtle
  // copies; null without turtles.
  Value (*firstTurtle)();
  Value (*defaultShape)();
  // A new turtle record, a copy of the template, in no list yet; null without turtles.
  // Allocates.
  Value (*newTurtle)();
};

// Null puts the stand-in back.
void InstallProjectGraphicsService(const ProjectGraphicsService* service);
const ProjectGraphicsService& ProjectGraphics();

}  // namespace tav
