#pragma once

#include <cstddef>
#include <functional>

namespace find {

// How many pieces a run of `count` items is cut into so that each has at least `least` of
// them: one for a short run, at most one per core the work may use.
std::size_t PieceCount(std::size_t count, std::size_t least);

// Runs work(piece, begin, end) over [0, count) cut into `pieces` consecutive pieces, each
// beginning at a multiple of `align`, at once on as many threads; the calling thread does the
// first piece. Returns when every piece is done. One piece runs on the calling thread alone.
void SplitWork(
    std::size_t count, std::size_t pieces, std::size_t align,
    const std::function<void(std::size_t piece, std::size_t begin, std::size_t end)>& work);

}  // namespace find
