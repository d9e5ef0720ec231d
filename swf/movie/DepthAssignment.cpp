#include "swf/movie/DepthAssignment.h"

#include <algorithm>
#include <list>

#include "swf/core/Trace.h"
#include "swf/movie/PlacementTags.h"

namespace swf {
namespace {

bool ByKey(const PlacementRecord& a, const PlacementRecord& b) { return a.DepthKey < b.DepthKey; }

// Inserts each record of `records` in front of the first working record, at or
// after the last insertion point, whose key is strictly larger.
void MergeInto(std::list<PlacementRecord>& working, const std::vector<PlacementRecord>& records) {
  auto w = working.begin();
  for (const PlacementRecord& record : records) {
    while (w != working.end() && w->DepthKey <= record.DepthKey) ++w;
    working.insert(w, record);
  }
}

}  // namespace

void AssignDepths(const PlacementIndex& index) {
  // While every list is sorted by key, the merges are plain stable merges, so the
  // working list is the stable sort of the lists' concatenation; only the first
  // unsorted list needs the record-by-record merge from then on.
  std::vector<PlacementRecord> concatenated;
  std::list<PlacementRecord> working;
  bool merging = false;
  for (const auto& [characterId, records] : index) {
    if (!merging && std::is_sorted(records.begin(), records.end(), ByKey)) {
      concatenated.insert(concatenated.end(), records.begin(), records.end());
    } else {
      if (!merging) {
        std::stable_sort(concatenated.begin(), concatenated.end(), ByKey);
        working.assign(concatenated.begin(), concatenated.end());
        concatenated.clear();
        merging = true;
      }
      MergeInto(working, records);
    }
  }
  if (merging) concatenated.assign(working.begin(), working.end());

  Trace("Depth sorting: %d shapes\n", static_cast<int>(concatenated.size()));
  std::stable_sort(concatenated.begin(), concatenated.end(), ByKey);
  uint32_t depth = 0;
  for (const PlacementRecord& record : concatenated) {
    record.Placement->SetDepth(static_cast<uint16_t>(depth));
    if (record.Removal) record.Removal->SetDepth(static_cast<uint16_t>(depth));
    ++depth;
  }
  Trace("Depth sorting: complete\n");
}

}  // namespace swf
