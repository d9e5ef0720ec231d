#pragma once

#include "swf/movie/Movie.h"

namespace swf {

// Gives every placement of the index its final depth, 0, 1, 2 … in depth key order,
// and the same depth to the removal linked to it. The index stays as it is, so that
// a movie whose file cannot be written keeps its placements.
//
// The order is that of merging each character's list, in ascending character id,
// into one working list (a record goes in front of the first working record with a
// strictly larger key), then a stable sort by key. Where an object changed its
// depth key between placements, the merge decides the order of equal keys.
void AssignDepths(const PlacementIndex& index);

}  // namespace swf
