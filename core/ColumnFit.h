// How a grid shares out a room narrower than its columns, as plain arithmetic.
//
// Each column has the width it was given (`wanted`) and the least it may take (`least`: its
// title's width). When the wanted widths fit the room, every column gets its wanted width. When
// they do not, each column gives up part of its width beyond its least, all in the same
// proportion, so that together they fill the room; a wide column (a name) keeps more than a
// narrow one. When even the least widths do not fit, every column takes its least (the grid then
// scrolls). A wanted width below the least counts as the least.
#pragma once
#include <vector>

std::vector<int> fitColumns(const std::vector<int>& wanted, const std::vector<int>& least, int room);
