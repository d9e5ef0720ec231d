#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One picture of the album project: its place in the album (Order, from 1), its file,
// its title and the index of its arrow style in the style list, as text.
struct PictureRecord {
  int16_t Order = 1;
  std::string Path;
  std::string Title;
  std::string ButtonStyle;
};

// The album project's pictures, records 1..N in the order they were made; the album's
// order is each record's Order. An empty project holds one placeholder record.
class PictureList {
 public:
  PictureList();

  int Count() const;
  // 1-based.
  PictureRecord& Record(int index);
  const PictureRecord& Record(int index) const;

  // The first record whose Order is `order`, or nullptr.
  PictureRecord* FindByOrder(int order);
  const PictureRecord* FindByOrder(int order) const;

  bool IsOnlyPlaceholder() const;

  // Makes room at `position` (every Order from there up moves one on) and appends
  // the new record there.
  void Insert(int position, std::string path);
  // Removes the record of `order` and closes the gap; the only record is emptied
  // instead. False when no record has that order.
  bool Delete(int order);
  void SwapOrders(int orderA, int orderB);
  void Reset();

 private:
  std::vector<PictureRecord> records_;
};
