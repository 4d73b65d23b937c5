#pragma once
// The picture of a frame control that shows a preview or a sample: black, with a caller
// painting what stands inside the one-pixel frame (it fills that area itself). A control
// too small to hold anything inside its frame gets no picture (a null image).

#include <QImage>
#include <QRect>
#include <QSize>
#include <functional>

class QPainter;

namespace tav::platform {

using FramedDraw = std::function<void(QPainter& painter, const QRect& inside)>;

QImage FramedPicture(QSize size, const FramedDraw& draw);

}  // namespace tav::platform
