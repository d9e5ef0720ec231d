/*
 * Paints the window's button images and its icon with QPainter. MakeButtonImage clears a 22-by-22
 * pixmap and passes the painter to Draw, which builds each image from shared pieces: Page is a
 * sheet with a folded corner, Plus is a cross, and Arrow points left or, mirrored, right.
 * MakeWindowIcon draws one design in a 32-unit space and scales it into pixmaps of 16, 32 and 64
 * pixels, all added to one QIcon.
 */
#include "album/window/ButtonImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

// Every button image is laid out in this square, and Arrow mirrors around its width.
constexpr int Side = 22;
const QColor Ink(40, 40, 40);
const QColor Paper(255, 255, 255);
const QColor Accent(0, 140, 60);
const QColor Danger(200, 30, 30);
const QColor Folder(230, 180, 60);

void Page(QPainter& p) {
  p.setPen(QPen(Ink, 1.2));
  p.setBrush(Paper);
  // The edge from (14,2) to (18,6) cuts off the folded corner.
  QPolygonF sheet({{4, 2}, {14, 2}, {18, 6}, {18, 20}, {4, 20}});
  p.drawPolygon(sheet);
}

void Plus(QPainter& p, QPointF centre, QColor colour) {
  // Each arm reaches 4 pixels from the centre, and flat caps keep the cross exactly 8 pixels
  // across.
  p.setPen(QPen(colour, 2.6, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(centre + QPointF(-4, 0), centre + QPointF(4, 0));
  p.drawLine(centre + QPointF(0, -4), centre + QPointF(0, 4));
}

void Arrow(QPainter& p, bool pointsLeft) {
  p.setPen(Qt::NoPen);
  p.setBrush(Accent);
  QPolygonF shape({{3, 11}, {11, 3}, {11, 8}, {19, 8}, {19, 14}, {11, 14}, {11, 19}});
  // Mapping x to Side - x turns the left arrow into a right one: its tip moves from x 3 to x 19.
  if (!pointsLeft)
    for (QPointF& point : shape) point.setX(Side - point.x());
  p.drawPolygon(shape);
}

void Draw(QPainter& p, ButtonImage image) {
  switch (image) {
    case ButtonImage::AddFile:
      Page(p);
      Plus(p, {11, 12}, Accent);
      break;
    case ButtonImage::AddDirectory:
      p.setPen(QPen(Ink, 1.2));
      p.setBrush(Folder);
      p.drawPolygon(QPolygonF({{2, 5}, {8, 5}, {10, 7}, {20, 7}, {20, 19}, {2, 19}}));
      Plus(p, {11, 13}, Accent);
      break;
    case ButtonImage::ChangeFile: {
      Page(p);
      p.setPen(QPen(Accent, 2));
      p.setBrush(Qt::NoBrush);
      // Qt measures arc angles in sixteenths of a degree: this arc starts at 30 degrees and sweeps
      // 270, and the triangle drawn next sits near its open end as an arrowhead.
      p.drawArc(QRectF(6, 7, 10, 10), 30 * 16, 270 * 16);
      p.setPen(Qt::NoPen);
      p.setBrush(Accent);
      p.drawPolygon(QPolygonF({{13, 5}, {18, 8}, {13, 11}}));
      break;
    }
    case ButtonImage::DeleteFile:
      Page(p);
      p.setPen(QPen(Danger, 2.6, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(7, 8), QPointF(15, 16));
      p.drawLine(QPointF(15, 8), QPointF(7, 16));
      break;
    case ButtonImage::MoveEarlier:
      Arrow(p, true);
      break;
    case ButtonImage::MoveLater:
      Arrow(p, false);
      break;
    case ButtonImage::Preview: {
      // A play sign on a screen.
      p.setPen(QPen(Ink, 1.2));
      p.setBrush(Paper);
      p.drawRoundedRect(QRectF(1.5, 3.5, 19, 15), 2, 2);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(40, 160, 60));
      p.drawPolygon(QPolygonF({QPointF(8, 6.5), QPointF(15.5, 11), QPointF(8, 15.5)}));
      break;
    }
    case ButtonImage::Help: {
      p.setPen(QPen(Ink, 1.2));
      p.setBrush(QColor(60, 120, 220));
      p.drawEllipse(QRectF(2, 2, 18, 18));
      QFont font = p.font();
      font.setBold(true);
      font.setPixelSize(14);
      p.setFont(font);
      p.setPen(Paper);
      // The "?" is centred in the same rectangle as the circle, so it sits in the middle of the
      // disc.
      p.drawText(QRectF(2, 2, 18, 18), Qt::AlignCenter, "?");
      break;
    }
    case ButtonImage::Make:
      // A film frame with a play mark: the album.
      p.setPen(Qt::NoPen);
      p.setBrush(Ink);
      p.drawRect(QRectF(2, 4, 18, 14));
      p.setBrush(Paper);
      // Holes at x 4, 8, 12 and 16 along both the top and bottom edges: four pairs.
      for (int x = 4; x < 20; x += 4) {
        p.drawRect(QRectF(x, 5, 2, 2));
        p.drawRect(QRectF(x, 15, 2, 2));
      }
      p.setBrush(Accent);
      p.drawPolygon(QPolygonF({{8, 8}, {15, 11}, {8, 14}}));
      break;
    case ButtonImage::Exit:
      p.setPen(QPen(Danger, 2.4, Qt::SolidLine, Qt::RoundCap));
      p.setBrush(Qt::NoBrush);
      // Starting at 120 degrees and sweeping 300 leaves a 60-degree gap centred at the top, and
      // the vertical line drops into that gap.
      p.drawArc(QRectF(4, 4, 14, 14), 120 * 16, 300 * 16);
      p.drawLine(QPointF(11, 2), QPointF(11, 10));
      break;
  }
}

}  // namespace

QPixmap MakeButtonImage(ButtonImage image) {
  QPixmap pixmap(Side, Side);
  // The transparent fill lets only the drawn shapes show on the button.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  Draw(painter, image);
  return pixmap;
}

// A strip of film holding a photograph: a sky, a sun and a hill.
QIcon MakeWindowIcon() {
  QIcon icon;
  for (const int size : {16, 32, 64}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Scaling by size/32 keeps the design in 32 units: at 16 pixels each unit covers half a pixel.
    p.scale(size / 32.0, size / 32.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 20));
    p.drawRoundedRect(QRectF(1, 3, 30, 26), 3, 3);
    p.setBrush(QColor(192, 192, 192));
    // Holes at x 3, 9, 15, 21 and 27: five along each edge.
    for (int x = 3; x < 30; x += 6) {
      p.drawRect(QRectF(x, 5, 3, 2));
      p.drawRect(QRectF(x, 25, 3, 2));
    }
    p.setBrush(QColor(120, 180, 240));
    p.drawRect(QRectF(4, 9, 24, 14));
    p.setBrush(QColor(250, 210, 60));
    p.drawEllipse(QRectF(20, 11, 5, 5));
    p.setBrush(QColor(60, 150, 70));
    QPainterPath hill;
    hill.moveTo(4, 23);
    hill.quadTo(12, 12, 22, 23);
    hill.closeSubpath();
    p.drawPath(hill);
    // The painter is ended before the pixmap is copied into the icon.
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}
