#include "system/memory.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace sys {

namespace {

constexpr std::size_t kStep = std::size_t(2) << 20;
// Addresses cost nothing until they are committed: a stream's number grows
// into one reservation this large, or as large as the system grants.
constexpr std::size_t kReservation = std::size_t(64) << 30;

}  // namespace

void *MapPages(std::size_t size)
{
    return ::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void UnmapPages(void *start, std::size_t) { ::VirtualFree(start, 0, MEM_RELEASE); }

GrowingMemory::~GrowingMemory()
{
    if (data_)
        ::VirtualFree(data_, 0, MEM_RELEASE);
}

bool GrowingMemory::Reserve(std::size_t size)
{
    if (size <= capacity_)
        return true;
    std::size_t capacity = std::max(capacity_, kStep);
    while (capacity < size)
        capacity *= 2;
    if (!data_) {
        for (std::size_t reservation = std::max(kReservation, capacity);
             !data_ && reservation >= capacity; reservation /= 2) {
            data_ = static_cast<char *>(
                ::VirtualAlloc(nullptr, reservation, MEM_RESERVE, PAGE_NOACCESS));
            reserved_ = data_ ? reservation : 0;
        }
        if (!data_)
            return false;
    }
    if (capacity <= reserved_) {
        if (!::VirtualAlloc(data_ + capacity_, capacity - capacity_, MEM_COMMIT, PAGE_READWRITE))
            return false;
        capacity_ = capacity;
        return true;
    }
    // Beyond the reservation: a larger one, and what is held copied over.
    char *const grown = static_cast<char *>(MapPages(capacity));
    if (!grown)
        return false;
    std::memcpy(grown, data_, capacity_);
    ::VirtualFree(data_, 0, MEM_RELEASE);
    data_ = grown;
    capacity_ = reserved_ = capacity;
    return true;
}

}  // namespace sys
