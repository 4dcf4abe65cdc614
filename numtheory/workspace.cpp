#include "numtheory/workspace.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace numtheory {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
// A small computation takes its memory from the heap: a mapping of its own
// would cost more than the faults it saves.
constexpr std::size_t kMappedFrom = kHugePage / 2;

void *Map(std::size_t size)
{
#if defined(__linux__)
    // Huge pages need an aligned start: map one more, keep the aligned part.
    void *mapped = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    auto *const start = static_cast<char *>(mapped);
    auto *const aligned
        = reinterpret_cast<char *>((reinterpret_cast<std::uintptr_t>(start) + kHugePage - 1) / kHugePage * kHugePage);
    if (aligned != start)
        ::munmap(start, static_cast<std::size_t>(aligned - start));
    if (const std::size_t after = kHugePage - static_cast<std::size_t>(aligned - start); after != 0)
        ::munmap(aligned + size, after);
    ::madvise(aligned, size, MADV_HUGEPAGE);  // a hint: ignored where huge pages are off
    return aligned;
#else
    (void)size;
    return nullptr;
#endif
}

}  // namespace

Workspace::Workspace(std::size_t bytes)
    : size_((bytes + kHugePage - 1) / kHugePage * kHugePage),
      memory_(bytes >= kMappedFrom ? Map(size_) : nullptr),
      resource_(memory_, memory_ ? size_ : 0)
{
}

Workspace::~Workspace()
{
    resource_.release();
#if defined(__linux__)
    if (memory_)
        ::munmap(memory_, size_);
#endif
}

}  // namespace numtheory
