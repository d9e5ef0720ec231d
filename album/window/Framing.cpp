/*
 * Scales a picture to a frame in device pixels, either stretched or fitted onto a white field,
 * then tags it with the ratio so that it paints at the logical size.
 */
#include "album/window/Framing.h"

#include <QPainter>

#include <cmath>

QSize DevicePixels(QSize size, qreal devicePixelRatio) {
  // Each side is rounded to the nearest pixel: 101 at a ratio of 1.5 gives 152.
  return {static_cast<int>(std::lround(size.width() * devicePixelRatio)),
          static_cast<int>(std::lround(size.height() * devicePixelRatio))};
}

QImage FramePicture(const QImage& picture, QSize size, qreal devicePixelRatio, Framing framing) {
  const QSize device = DevicePixels(size, devicePixelRatio);
  QImage framed;
  if (framing == Framing::Stretch) {
    framed = picture.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  } else {
    framed = QImage(device, QImage::Format_RGB32);
    framed.fill(Qt::white);
    const QImage fitted = picture.scaled(device, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&framed);
    // This centres the fitted picture: a 100-by-100 picture in a 200-by-100 frame lands at x 50, y
    // 0.
    painter.drawImage((device.width() - fitted.width()) / 2, (device.height() - fitted.height()) / 2, fitted);
  }
  framed.setDevicePixelRatio(devicePixelRatio);
  return framed;
}
