// The checker's number on standard input: folded as it is read, then
// written out again for the verdict sentence. One line ending at its end, as
// a shell or an editor leaves it, is not part of the number.
//
// A regular file is read in pieces that stay in the processor's cache, a
// long one by a thread a processor (up to eight), each its part, and never
// held whole: the sentence copies it from the file to the output (by the
// system: sendfile, or to a device from a mapping of the file). Anything
// else (a pipe, a terminal) is read once into one buffer that grows, each
// piece folded while it is fresh, since it cannot be read twice; once a
// character that is no digit has been read, no more of it is kept.
#pragma once

#include "evaluation/digits.h"
#include "system/memory.h"
#include "system/streams.h"
#include "cli/cli_output.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace cli {

class NumberInput {
public:
    // The number on the stream from where it stands; nothing if the stream
    // cannot be looked at.
    static std::unique_ptr<NumberInput> Open(sys::Stream stream);

    virtual ~NumberInput() = default;
    // The fold of the whole number modulo k; nothing if it cannot be read.
    // Throws std::bad_alloc when there is no memory to hold it.
    virtual std::optional<fattorita::DecimalFold> Fold(fattorita::Integer k) = 0;
    // The number's text, once folded as a number (every character a digit);
    // false if it could not be read again (a file cut short meanwhile).
    virtual bool WriteTo(Output &out) const = 0;
};

// A regular file, from start to end (the line ending left out).
class FileNumber final : public NumberInput {
public:
    FileNumber(sys::Stream file, std::uint64_t start, std::uint64_t end)
        : file_(file),
          start_(start),
          end_(end)
    {
    }

    std::optional<fattorita::DecimalFold> Fold(fattorita::Integer k) override;
    bool WriteTo(Output &out) const override;

private:
    // The bytes from..to in pieces, on this thread.
    std::optional<fattorita::DecimalFold> FoldRange(
        fattorita::Integer k, std::uint64_t from, std::uint64_t to) const;

    sys::Stream file_;
    std::uint64_t start_, end_;
};

// A stream read to its end.
class StreamNumber final : public NumberInput {
public:
    explicit StreamNumber(sys::Stream stream) : stream_(stream) {}

    std::optional<fattorita::DecimalFold> Fold(fattorita::Integer k) override;
    bool WriteTo(Output &out) const override;

private:
    sys::Stream stream_;
    // Grows without copying what it holds: a gigabyte costs a few hundred
    // page faults on Linux instead of a quarter of a million.
    sys::GrowingMemory buffer_;
    std::size_t size_ = 0;  // of the number, once read
};

}  // namespace cli
