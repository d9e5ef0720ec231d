#pragma once

#include "swf/movie/Movie.h"

namespace swf {

// Gives every placement of the index its final depth, 0, 1, 2 … in depth key order,
// and the same depth to the removal linked to it. Empties the record lists.
//
// The order is that of merging each character's list, in ascending character id,
// into one working list (a record goes in front of the first working record with a
// strictly larger key), then a stable sort by key. Where an object changed its
// depth key between placements, the merge decides the order of equal keys.
void AssignDepths(PlacementIndex& index);

}  // namespace swf
