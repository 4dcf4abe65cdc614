#include "system/memory.h"

#include <algorithm>
#include <cstdlib>

namespace sys {

// The browser's memory is one growing heap with no pages to map: the
// allocator's blocks serve, not cleared (clearing a workspace of megabytes
// costs more than a step of the divisor check), and a block grows by moving
// what it holds.

void *MapPages(std::size_t size) { return std::malloc(size); }

void UnmapPages(void *start, std::size_t) { std::free(start); }

GrowingMemory::~GrowingMemory() { std::free(data_); }

bool GrowingMemory::Reserve(std::size_t size)
{
    if (size <= capacity_)
        return true;
    std::size_t capacity = std::max(capacity_, std::size_t(1) << 20);
    while (capacity < size)
        capacity *= 2;
    void *const grown = std::realloc(data_, capacity);
    if (!grown)
        return false;
    data_ = static_cast<char *>(grown);
    capacity_ = capacity;
    return true;
}

}  // namespace sys
