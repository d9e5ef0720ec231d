/*
 * An undo command that swaps one slice of the shared picture list. Redo takes removed_ out at at_
 * and puts inserted_ in its place, undo does the reverse, and each then calls show_ with the strip
 * view to restore.
 */
#include "album/window/ProjectCommands.h"

#include <utility>

ProjectEdit::ProjectEdit(std::vector<ProjectPicture>& pictures, Show show, const QString& text, size_t at,
                         std::vector<ProjectPicture> removed, std::vector<ProjectPicture> inserted, StripView before,
                         StripView after, Kind kind)
    : QUndoCommand(text),
      pictures_(pictures),
      show_(std::move(show)),
      at_(at),
      removed_(std::move(removed)),
      inserted_(std::move(inserted)),
      before_(before),
      after_(after),
      kind_(kind) {}

void ProjectEdit::undo() {
  Replace(inserted_, removed_);
  show_(before_);
}

void ProjectEdit::redo() {
  Replace(removed_, inserted_);
  show_(after_);
}

bool ProjectEdit::mergeWith(const QUndoCommand* other) {
  // Only commands with the same id reach here, so `other` is also a title edit; it merges only at
  // the same index when it replaced what this one inserted, and this command keeps its own
  // removed_ and before_.
  const auto* edit = static_cast<const ProjectEdit*>(other);
  if (edit->at_ != at_ || edit->removed_.size() != inserted_.size()) return false;
  inserted_ = edit->inserted_;
  after_ = edit->after_;
  return true;
}

// `out` must be exactly what now sits at at_, because only its size decides how many pictures are
// erased.
void ProjectEdit::Replace(const std::vector<ProjectPicture>& out, const std::vector<ProjectPicture>& in) {
  const auto first = pictures_.begin() + static_cast<std::ptrdiff_t>(at_);
  pictures_.erase(first, first + static_cast<std::ptrdiff_t>(out.size()));
  pictures_.insert(pictures_.begin() + static_cast<std::ptrdiff_t>(at_), in.begin(), in.end());
}
