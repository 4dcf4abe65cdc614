// Memory for one long computation, taken from the system at once and in
// huge pages where it offers them. The divisor check touches megabytes of
// tables and transforms; taken page by page, as a fresh allocation is, every
// 4 KiB costs a page fault, and on some machines the faults cost more than
// the arithmetic.
#pragma once

#include <cstddef>
#include <memory_resource>

namespace numtheory {

class Workspace {
public:
    // At least bytes of memory. Its user says how much it needs: asking for
    // more than that is a wrong estimate, which stops a debug build and
    // otherwise falls back to the heap.
    explicit Workspace(std::size_t bytes);
    ~Workspace();
    Workspace(const Workspace &) = delete;
    Workspace &operator=(const Workspace &) = delete;

    std::pmr::memory_resource *resource() { return &resource_; }

private:
    std::size_t size_;
    void *mapped_;  // else memory_ is from the heap
    void *memory_;
    std::pmr::monotonic_buffer_resource resource_;
};

}  // namespace numtheory
