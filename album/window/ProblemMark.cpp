/*
 * Draws a red disc with a white "!" on a copy of the thumbnail, or on a white pixmap of `size`
 * when the thumbnail is null.
 */
#include "album/window/ProblemMark.h"

#include <QPainter>

QPixmap WithProblemMark(const QPixmap& thumbnail, QSize size) {
  QPixmap marked = thumbnail.isNull() ? QPixmap(size) : thumbnail;
  if (thumbnail.isNull()) marked.fill(Qt::white);
  QPainter painter(&marked);
  painter.setRenderHint(QPainter::Antialiasing);
  // The disc's side is a quarter of the width but at least 12: a width of 100 gives 25, placed 2
  // pixels in from the top and right.
  const int side = std::max(12, marked.width() / 4);
  const QRect disc(marked.width() - side - 2, 2, side, side);
  painter.setPen(QPen(Qt::white, 2));
  painter.setBrush(QColor(210, 0, 0));
  painter.drawEllipse(disc);
  QFont font = painter.font();
  font.setBold(true);
  font.setPixelSize(side * 3 / 4);
  painter.setFont(font);
  painter.drawText(disc, Qt::AlignCenter, "!");
  return marked;
}
