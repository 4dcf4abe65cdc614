// The checker's number on standard input: folded as it is read, then
// written out again for the verdict sentence. One line ending at its end, as
// a shell or an editor leaves it, is not part of the number.
//
// A regular file is read in pieces that stay in the processor's cache, a
// long one by two threads, each its half, and never held whole: the
// sentence copies it from the file to the output. Anything else (a pipe, a
// terminal) is read once into one buffer that grows, each piece folded while
// it is fresh, since it cannot be read twice.
#pragma once

#include "evaluation/digits.h"
#include "tools/cli_output.h"

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace cli {

class NumberInput {
public:
    // The number on fd from where it stands; nothing if fd cannot be looked at.
    static std::unique_ptr<NumberInput> Open(int fd);

    virtual ~NumberInput() = default;
    // The fold of the whole number modulo k; nothing if it cannot be read.
    virtual std::optional<fattorita::DecimalFold> Fold(fattorita::Integer k) = 0;
    // The number's text, once folded.
    virtual void WriteTo(Output &out) const = 0;
};

// A regular file, from start to end (the line ending left out).
class FileNumber final : public NumberInput {
public:
    FileNumber(int fd, off_t start, off_t end) : fd_(fd), start_(start), end_(end) {}

    std::optional<fattorita::DecimalFold> Fold(fattorita::Integer k) override;
    void WriteTo(Output &out) const override;

private:
    // The bytes from..to in pieces, on this thread.
    std::optional<fattorita::DecimalFold> FoldRange(fattorita::Integer k, off_t from, off_t to) const;

    int fd_;
    off_t start_, end_;
};

// Memory that grows by doubling, moved by remapping its pages, never by
// copying them, and in huge pages where the system offers them: a gigabyte
// then costs a few hundred page faults instead of a quarter of a million,
// and the pages a process just gave back are taken again at once.
class GrowingBuffer {
public:
    GrowingBuffer() = default;
    GrowingBuffer(const GrowingBuffer &) = delete;
    GrowingBuffer &operator=(const GrowingBuffer &) = delete;
    ~GrowingBuffer();

    // Room for at least size bytes, the ones held kept; false if there is none.
    bool Reserve(std::size_t size);
    char *data() const { return data_; }

private:
    char *data_ = nullptr;
    std::size_t capacity_ = 0;
};

// A stream read to its end.
class StreamNumber final : public NumberInput {
public:
    explicit StreamNumber(int fd) : fd_(fd) {}

    std::optional<fattorita::DecimalFold> Fold(fattorita::Integer k) override;
    void WriteTo(Output &out) const override;

private:
    int fd_;
    GrowingBuffer buffer_;
    std::size_t size_ = 0;  // of the number, once read
};

}  // namespace cli
