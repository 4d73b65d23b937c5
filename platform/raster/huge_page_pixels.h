#pragma once
// The pixels of large colour bitmaps in a mapping of their own, aligned to the huge page
// and advised for huge pages. The first write into a 4 kB page of new memory is a page
// fault, and a bitmap is written whole as it is made (the paper and the window surface at
// start: some 1,000 faults, a millisecond and more of the kernel's time); where the kernel
// gives huge pages to advised memory ("madvise" or "always"), each whole huge page of the
// mapping is made in one fault instead of 512. Where it gives none, the mapping fills
// with small pages, as memory from the allocator does.
//
// The mapping is the image's bytes rounded up to whole pages, and up to whole huge pages
// when that adds at most a sixteenth: an image a little smaller than a huge page then
// still has one. The room taken to find the alignment is given back at once, so the
// address space a bitmap holds is what the allocator's mapping of it held, or that
// sixteenth more. The image owns the mapping: the last copy of it unmaps it.

#include <QImage>

namespace tav {

// An RGB32 image of the size with its pixels unset, or a null image when the image is
// smaller than a huge page or the mapping cannot be had (then the caller makes it as
// any other).
QImage HugePageColourImage(int width, int height);

}  // namespace tav
