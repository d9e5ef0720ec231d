#pragma once

#include <QUndoCommand>

#include <functional>
#include <vector>

#include "album/window/AlbumProject.h"

// Where the film strip stands: the selected picture and the first one shown, from 1.
struct StripView {
  int Selected = 1;
  int FirstShown = 1;
};

// One edit of the project's pictures: at index `at`, the pictures `removed` make way
// for `inserted`; the strip stands at `before` and `after` it. Every change of the
// pictures is one of these, so undoing any of them finds the pictures it left.
// Consecutive title edits of one picture (typing) merge into one.
class ProjectEdit : public QUndoCommand {
 public:
  enum class Kind { Other, Title };
  // Shows the pictures after a change, the strip standing at the view given.
  using Show = std::function<void(StripView)>;

  ProjectEdit(std::vector<ProjectPicture>& pictures, Show show, const QString& text, size_t at,
              std::vector<ProjectPicture> removed, std::vector<ProjectPicture> inserted, StripView before,
              StripView after, Kind kind = Kind::Other);

  void undo() override;
  void redo() override;
  int id() const override { return kind_ == Kind::Title ? 1 : -1; }
  bool mergeWith(const QUndoCommand* other) override;

 private:
  void Replace(const std::vector<ProjectPicture>& out, const std::vector<ProjectPicture>& in);

  std::vector<ProjectPicture>& pictures_;
  Show show_;
  size_t at_;
  std::vector<ProjectPicture> removed_;
  std::vector<ProjectPicture> inserted_;
  StripView before_;
  StripView after_;
  Kind kind_;
};
