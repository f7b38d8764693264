#pragma once
// Index entries: the lines of a printed document's index, collected while the job body runs.

#include <QString>

#include <cstdint>
#include <vector>

struct IndexEntry {
    enum Flag : unsigned {
        kDotLeader = 0x1, // dots between the text and the page number
        kShowPage = 0x2,  // the page number at the right
    };

    QString text;
    unsigned flags = 0;
    std::vector<IndexEntry> subEntries; // printed one level further in
    int16_t page = 0;
};

using IndexList = std::vector<IndexEntry>;
