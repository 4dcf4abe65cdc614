#include "numtheory/workspace.h"

#include <cassert>
#include <cstdint>
#include <new>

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

// Where a workspace turns when its memory runs out.
class Overflow final : public std::pmr::memory_resource {
    void *do_allocate(std::size_t bytes, std::size_t alignment) override
    {
        assert(!"a workspace was asked for more than its user said it needs");
        return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    }
    void do_deallocate(void *p, std::size_t bytes, std::size_t alignment) override
    {
        std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
    }
    bool do_is_equal(const std::pmr::memory_resource &other) const noexcept override { return this == &other; }
};

Overflow overflow;

}  // namespace

Workspace::Workspace(std::size_t bytes)
    : size_(bytes >= kMappedFrom ? (bytes + kHugePage - 1) / kHugePage * kHugePage : bytes),
      mapped_(bytes >= kMappedFrom ? Map(size_) : nullptr),
      memory_(mapped_ ? mapped_ : ::operator new(size_)),
      resource_(memory_, size_, &overflow)
{
}

Workspace::~Workspace()
{
    resource_.release();
#if defined(__linux__)
    if (mapped_) {
        ::munmap(mapped_, size_);
        return;
    }
#endif
    ::operator delete(memory_);
}

}  // namespace numtheory
