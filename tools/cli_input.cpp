#include "tools/cli_input.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace cli {

namespace {

using fattorita::DecimalFold;

// A file is read in pieces of this size: each is folded while it is still
// in the processor's cache.
constexpr std::size_t kFilePiece = std::size_t(1) << 17;
// The most a read from a stream asks for.
constexpr std::size_t kStreamPiece = std::size_t(1) << 20;
constexpr std::size_t kHugePage = std::size_t(2) << 20;

// The number of bytes an ending "\n" or "\r\n" takes, of the last ones.
std::size_t LineEnding(const char *last, std::size_t available)
{
    if (available == 0 || last[available - 1] != '\n')
        return 0;
    return available >= 2 && last[available - 2] == '\r' ? 2 : 1;
}

}  // namespace

std::unique_ptr<NumberInput> NumberInput::Open(int fd)
{
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return nullptr;
    if (S_ISREG(info.st_mode)) {
        const off_t start = ::lseek(fd, 0, SEEK_CUR);
        if (start >= 0) {
            const off_t end = std::max(start, info.st_size);
            char last[2];
            const off_t tail = std::max(start, end - 2);
            if (::pread(fd, last, static_cast<std::size_t>(end - tail), tail) != end - tail)
                return nullptr;
            const auto ending = static_cast<off_t>(LineEnding(last, static_cast<std::size_t>(end - tail)));
            return std::make_unique<FileNumber>(fd, start, end - ending);
        }
    }
    // A pipe's writer and this reader take turns less often with more room
    // between them; a pipe that keeps its size is read all the same.
    if (S_ISFIFO(info.st_mode))
        ::fcntl(fd, F_SETPIPE_SZ, static_cast<int>(kStreamPiece));
    return std::make_unique<StreamNumber>(fd);
}

std::optional<DecimalFold> FileNumber::Fold(fattorita::Integer k)
{
    return fattorita::FoldInHalves(static_cast<std::uint64_t>(end_ - start_), [this, k](std::uint64_t from, std::uint64_t to) {
        return FoldRange(k, start_ + static_cast<off_t>(from), start_ + static_cast<off_t>(to));
    });
}

std::optional<DecimalFold> FileNumber::FoldRange(fattorita::Integer k, off_t from, off_t to) const
{
    DecimalFold fold(k);
    const std::unique_ptr<char[]> piece(new char[kFilePiece]);
    while (from < to) {
        const ssize_t got = ::pread(fd_, piece.get(), std::min<std::size_t>(kFilePiece, static_cast<std::size_t>(to - from)), from);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return std::nullopt;  // unreadable, or shorter than it was
        fold.Add(std::string_view(piece.get(), static_cast<std::size_t>(got)));
        from += got;
    }
    return fold;
}

void FileNumber::WriteTo(Output &out) const { out.PutFile(fd_, start_, static_cast<std::uint64_t>(end_ - start_)); }

GrowingBuffer::~GrowingBuffer()
{
    if (data_)
        ::munmap(data_, capacity_);
}

bool GrowingBuffer::Reserve(std::size_t size)
{
    if (size <= capacity_)
        return true;
    std::size_t capacity = std::max(capacity_, kHugePage);
    while (capacity < size)
        capacity *= 2;
    // Huge pages need an aligned start: map one more, keep the aligned part.
    void *mapped = ::mmap(nullptr, capacity + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return false;
    char *const start = static_cast<char *>(mapped);
    char *const aligned = reinterpret_cast<char *>(
        (reinterpret_cast<std::uintptr_t>(start) + kHugePage - 1) / kHugePage * kHugePage);
    if (aligned != start)
        ::munmap(start, static_cast<std::size_t>(aligned - start));
    if (const std::size_t after = kHugePage - static_cast<std::size_t>(aligned - start); after != 0)
        ::munmap(aligned + capacity, after);
    ::madvise(aligned, capacity, MADV_HUGEPAGE);  // a hint: ignored where huge pages are off
    // What is held moves over by its page tables.
    if (data_ && ::mremap(data_, capacity_, capacity_, MREMAP_MAYMOVE | MREMAP_FIXED, aligned) == MAP_FAILED) {
        ::munmap(aligned, capacity);
        return false;
    }
    data_ = aligned;
    capacity_ = capacity;
    return true;
}

std::optional<DecimalFold> StreamNumber::Fold(fattorita::Integer k)
{
    // Each piece is read into a small buffer and copied on: on the machines
    // measured, the system's own copy into a large buffer ran at a fifth of
    // this speed.
    DecimalFold fold(k);
    const std::unique_ptr<char[]> piece(new char[kStreamPiece]);
    std::size_t folded = 0;
    for (;;) {
        const ssize_t got = ::read(fd_, piece.get(), kStreamPiece);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        if (!buffer_.Reserve(size_ + static_cast<std::size_t>(got)))
            return std::nullopt;
        std::memcpy(buffer_.data() + size_, piece.get(), static_cast<std::size_t>(got));
        size_ += static_cast<std::size_t>(got);
        // All but the last two bytes, which may yet be the line ending.
        if (size_ > folded + 2) {
            fold.Add(std::string_view(buffer_.data() + folded, size_ - 2 - folded));
            folded = size_ - 2;
        }
    }
    size_ -= LineEnding(buffer_.data(), size_);
    if (size_ > folded)
        fold.Add(std::string_view(buffer_.data() + folded, size_ - folded));
    return fold;
}

void StreamNumber::WriteTo(Output &out) const { out.Put(std::string_view(buffer_.data(), size_)); }

}  // namespace cli
