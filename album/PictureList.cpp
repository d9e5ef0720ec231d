/*
 * Stores the project's pictures in the order they were added, with each record's Order giving its
 * place in the album. Insert and Delete shift the other records' Orders by one to make or close a
 * gap. The list starts as, and is reset to, a single empty placeholder record.
 */
#include "album/PictureList.h"

#include <algorithm>
#include <utility>

PictureList::PictureList() { Reset(); }

int PictureList::Count() const { return static_cast<int>(records_.size()); }

// The index is 1-based, so 0 or anything past Count makes at throw std::out_of_range.
PictureRecord& PictureList::Record(int index) { return records_.at(static_cast<size_t>(index - 1)); }

const PictureRecord& PictureList::Record(int index) const { return records_.at(static_cast<size_t>(index - 1)); }

PictureRecord* PictureList::FindByOrder(int order) {
  const auto found = std::find_if(records_.begin(), records_.end(), [&](const PictureRecord& r) { return r.Order == order; });
  return found == records_.end() ? nullptr : &*found;
}

const PictureRecord* PictureList::FindByOrder(int order) const {
  // Shares the search with the non-const overload; nothing is modified.
  return const_cast<PictureList*>(this)->FindByOrder(order);
}

bool PictureList::IsOnlyPlaceholder() const { return records_.size() == 1 && records_[0].Path.empty(); }

void PictureList::Insert(int position, std::string path) {
  for (PictureRecord& record : records_)
    if (record.Order >= position) ++record.Order;
  // The new record goes at the vector's end, whatever its Order: inserting at 2 into Orders 1, 2,
  // 3 makes them 1, 3, 4, and the new record takes 2.
  records_.push_back({static_cast<int16_t>(position), std::move(path), "", ""});
}

bool PictureList::Delete(int order) {
  const auto found = std::find_if(records_.begin(), records_.end(), [&](const PictureRecord& r) { return r.Order == order; });
  if (found == records_.end()) return false;
  // The last record is emptied rather than removed, so the list keeps its placeholder.
  if (records_.size() == 1) {
    found->Path.clear();
    return true;
  }
  records_.erase(found);
  for (PictureRecord& record : records_)
    if (record.Order > order) --record.Order;
  return true;
}

void PictureList::SwapOrders(int orderA, int orderB) {
  PictureRecord* a = FindByOrder(orderA);
  PictureRecord* b = FindByOrder(orderB);
  if (a && b) std::swap(a->Order, b->Order);
}

void PictureList::Reset() { records_.assign(1, PictureRecord{}); }
