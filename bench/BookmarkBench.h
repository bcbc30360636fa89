#pragma once

#include <QByteArray>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace bench {

// A generated bookmark file (one channel folder per ten section folders, the links spread
// evenly, Chinese and Latin names with characters to escape, unique addresses) and the rows
// it stands for, for the raw baseline.
struct BookmarkFileRows {
    QByteArray html;
    std::vector<std::string> channels;
    std::vector<std::pair<int, std::string>> sections;             // channel index, name
    std::vector<std::tuple<int, std::string, std::string>> sites;  // section index, name, address
};

BookmarkFileRows GenerateBookmarkFile(int links, int folders);

}  // namespace bench
