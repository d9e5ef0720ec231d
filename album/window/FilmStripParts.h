#pragma once

#include <QColor>
#include <QWidget>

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
