#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// A growable array of plain values for the index's long runs of text: room it gains is not
// filled in (the index fills it right away), and a large array is a mapping of its own, in
// huge pages where the system has them, that grows and shrinks by remapping its pages
// rather than copying them. Building the index of a large catalogue writes every page of
// it once; one page fault per 4 KB was a large share of that time.
template <typename T>
class FlatArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    FlatArray() = default;
    FlatArray(const FlatArray& other) { Append(other.data(), other.size()); }
    FlatArray(FlatArray&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr)),
          m_size(std::exchange(other.m_size, 0)),
          m_capacity(std::exchange(other.m_capacity, 0)),
          m_mappedBytes(std::exchange(other.m_mappedBytes, 0)) {}
    FlatArray& operator=(FlatArray other) noexcept {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_mappedBytes, other.m_mappedBytes);
        return *this;
    }
    ~FlatArray() { Release(); }

    T* data() { return m_data; }
    const T* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }
    bool empty() const { return m_size == 0; }
    T& operator[](std::size_t i) { return m_data[i]; }
    const T& operator[](std::size_t i) const { return m_data[i]; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_size; }

    // Makes n more values at the end, not filled in, and gives where they start.
    T* Extend(std::size_t n) {
        if (m_size + n > m_capacity) Reallocate(std::max(m_size + n, m_capacity * 2));
        T* at = m_data + m_size;
        m_size += n;
        return at;
    }
    void push_back(T value) { *Extend(1) = value; }
    void Append(const T* values, std::size_t n) {
        if (n) std::memcpy(Extend(n), values, n * sizeof(T));
    }
    // Keeps the first n values.
    void Truncate(std::size_t n) { m_size = std::min(n, m_size); }
    void clear() { m_size = 0; }
    void reserve(std::size_t n) {
        if (n > m_capacity) Reallocate(n);
    }
    void shrink_to_fit() {
        if (m_capacity > m_size) Reallocate(m_size);
    }

private:
    // Arrays of this many bytes or more are mapped, in whole huge pages.
    static constexpr std::size_t kMappedBytes = std::size_t(2) << 20;

    static std::size_t MappedSize(std::size_t bytes) {
        return (bytes + kMappedBytes - 1) & ~(kMappedBytes - 1);
    }

    void Release() {
#if defined(__linux__)
        if (m_mappedBytes) {
            munmap(m_data, m_mappedBytes);
            m_mappedBytes = 0;
            return;
        }
#endif
        std::free(m_data);
    }

    void Reallocate(std::size_t capacity) {
        if (capacity == 0) {
            Release();
            m_data = nullptr;
            m_capacity = 0;
            return;
        }
#if defined(__linux__)
        const std::size_t bytes = capacity * sizeof(T);
        if (m_mappedBytes || bytes >= kMappedBytes) {
            const std::size_t size = MappedSize(std::max(bytes, kMappedBytes));
            void* moved;
            if (m_mappedBytes) {
                moved = mremap(m_data, m_mappedBytes, size, MREMAP_MAYMOVE);
            } else {
                moved =
                    mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                if (moved != MAP_FAILED) {
                    madvise(moved, size, MADV_HUGEPAGE);
                    if (m_size) std::memcpy(moved, m_data, m_size * sizeof(T));
                    std::free(m_data);
                }
            }
            if (moved == MAP_FAILED) throw std::bad_alloc();
            m_data = static_cast<T*>(moved);
            m_mappedBytes = size;
            m_capacity = size / sizeof(T);
            return;
        }
#endif
        void* moved = std::realloc(m_data, capacity * sizeof(T));
        if (!moved) throw std::bad_alloc();
        m_data = static_cast<T*>(moved);
        m_capacity = capacity;
    }

    T* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    // The size of the mapping when the array is mapped, else 0.
    std::size_t m_mappedBytes = 0;
};
