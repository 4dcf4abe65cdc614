#include "system/memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

namespace sys {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

}  // namespace

void *MapPages(std::size_t size)
{
    // Huge pages need an aligned start: map one more, keep the aligned part.
    void *mapped = ::mmap(
        nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    auto *const start = static_cast<char *>(mapped);
    auto *const aligned = reinterpret_cast<char *>(
        (reinterpret_cast<std::uintptr_t>(start) + kHugePage - 1) / kHugePage * kHugePage);
    if (aligned != start)
        ::munmap(start, static_cast<std::size_t>(aligned - start));
    if (const std::size_t after = kHugePage - static_cast<std::size_t>(aligned - start); after != 0)
        ::munmap(aligned + size, after);
    ::madvise(aligned, size, MADV_HUGEPAGE);  // a hint: ignored where huge pages are off
    return aligned;
}

void UnmapPages(void *start, std::size_t size) { ::munmap(start, size); }

GrowingMemory::~GrowingMemory()
{
    if (data_)
        UnmapPages(data_, capacity_);
}

bool GrowingMemory::Reserve(std::size_t size)
{
    if (size <= capacity_)
        return true;
    std::size_t capacity = std::max(capacity_, kHugePage);
    while (capacity < size)
        capacity *= 2;
    void *const grown = MapPages(capacity);
    if (!grown)
        return false;
    // What is held moves over by its page tables.
    if (data_
        && ::mremap(data_, capacity_, capacity_, MREMAP_MAYMOVE | MREMAP_FIXED, grown)
            == MAP_FAILED) {
        UnmapPages(grown, capacity);
        return false;
    }
    data_ = static_cast<char *>(grown);
    capacity_ = capacity;
    return true;
}

}  // namespace sys
