#pragma once

#include <QList>
#include <QPoint>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "album/PictureFiles.h"

// The film strip's ground: takes pictures and folders dropped from a file manager, and
// turns the mouse wheel into scroll steps. Its children (thumbnails, perforations) let
// both through to it.
class StripDropArea : public QWidget {
 public:
  explicit StripDropArea(QWidget* parent);

  // The pictures dropped at `at` (a point of the strip) in order, and what was left out.
  std::function<void(QPoint at, const std::vector<std::string>& pictures, const std::vector<SkippedEntry>& skipped)> Dropped;
  // Whole wheel steps: positive towards the album's start.
  std::function<void(int steps)> Scrolled;

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  int wheelRemainder_ = 0;
};

// The pictures that dropping `urls` gives, in order: JPEG files as they are, folders by
// the folder scan. Returns what was left out, each with its reason.
std::vector<SkippedEntry> DroppedPictures(const QList<QUrl>& urls, std::vector<std::string>& pictures);
