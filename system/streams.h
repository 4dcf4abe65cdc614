// The checker's standard streams as the system has them: what a stream is
// (a regular file, a pipe, anything else), offset reads that threads can
// share, writes, and a file copied to an output by the system itself.
//
// Bytes go in and out as they are, with no line-ending translation; a
// Windows console, which shows UTF-8 bytes in its own code page, is written
// the UTF-8 text as UTF-16.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sys {

class Stream {
public:
    // A file descriptor on Linux, a handle on Windows.
    using Native = std::intptr_t;

    static Stream StandardInput();
    static Stream StandardOutput();
    static Stream StandardError();
    explicit Stream(Native native) : native_(native) {}

    enum class Kind {
        kNone,  // closed, or nothing the system can look at
        kFile,  // a regular file: read in place, from where it stands
        kPipe,
        kOther,  // a terminal, a console, a device, a directory
    };
    Kind WhatItIs() const;  // asks the system each time
    // For a file: where it stands and where it ends.
    struct Extent {
        std::uint64_t position, end;
    };
    std::optional<Extent> FileExtent() const;
    // Asks for a larger pipe buffer where the system allows it.
    void WidenPipe(std::size_t size) const;

    // Up to size bytes from offset (a file), or from where the stream stands:
    // how many, 0 at the end, nothing when it cannot be read.
    std::optional<std::size_t> ReadAt(char *into, std::size_t size, std::uint64_t offset) const;
    std::optional<std::size_t> Read(char *into, std::size_t size) const;
    // All of it, or false.
    bool Write(const char *data, std::size_t size);

    // size bytes of the file from offset, copied by the system where it can.
    // kShort: the file ended before them (cut short meanwhile); kFailed: the
    // copy failed; kNotHere: read and write them instead.
    enum class Copy { kDone, kShort, kFailed, kNotHere };
    Copy CopyFrom(const Stream &file, std::uint64_t offset, std::uint64_t size);

private:
    Native native_;
#ifdef _WIN32
    // A console's UTF-8 sequence cut by the end of a write, kept for the next.
    char pending_[4] = {};
    std::size_t pending_size_ = 0;
#endif
};

// The process set up for the checker: a reader that goes away fails a write
// instead of ending the process (Linux).
void PrepareProcess();

// The command line as UTF-8, each argument as it was given (on Windows from
// its UTF-16 command line, never through the ANSI code page, whose best-fit
// mapping turns a full-width "７" into "7").
std::vector<std::string> Arguments(int argc, char **argv);

}  // namespace sys
