#pragma once
// HandleTable: graphic objects that heap cells and byte-exact records hold as 16-bit
// handles (bitmaps of image phases, regions, brushes). A handle is never 0 and is not
// reused while its object lives. Deleting a handle destroys its object.

#include <cstdint>
#include <memory>
#include <vector>

namespace tav {

class HandleObject {
 public:
  virtual ~HandleObject() = default;
};

// Until the raster engine exists, phases carry this stand-in: a size and nothing else.
class StandInBitmap : public HandleObject {
 public:
  StandInBitmap(int width, int height) : width_(width), height_(height) {}
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_, height_;
};

class HandleTable {
 public:
  // The one table of the program.
  static HandleTable& Instance();

  // 0 when the table is full (65535 live objects).
  uint16_t Add(std::unique_ptr<HandleObject> object);
  // Deleting 0 or an unknown handle does nothing and answers false.
  bool Delete(uint16_t handle);
  HandleObject* Get(uint16_t handle) const;
  template <class T> T* GetAs(uint16_t handle) const { return dynamic_cast<T*>(Get(handle)); }
  size_t LiveCount() const { return live_; }

 private:
  std::vector<std::unique_ptr<HandleObject>> slots_{1};  // slot 0 stays empty
  std::vector<uint16_t> free_;
  size_t live_ = 0;
};

}  // namespace tav
