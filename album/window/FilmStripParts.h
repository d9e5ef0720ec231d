#pragma once

#include <QColor>
#include <QLabel>
#include <QWidget>

#include <functional>

// A thumbnail of the film strip: shows its picture stretched, reports a click.
class Thumbnail : public QLabel {
 public:
  explicit Thumbnail(QWidget* parent) : QLabel(parent) { setScaledContents(true); }
  std::function<void()> Clicked;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// A rounded rectangle filled with one colour: a perforation of the film.
class Perforation : public QWidget {
 public:
  Perforation(QWidget* parent, QColor fill, QColor outline);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor fill_;
  QColor outline_;
};

// The outline around the selected thumbnail; clicks go through to the thumbnail.
class SelectionBorder : public QWidget {
 public:
  SelectionBorder(QWidget* parent, QColor colour, int lineWidth);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor colour_;
  int lineWidth_;
};
