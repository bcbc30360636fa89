// The index's growable arrays: their values survive every way they grow and shrink, from
// a few bytes on the heap to a mapping of their own and back, and through copies and moves.
#include <gtest/gtest.h>

#include <QtGlobal>
#include <cstdint>

#include "find/FlatArray.h"

namespace {

// Value i of a test array.
quint32 At(std::size_t i) { return quint32(i * 2654435761u); }

bool Holds(const FlatArray<quint32>& array, std::size_t size) {
    if (array.size() != size) return false;
    for (std::size_t i = 0; i < size; ++i)
        if (array[i] != At(i)) return false;
    return true;
}

TEST(FlatArray, KeepsItsValuesAsItGrowsShrinksAndMoves) {
    FlatArray<quint32> array;
    EXPECT_TRUE(array.empty());
    // Past the size from which an array is mapped on its own (several MB), by single
    // values, by runs and by room filled in later.
    for (std::size_t i = 0; i < 1000; ++i) array.push_back(At(i));
    quint32 run[5000];
    for (std::size_t i = 0; i < 5000; ++i) run[i] = At(1000 + i);
    array.Append(run, 5000);
    const std::size_t large = 3'000'000;
    quint32* room = array.Extend(large - array.size());
    for (std::size_t i = 6000; i < large; ++i) *room++ = At(i);
    ASSERT_TRUE(Holds(array, large));
    EXPECT_GE(array.capacity(), large);

    array.Truncate(large / 2);
    array.shrink_to_fit();
    EXPECT_TRUE(Holds(array, large / 2));
    EXPECT_GE(array.capacity(), large / 2);
    array.push_back(At(large / 2));
    EXPECT_TRUE(Holds(array, large / 2 + 1));

    // A copy is a copy; a move leaves the source empty; assignment takes the other's values.
    FlatArray<quint32> copy(array);
    copy[0] = 7;
    EXPECT_EQ(array[0], At(0));
    FlatArray<quint32> moved(std::move(copy));
    EXPECT_EQ(copy.size(), 0u);
    EXPECT_EQ(moved[0], 7u);
    FlatArray<quint32> small;
    small.push_back(At(0));
    moved = small;
    EXPECT_TRUE(Holds(moved, 1));
    small = std::move(array);
    EXPECT_TRUE(Holds(small, large / 2 + 1));

    small.clear();
    EXPECT_TRUE(small.empty());
    small.shrink_to_fit();
    small.push_back(At(0));
    EXPECT_TRUE(Holds(small, 1));
}

}  // namespace
