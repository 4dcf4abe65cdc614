#include "cli/cli_input.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace cli {

namespace {

using fattorita::DecimalFold;

// A file is read in pieces of this size: each is folded while it is still
// in the processor's cache.
constexpr std::size_t kFilePiece = std::size_t(1) << 17;
// The most a read from a stream asks for.
constexpr std::size_t kStreamPiece = std::size_t(1) << 20;

// The number of bytes an ending "\n" or "\r\n" takes, of the last ones.
std::size_t LineEnding(const char *last, std::size_t available)
{
    if (available == 0 || last[available - 1] != '\n')
        return 0;
    return available >= 2 && last[available - 2] == '\r' ? 2 : 1;
}

}  // namespace

std::unique_ptr<NumberInput> NumberInput::Open(sys::Stream stream)
{
    switch (stream.WhatItIs()) {
    case sys::Stream::Kind::kNone:
        return nullptr;
    case sys::Stream::Kind::kFile:
        if (const std::optional<sys::Stream::Extent> extent = stream.FileExtent()) {
            char last[2];
            const std::uint64_t tail
                = std::max(extent->position, extent->end - std::min<std::uint64_t>(extent->end, 2));
            const auto wanted = static_cast<std::size_t>(extent->end - tail);
            if (stream.ReadAt(last, wanted, tail) != wanted)
                return nullptr;
            return std::make_unique<FileNumber>(
                stream, extent->position, extent->end - LineEnding(last, wanted));
        }
        break;
    case sys::Stream::Kind::kPipe:
        // A pipe's writer and this reader take turns less often with more
        // room between them; a pipe that keeps its size is read all the same.
        stream.WidenPipe(kStreamPiece);
        break;
    case sys::Stream::Kind::kOther:
        break;
    }
    return std::make_unique<StreamNumber>(stream);
}

std::optional<DecimalFold> FileNumber::Fold(fattorita::Integer k)
{
    return fattorita::FoldInHalves(end_ - start_, [this, k](std::uint64_t from, std::uint64_t to) {
        return FoldRange(k, start_ + from, start_ + to);
    });
}

std::optional<DecimalFold> FileNumber::FoldRange(
    fattorita::Integer k, std::uint64_t from, std::uint64_t to) const
{
    DecimalFold fold(k);
    const std::unique_ptr<char[]> piece(new char[kFilePiece]);
    while (from < to) {
        const std::optional<std::size_t> got = file_.ReadAt(piece.get(),
            static_cast<std::size_t>(std::min<std::uint64_t>(kFilePiece, to - from)), from);
        if (!got || *got == 0)
            return std::nullopt;  // unreadable, or shorter than it was
        fold.Add(std::string_view(piece.get(), *got));
        from += *got;
    }
    return fold;
}

bool FileNumber::WriteTo(Output &out) const { return out.PutFile(file_, start_, end_ - start_); }

std::optional<DecimalFold> StreamNumber::Fold(fattorita::Integer k)
{
    // Each piece is read into a small buffer and copied on: on the machines
    // measured, the system's own copy into a large buffer ran at a fifth of
    // this speed.
    DecimalFold fold(k);
    const std::unique_ptr<char[]> piece(new char[kStreamPiece]);
    std::size_t folded = 0;
    for (;;) {
        const std::optional<std::size_t> got = stream_.Read(piece.get(), kStreamPiece);
        if (!got)
            return std::nullopt;
        if (*got == 0)
            break;
        if (!buffer_.Reserve(size_ + *got))
            throw std::bad_alloc();
        std::memcpy(buffer_.data() + size_, piece.get(), *got);
        size_ += *got;
        // All but the last two bytes, which may yet be the line ending.
        if (size_ > folded + 2) {
            fold.Add(std::string_view(buffer_.data() + folded, size_ - 2 - folded));
            folded = size_ - 2;
        }
        // Once a character is no digit, no sentence will be written, and of
        // the rest only how many digits end the text counts, which the fold
        // keeps: what it has read is let go, so that a stream that is wrong
        // from the start (/dev/zero) is read in the memory of a piece.
        if (!fold.all_digits() && folded > 0) {
            std::memmove(buffer_.data(), buffer_.data() + folded, size_ - folded);
            size_ -= folded;
            folded = 0;
        }
    }
    size_ -= LineEnding(buffer_.data(), size_);
    if (size_ > folded)
        fold.Add(std::string_view(buffer_.data() + folded, size_ - folded));
    return fold;
}

bool StreamNumber::WriteTo(Output &out) const
{
    out.Put(std::string_view(buffer_.data(), size_));
    return true;
}

}  // namespace cli
