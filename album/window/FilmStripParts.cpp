/*
 * Two small painted widgets for the film strip: Perforation fills its rectangle as a rounded
 * shape, and SelectionBorder outlines its rectangle while letting mouse events pass through to
 * what lies beneath.
 */
#include "album/window/FilmStripParts.h"

#include <QPainter>

#include <algorithm>

Perforation::Perforation(QWidget* parent, QColor fill, QColor outline) : QWidget(parent), fill_(fill), outline_(outline) {}

void Perforation::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(outline_);
  painter.setBrush(fill_);
  // The half-pixel inset keeps the 1-pixel outline inside the widget; the corner radius is a
  // quarter of the shorter side, so a 16-by-10 widget gets 2.25.
  const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const qreal radius = std::min(shape.width(), shape.height()) / 4;
  painter.drawRoundedRect(shape, radius, radius);
}

SelectionBorder::SelectionBorder(QWidget* parent, QColor colour, int lineWidth)
    : QWidget(parent), colour_(colour), lineWidth_(lineWidth) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SelectionBorder::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The pen's centre line is inset by half its width so that the whole line falls inside the
  // widget: a width of 3 insets by 1.5.
  const qreal half = lineWidth_ / 2.0;
  painter.setPen(QPen(colour_, lineWidth_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
}
