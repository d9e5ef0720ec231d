/*
 * Turns mouse and key events on a scaled label into callbacks. The three mouse handlers share
 * pressed_, dragging_ and pressedAt_: a left press starts a gesture, a move beyond the platform's
 * drag distance makes it a drag, and the release reports either a drag with its point in the strip
 * or a click. Keys are mapped by StripKeyOf, and focus changes repaint so that paintEvent draws or
 * drops the dashed focus frame.
 */
#include "album/window/Thumbnail.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <optional>

namespace {

// The keypad flag is dropped so that keypad arrows act like the others; Shift, Alt or any
// combination give no strip key, and Ctrl+Delete gives none either.
std::optional<StripKey> StripKeyOf(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  if (modifiers != Qt::NoModifier && modifiers != Qt::ControlModifier) return std::nullopt;
  const bool control = modifiers == Qt::ControlModifier;
  switch (event.key()) {
    case Qt::Key_Left:
      return control ? StripKey::MoveEarlier : StripKey::SelectEarlier;
    case Qt::Key_Right:
      return control ? StripKey::MoveLater : StripKey::SelectLater;
    case Qt::Key_Delete:
      if (!control) return StripKey::Delete;
      break;
    default:
      break;
  }
  return std::nullopt;
}

}  // namespace

Thumbnail::Thumbnail(QWidget* parent) : QLabel(parent) {
  setScaledContents(true);
  // Strong focus lets both Tab and a click give the thumbnail the focus.
  setFocusPolicy(Qt::StrongFocus);
}

void Thumbnail::mousePressEvent(QMouseEvent* event) {
  QLabel::mousePressEvent(event);
  // A press of another button clears pressed_, so right or middle drags never become drags.
  pressed_ = event->button() == Qt::LeftButton;
  dragging_ = false;
  pressedAt_ = event->position().toPoint();
}

void Thumbnail::mouseMoveEvent(QMouseEvent* event) {
  QLabel::mouseMoveEvent(event);
  if (!pressed_ || dragging_ || !(event->buttons() & Qt::LeftButton)) return;
  // The Manhattan length of a move of (3, 2) is 5; a move below the platform's start distance
  // leaves the gesture a click.
  if ((event->position().toPoint() - pressedAt_).manhattanLength() < QApplication::startDragDistance()) return;
  dragging_ = true;
  setCursor(Qt::ClosedHandCursor);
}

void Thumbnail::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  const bool dragged = dragging_;
  // Both flags are cleared before any callback runs, so a callback finds the thumbnail at rest.
  pressed_ = dragging_ = false;
  if (dragged) {
    unsetCursor();
    // The release point is mapped into the strip's coordinates, which the drag callback expects.
    if (DraggedTo) DraggedTo(mapToParent(event->position().toPoint()));
  } else if (rect().contains(event->position().toPoint()) && Clicked) {
    Clicked();
  }
}

void Thumbnail::keyPressEvent(QKeyEvent* event) {
  const std::optional<StripKey> key = StripKeyOf(*event);
  // Unmapped keys, or keys with no callback set, go to QLabel, so Tab and other keys still travel
  // on.
  if (!key || !KeyPressed) {
    QLabel::keyPressEvent(event);
    return;
  }
  event->accept();
  KeyPressed(*key);
}

void Thumbnail::focusInEvent(QFocusEvent* event) {
  QLabel::focusInEvent(event);
  // Repaint so that paintEvent adds the focus frame; losing focus repaints it away in the same
  // way.
  update();
}

void Thumbnail::focusOutEvent(QFocusEvent* event) {
  QLabel::focusOutEvent(event);
  update();
}

// The focus frame: black under white dashes, seen on any picture, inside the green
// selection border.
void Thumbnail::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  if (!hasFocus()) return;
  QPainter painter(this);
  // The half pixel puts the one-pixel pen on whole pixels, two pixels in from each edge.
  const QRectF frame = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
  painter.setPen(QPen(Qt::black, 1));
  painter.drawRect(frame);
  // White dashes over the solid black line leave black in their gaps.
  painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
  painter.drawRect(frame);
}
