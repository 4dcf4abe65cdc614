// The congruence lines of a run as plain strings, a line each: what the
// tests compare the window's and the checker's listings with.
#pragma once

#include "evaluation/evaluation.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace reference {

class LineList final : public fattorita::Listing {
public:
    void Clear() override { lines.clear(); }
    void AppendPowers(std::uint64_t first, std::span<const fattorita::Integer> residues,
        fattorita::Integer k) override
    {
        char line[fattorita::kMaxPowerLineLength];
        for (const fattorita::Integer residue : residues)
            lines.emplace_back(line,
                static_cast<std::size_t>(
                    fattorita::WritePowerLine(line, first++, residue, k) - line));
    }

    std::vector<std::string> lines;
};

}  // namespace reference
