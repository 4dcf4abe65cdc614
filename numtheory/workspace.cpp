#include "numtheory/workspace.h"

#include "system/memory.h"

#include <cassert>
#include <new>

namespace numtheory {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
// A small computation takes its memory from the heap: a mapping of its own
// would cost more than the faults it saves.
constexpr std::size_t kMappedFrom = kHugePage / 2;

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
    bool do_is_equal(const std::pmr::memory_resource &other) const noexcept override
    {
        return this == &other;
    }
};

Overflow overflow;

}  // namespace

Workspace::Workspace(std::size_t bytes)
    : size_(bytes >= kMappedFrom ? (bytes + kHugePage - 1) / kHugePage * kHugePage : bytes),
      mapped_(bytes >= kMappedFrom ? sys::MapPages(size_) : nullptr),
      memory_(mapped_ ? mapped_ : ::operator new(size_)),
      resource_(memory_, size_, &overflow)
{
}

Workspace::~Workspace()
{
    resource_.release();
    if (mapped_)
        sys::UnmapPages(mapped_, size_);
    else
        ::operator delete(memory_);
}

}  // namespace numtheory
