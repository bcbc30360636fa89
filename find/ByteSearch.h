#pragma once

#include <string>
#include <string_view>

// Looks for one run of bytes in long text, many times over: the quick find's words in the
// names and addresses of every site, folded into UTF-8. Blocks of the text are compared
// with two bytes of the word at once, the two that are rarest in names and addresses, and
// only where both agree is the whole word compared; nothing is prepared per call, so a
// search that starts again after each hit costs no more than one that runs through.
class ByteSearch {
public:
    explicit ByteSearch(std::string_view needle);

    // Where the needle first begins at or after `from` and ends at or before `end`; `end`
    // when it does not. An empty needle is found at `from`.
    const char* Find(const char* from, const char* end) const;

    std::size_t size() const { return m_needle.size(); }

private:
    std::string m_needle;
    // The places in the needle of the two bytes compared first, m_first < m_second.
    std::size_t m_first = 0;
    std::size_t m_second = 0;
};
