// Memory straight from the system: for the divisor check's workspace and the
// checker's buffer for a number read from a stream. Taken page by page, as a
// fresh allocation is, every 4 KiB costs a page fault; on Linux these come in
// 2 MiB huge pages where the system offers them, and on some machines that
// saves more time than the arithmetic takes.
#pragma once

#include <cstddef>

namespace sys {

// size bytes, or nullptr when there is no room; given back with
// UnmapPages(start, size). What they hold at first is not to be read: fresh
// pages are zeroed, but the browser's heap hands out what it has.
void *MapPages(std::size_t size);
void UnmapPages(void *start, std::size_t size);

// Memory that grows without copying what it holds where the system allows
// it: moved by its page tables on Linux, committed further into one large
// reservation of addresses on Windows.
class GrowingMemory {
public:
    GrowingMemory() = default;
    GrowingMemory(const GrowingMemory &) = delete;
    GrowingMemory &operator=(const GrowingMemory &) = delete;
    ~GrowingMemory();

    // Room for at least size bytes, the ones held kept; false if there is none.
    bool Reserve(std::size_t size);
    char *data() const { return data_; }

private:
    char *data_ = nullptr;
    std::size_t capacity_ = 0;  // usable
    std::size_t reserved_ = 0;  // addresses held (Windows)
};

}  // namespace sys
