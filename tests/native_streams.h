// Files and pipes as the system's own streams, for the tests of the
// checker's reading and writing on Linux and on Windows.
#pragma once

#include "system/streams.h"

#include <cstdint>
#include <string>
#include <thread>

namespace native {

// A scratch folder, removed with what the tests left in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    std::string operator/(const char *name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A file opened for reading, standing at position; or for writing, emptied.
sys::Stream::Native OpenToRead(const std::string &path, std::uint64_t position);
sys::Stream::Native OpenToWrite(const std::string &path);
void Close(sys::Stream::Native stream);
// The device that takes every byte and keeps none.
std::string NullDevice();

// Writes the text into a pipe from a thread of its own, so that a reader
// that takes its time cannot block the writer.
class PipeWriter {
public:
    explicit PipeWriter(std::string text);
    ~PipeWriter();
    PipeWriter(const PipeWriter &) = delete;
    PipeWriter &operator=(const PipeWriter &) = delete;
    sys::Stream::Native reading_end() const { return reading_; }

private:
    sys::Stream::Native reading_ = -1;
    std::thread writer_;
};

// A terminal (Linux: a pseudo-terminal in raw mode) whose screen a thread of
// its own reads, so that a writer that fills it cannot block. Not on
// Windows, whose console is no stream a test can read back.
class TerminalReader {
public:
    TerminalReader();
    ~TerminalReader();
    TerminalReader(const TerminalReader &) = delete;
    TerminalReader &operator=(const TerminalReader &) = delete;
    bool available() const { return writing_ != -1; }
    sys::Stream::Native writing_end() const { return writing_; }
    // Closes the terminal: what was written to it.
    std::string Shown();

private:
    sys::Stream::Native writing_ = -1;
    std::thread reader_;
    std::string shown_;
};

}  // namespace native
