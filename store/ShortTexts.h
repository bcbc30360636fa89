#pragma once

#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstring>

namespace store {

// The short texts of a long read, each decoded once: columns of IDs and click counts hold the
// same few texts row after row, and a row's text then shares the string made for the first
// row that had it instead of a copy of its own (a read of 40,000 sites made 120,000 small
// strings fewer). Longer and empty texts are decoded every time. Texts of equal bytes give
// equal strings, so what a read returns is the same as without it.
class ShortTexts {
public:
    template <typename Decode>
    QString Text(QByteArrayView utf8, Decode decode) {
        const qsizetype size = utf8.size();
        if (size == 0 || size > kLongest) return decode(utf8);
        std::size_t hash = std::size_t(size);
        for (char c : utf8) hash = hash * 31 + static_cast<unsigned char>(c);
        Entry& entry = m_entries[hash % kEntries];
        if (entry.size != size || std::memcmp(entry.bytes, utf8.data(), std::size_t(size)) != 0) {
            entry.size = size;
            std::memcpy(entry.bytes, utf8.data(), std::size_t(size));
            entry.text = decode(utf8);
        }
        return entry.text;
    }

private:
    static constexpr qsizetype kLongest = 15;
    static constexpr std::size_t kEntries = 251;
    struct Entry {
        qsizetype size = 0;  // 0: empty
        char bytes[kLongest];
        QString text;
    };
    std::array<Entry, kEntries> m_entries{};
};

}  // namespace store
