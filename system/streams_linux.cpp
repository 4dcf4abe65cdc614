#include "system/streams.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

namespace sys {

namespace {

int Fd(Stream::Native native) { return static_cast<int>(native); }

}  // namespace

Stream Stream::StandardInput() { return Stream(0); }
Stream Stream::StandardOutput() { return Stream(1); }
Stream Stream::StandardError() { return Stream(2); }

Stream::Kind Stream::WhatItIs() const
{
    struct stat info;
    if (::fstat(Fd(native_), &info) != 0)
        return Kind::kNone;
    if (S_ISREG(info.st_mode))
        return Kind::kFile;
    return S_ISFIFO(info.st_mode) ? Kind::kPipe : Kind::kOther;
}

std::optional<Stream::Extent> Stream::FileExtent() const
{
    struct stat info;
    if (::fstat(Fd(native_), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    const off_t position = ::lseek(Fd(native_), 0, SEEK_CUR);
    if (position < 0)
        return std::nullopt;
    return Extent{static_cast<std::uint64_t>(position),
        static_cast<std::uint64_t>(std::max(position, info.st_size))};
}

void Stream::WidenPipe(std::size_t size) const
{
    ::fcntl(Fd(native_), F_SETPIPE_SZ, static_cast<int>(size));
}

std::optional<std::size_t> Stream::ReadAt(char *into, std::size_t size, std::uint64_t offset) const
{
    for (;;) {
        // pread leaves the descriptor's own position alone, so threads sharing it do not disturb
        // each other.
        const ssize_t got = ::pread(Fd(native_), into, size, static_cast<off_t>(offset));
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            return std::nullopt;
    }
}

std::optional<std::size_t> Stream::Read(char *into, std::size_t size) const
{
    for (;;) {
        const ssize_t got = ::read(Fd(native_), into, size);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            return std::nullopt;
    }
}

bool Stream::Write(const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(Fd(native_), data, size);
        if (written < 0 && errno == EINTR)
            continue;
        // A write that takes nothing counts as a failure, or the loop could spin for ever.
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

namespace {

// A device (a terminal, /dev/null) is written from a mapping of the file:
// one that throws its bytes away never reads them, where sendfile would
// bring every page through a pipe; a script that wants only the exit status
// pays nothing for the sentence. The kernel, not this process, touches the
// mapping, so a file cut short meanwhile fails the write instead of raising
// SIGBUS; the size is looked at once more because a device that reads
// nothing would not notice. Nothing when the mapping cannot be had.
std::optional<Stream::Copy> WriteFromMapping(
    int out, int file, std::uint64_t offset, std::uint64_t size)
{
    struct stat info;
    if (::fstat(out, &info) != 0 || !S_ISCHR(info.st_mode))
        return std::nullopt;
    const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    const std::uint64_t skip = offset % page, end = offset + size;
    const auto length = static_cast<std::size_t>(skip + size);
    void *const mapped
        = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, file, static_cast<off_t>(offset - skip));
    if (mapped == MAP_FAILED)
        return std::nullopt;
    const char *data = static_cast<const char *>(mapped) + skip;
    Stream::Copy copy = Stream::Copy::kDone;
    while (size > 0) {
        const ssize_t written
            = ::write(out, data, static_cast<std::size_t>(std::min<std::uint64_t>(size, 1 << 30)));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            copy = written < 0 && errno == EFAULT ? Stream::Copy::kShort : Stream::Copy::kFailed;
            break;
        }
        data += written;
        size -= static_cast<std::uint64_t>(written);
    }
    ::munmap(mapped, length);
    if (copy == Stream::Copy::kDone
        && (::fstat(file, &info) != 0 || static_cast<std::uint64_t>(info.st_size) < end))
        copy = Stream::Copy::kShort;
    return copy;
}

}  // namespace

Stream::Copy Stream::CopyFrom(const Stream &file, std::uint64_t offset, std::uint64_t size)
{
    if (const std::optional<Copy> copy
        = WriteFromMapping(Fd(native_), Fd(file.native_), offset, size))
        return *copy;
    auto from = static_cast<off_t>(offset);
    while (size > 0) {
        const ssize_t sent = ::sendfile(Fd(native_), Fd(file.native_), &from,
            static_cast<std::size_t>(std::min<std::uint64_t>(size, 1 << 30)));
        if (sent < 0 && errno == EINTR)
            continue;
        // An output sendfile cannot write to (one opened for appending),
        // before anything was sent.
        if (sent < 0 && (errno == EINVAL || errno == ENOSYS) && from == static_cast<off_t>(offset))
            return Copy::kNotHere;
        if (sent == 0)
            return Copy::kShort;  // the file ends before what it held when read
        if (sent < 0)
            return Copy::kFailed;
        size -= static_cast<std::uint64_t>(sent);
    }
    return Copy::kDone;
}

// With the signal ignored, a write to a pipe without a reader fails with EPIPE, and Write returns
// false.
void PrepareProcess() { std::signal(SIGPIPE, SIG_IGN); }

std::vector<std::string> Arguments(int argc, char **argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

}  // namespace sys
