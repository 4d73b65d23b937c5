#pragma once
// The pixels of large colour bitmaps in a mapping of their own, aligned to the huge page
// and advised for huge pages. The first write into a 4 kB page of new memory is a page
// fault, and a bitmap is written whole as it is made (the paper and the window surface at
// start: some 1,000 faults, a millisecond and more of the kernel's time); where the kernel
// gives huge pages to advised memory ("madvise" or "always"), each whole huge page of the
// mapping is made in one fault instead of 512. Where it gives none, the mapping fills
// with small pages, as memory from the allocator does.
//
// The mapping is as long as the allocator's mapping of the image would be (its bytes and
// a small header, rounded up to whole pages), so that a bitmap holds the same address
// space as before and the program meets an address-space limit where it did; only an
// image a little smaller than a huge page (by a sixteenth at most) is rounded up to one,
// so that it has its huge page too. Larger images end in small pages past their last
// whole huge page. The room taken to find the alignment is given back at once; where it
// cannot be had, the caller makes the image as any other. The image owns the mapping:
// the last copy of it unmaps it.

#include <QImage>

namespace tav {

// An RGB32 image of the size with its pixels unset, or a null image when the image is
// smaller than a huge page or the mapping cannot be had (then the caller makes it as
// any other).
QImage HugePageColourImage(int width, int height);

}  // namespace tav
