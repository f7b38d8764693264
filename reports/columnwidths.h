#pragma once
// Column widths of a printed table from what the columns hold. Each column says how wide it would
// like to be (its widest text on one line) and how narrow it can go without breaking a word; the
// page's width is shared out between them:
//
//   all natural widths fit        each column gets its natural width, the rest of the page shared in
//                                 proportion to them
//   only the minimum widths fit   each column gets its minimum, the rest shared in proportion to how
//                                 much more each would like
//   not even those fit            the widest columns give way to one width, the others keep their
//                                 minimum (words in the widest break anywhere)
//
// Lengths are printer pixels.

#include <vector>

struct ColumnNeed {
    int minimum = 0; // the widest word (or heading) and the gap after it
    int natural = 0; // the widest text on one line and the gap after it; never below minimum
};

// Widths that add up to `available` (the last column takes what rounding leaves over). Empty for
// no columns.
std::vector<int> ShareColumnWidths(const std::vector<ColumnNeed>& needs, int available);

// The sum of the natural widths: whether the table fits a page without wrapping.
int NaturalWidth(const std::vector<ColumnNeed>& needs);
