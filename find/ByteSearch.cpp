#include "find/ByteSearch.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define LINVEX_X86_SEARCH 1
#endif

namespace {

// How often a byte turns up in folded names and addresses, roughly, on a scale of 0 to 255:
// lower-case letters by their frequency in English and in addresses, the marks of an
// address, the lead bytes of Chinese characters in UTF-8, the 64 continuation bytes that
// share the rest.
int Frequency(unsigned char byte) {
    static constexpr std::string_view kLetters = "etaoinsrhlcmdpuwgbfyvkxjqz";
    if (byte >= 'a' && byte <= 'z') return 250 - 8 * int(kLetters.find(char(byte)));
    if (byte == '.' || byte == '/' || byte == ':') return 240;
    if (byte >= 0xE4 && byte <= 0xE9) return 230;
    if (byte >= 0x80 && byte <= 0xBF) return 40;
    if (byte >= '0' && byte <= '9') return 60;
    if (byte == 0 || byte == ' ' || byte == '-' || byte == '_') return 60;
    return 10;
}

// The rest of a search, once fewer bytes are left than a block reads.
const char* FindTail(const char* from, const char* end, std::string_view needle) {
    const std::size_t n = needle.size();
    if (std::size_t(end - from) < n) return end;
    const void* at = memmem(from, std::size_t(end - from), needle.data(), n);
    return at ? static_cast<const char*>(at) : end;
}

#if LINVEX_X86_SEARCH

// Candidates in the block at p: bit i when the needle may begin at p + i, its two chosen
// bytes being there; each is checked for the whole needle.
const char* CheckCandidates(const char* p, std::uint32_t mask, std::string_view needle) {
    while (mask) {
        const int i = std::countr_zero(mask);
        if (std::memcmp(p + i, needle.data(), needle.size()) == 0) return p + i;
        mask &= mask - 1;
    }
    return nullptr;
}

// Blocks start at p while the needle, begun anywhere in the block, still ends by `end`.
__attribute__((target("avx2"))) const char* FindAvx2(const char* from, const char* end,
                                                     std::string_view needle, std::size_t first,
                                                     std::size_t second) {
    const std::size_t n = needle.size();
    const __m256i a = _mm256_set1_epi8(needle[first]);
    const __m256i b = _mm256_set1_epi8(needle[second]);
    const char* p = from;
    for (; std::size_t(end - p) >= n - 1 + 32; p += 32) {
        const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + first));
        const __m256i bt = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + second));
        const auto mask = std::uint32_t(_mm256_movemask_epi8(
            _mm256_and_si256(_mm256_cmpeq_epi8(at, a), _mm256_cmpeq_epi8(bt, b))));
        if (mask)
            if (const char* found = CheckCandidates(p, mask, needle)) return found;
    }
    return FindTail(p, end, needle);
}

const char* FindSse2(const char* from, const char* end, std::string_view needle, std::size_t first,
                     std::size_t second) {
    const std::size_t n = needle.size();
    const __m128i a = _mm_set1_epi8(needle[first]);
    const __m128i b = _mm_set1_epi8(needle[second]);
    const char* p = from;
    for (; std::size_t(end - p) >= n - 1 + 16; p += 16) {
        const __m128i at = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + first));
        const __m128i bt = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + second));
        const auto mask = std::uint32_t(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(at, a), _mm_cmpeq_epi8(bt, b))));
        if (mask)
            if (const char* found = CheckCandidates(p, mask, needle)) return found;
    }
    return FindTail(p, end, needle);
}

const bool kHasAvx2 = [] {
    // Static objects may be made before the compiler's own record of the processor.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

#endif

}  // namespace

ByteSearch::ByteSearch(std::string_view needle) : m_needle(needle) {
    if (m_needle.size() < 2) return;
    // The rarest byte, then the rarest other byte, of those as rare the farthest from the
    // first: two bytes of one character in UTF-8 tell little more than one of them.
    const auto rarity = [this](std::size_t i) {
        return Frequency(static_cast<unsigned char>(m_needle[i]));
    };
    std::size_t rarest = 0;
    for (std::size_t i = 1; i < m_needle.size(); ++i)
        if (rarity(i) < rarity(rarest)) rarest = i;
    const auto distance = [rarest](std::size_t i) { return i > rarest ? i - rarest : rarest - i; };
    std::size_t next = rarest == 0 ? 1 : 0;
    for (std::size_t i = 0; i < m_needle.size(); ++i) {
        if (i == rarest || m_needle[i] == m_needle[rarest]) continue;
        if (m_needle[next] == m_needle[rarest] || rarity(i) < rarity(next) ||
            (rarity(i) == rarity(next) && distance(i) > distance(next)))
            next = i;
    }
    m_first = std::min(rarest, next);
    m_second = std::max(rarest, next);
}

const char* ByteSearch::Find(const char* from, const char* end) const {
    if (m_needle.empty()) return from;
    if (from >= end) return end;
    if (m_needle.size() == 1) {
        const void* at = std::memchr(from, m_needle[0], std::size_t(end - from));
        return at ? static_cast<const char*>(at) : end;
    }
#if LINVEX_X86_SEARCH
    return kHasAvx2 ? FindAvx2(from, end, m_needle, m_first, m_second)
                    : FindSse2(from, end, m_needle, m_first, m_second);
#else
    return FindTail(from, end, m_needle);
#endif
}
