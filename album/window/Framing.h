#pragma once

#include <QImage>
#include <QSize>

// How the window shows a picture in a frame of another shape, as the album will show it:
// stretched over the whole frame, or in its own proportions, centred on the album's
// white background.
enum class Framing { Stretch, KeepProportions };

// `picture` framed at `size` (device-independent pixels) for a screen of `devicePixelRatio`.
QImage FramePicture(const QImage& picture, QSize size, qreal devicePixelRatio, Framing framing);

// `size` in the screen's pixels.
QSize DevicePixels(QSize size, qreal devicePixelRatio);
