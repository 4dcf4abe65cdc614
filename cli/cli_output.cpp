/*
 * Gathers output in one buffer and hands it to the stream when the next piece does not fit or on
 * Flush. Large texts and file copies go around the buffer, so what it holds is written first to
 * keep the bytes in order. Once a write fails, later ones are dropped and Flush keeps returning
 * false. The listing builds its lines in place through Reserve and Commit.
 */
#include "cli/cli_output.h"

#include <algorithm>
#include <cstring>

namespace cli {

Output::Output(sys::Stream stream) : stream_(stream), buffer_(new char[kSize]) {}

void Output::Put(std::string_view text)
{
    if (text.empty())
        return;  // an empty text may have no data at all
    if (text.size() > kSize - used_) {
        Flush();
        if (text.size() >= kSize) {
            WriteAll(text.data(), text.size());
            return;
        }
    }
    std::memcpy(buffer_.get() + used_, text.data(), text.size());
    used_ += text.size();
}

bool Output::PutFile(const sys::Stream &file, std::uint64_t from, std::uint64_t size)
{
    // Also leaves the buffer free for CopyByReading, which reads the file into it from its start
    // and would overwrite pending text.
    Flush();
    // A failed output still gives true: false is kept for a file that came up short.
    if (failed_ || size == 0)
        return true;
    switch (stream_.CopyFrom(file, from, size)) {
    case sys::Stream::Copy::kDone:
        return true;
    case sys::Stream::Copy::kShort:
        return false;
    case sys::Stream::Copy::kFailed:
        failed_ = true;
        return true;
    case sys::Stream::Copy::kNotHere:
        return CopyByReading(file, from, size);
    }
    return true;
}

bool Output::CopyByReading(const sys::Stream &file, std::uint64_t from, std::uint64_t size)
{
    while (size > 0 && !failed_) {
        const std::optional<std::size_t> got = file.ReadAt(
            buffer_.get(), static_cast<std::size_t>(std::min<std::uint64_t>(size, kSize)), from);
        if (!got || *got == 0)
            return false;
        WriteAll(buffer_.get(), *got);
        from += *got;
        size -= *got;
    }
    return true;
}

char *Output::Reserve(std::size_t n)
{
    if (n > kSize - used_)
        Flush();
    return buffer_.get() + used_;
}

void Output::Commit(const char *end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }

bool Output::Flush()
{
    WriteAll(buffer_.get(), used_);
    used_ = 0;
    return !failed_;
}

void Output::WriteAll(const char *data, std::size_t size)
{
    if (size > 0 && !failed_ && !stream_.Write(data, size))
        failed_ = true;
}

void OutputListing::AppendPowers(
    std::uint64_t first, std::span<const fattorita::Integer> residues, fattorita::Integer k)
{
    if (k != k_) {
        k_ = k;
        char *end = std::copy_n(" (mod ", 6, suffix_);
        end = fattorita::WriteDecimal(end, static_cast<std::uint64_t>(k));
        end = std::copy_n(")\n", 2, end);
        suffix_length_ = static_cast<std::size_t>(end - suffix_);
    }
    // Calls that follow on from each other keep the digits CountUp left; any other first place is
    // written afresh.
    if (first != next_place_) {
        place_length_ = static_cast<std::size_t>(fattorita::WriteDecimal(place_, first) - place_);
        next_place_ = first;
    }
    for (const fattorita::Integer residue : residues) {
        // The extra byte is for the newline that ends the suffix.
        char *out = out_.Reserve(fattorita::kMaxPowerLineLength + 1);
        out = std::copy_n("10^", 3, out);
        out = std::copy_n(place_, place_length_, out);
        out = std::copy_n(" = ", 3, out);
        out = fattorita::WriteDecimal(out, static_cast<std::uint64_t>(residue));
        out = std::copy_n(suffix_, suffix_length_, out);
        out_.Commit(out);
        CountUp();
    }
}

// Trailing nines become zeros and the digit before them goes up: 199 gives 200. If all were nines,
// i reaches 0 and a 1 goes in front: 99 gives 00, then 100.
void OutputListing::CountUp()
{
    ++next_place_;
    std::size_t i = place_length_;
    while (i > 0 && place_[i - 1] == '9')
        place_[--i] = '0';
    if (i > 0) {
        ++place_[i - 1];
    } else {
        std::memmove(place_ + 1, place_, place_length_);
        place_[0] = '1';
        ++place_length_;
    }
}

}  // namespace cli
