// The checker's output: a stream written through one large buffer, and the
// congruence lines written straight into it.
#pragma once

#include "evaluation/evaluation.h"
#include "system/streams.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace cli {

// Writes to a stream through one large buffer; texts larger than the buffer
// go out directly. Remembers whether any write failed.
class Output {
public:
    explicit Output(sys::Stream stream);

    void Put(std::string_view text);
    // size bytes of the file from offset from, copied by the system where it
    // can, else read and written; false if the file could not give them all
    // (a failed write shows in Flush, as for any text).
    bool PutFile(const sys::Stream &file, std::uint64_t from, std::uint64_t size);
    // Room for n more bytes (n well below the buffer's size), to be filled
    // and then committed up to its end.
    char *Reserve(std::size_t n);
    void Commit(const char *end);
    // False once any write has failed.
    bool Flush();

private:
    static constexpr std::size_t kSize = 1 << 20;

    void WriteAll(const char *data, std::size_t size);
    bool CopyByReading(const sys::Stream &file, std::uint64_t from, std::uint64_t size);

    sys::Stream stream_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    bool failed_ = false;
};

// The congruence lines, straight into the output. A run lists its places in
// order, so the place's digits are counted up in text rather than written
// anew, and the " (mod k)" that ends every line is written once.
class OutputListing final : public fattorita::Listing {
public:
    explicit OutputListing(Output &out) : out_(out) {}

    void Clear() override {}
    void AppendPowers(std::uint64_t first, std::span<const fattorita::Integer> residues,
        fattorita::Integer k) override;

private:
    void CountUp();  // the digits of the next place: the last one plus 1

    Output &out_;
    fattorita::Integer k_ = 0;
    char suffix_[6 + fattorita::kMaxDecimalLength + 2] = {};
    std::size_t suffix_length_ = 0;
    char place_[fattorita::kMaxDecimalLength + 1] = {'0'};
    std::size_t place_length_ = 1;
    std::uint64_t next_place_ = 0;
};

}  // namespace cli
