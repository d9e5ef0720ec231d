#pragma once

#include <QLabel>
#include <QPoint>

#include <functional>

// What a key pressed on a thumbnail asks of the film strip.
enum class StripKey { SelectEarlier, SelectLater, MoveEarlier, MoveLater, Delete };

// A thumbnail of the film strip: shows its picture over its whole face (the picture
// comes framed as the album will show it), takes the focus and then wears a frame,
// and reports a click, the strip's keys, and where along the strip it was dragged to.
class Thumbnail : public QLabel {
 public:
  explicit Thumbnail(QWidget* parent);

  std::function<void()> Clicked;
  std::function<void(StripKey)> KeyPressed;
  // Released after a drag, at this point of the strip.
  std::function<void(QPoint)> DraggedTo;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QPoint pressedAt_;
  bool pressed_ = false;
  bool dragging_ = false;
};
