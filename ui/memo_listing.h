// What feeds the main window's listing: a run's lines, kept by what defines
// them, handed to the memo whole.
#pragma once

#include "evaluation/evaluation.h"
#include "evaluation/power_listing.h"

#include <cstdint>
#include <memory>
#include <span>

namespace widgets {
class ListingView;
}

// The listing of a run, shown in the memo. The run's lines are kept by what
// defines them and handed to the memo in one piece before anything else is
// shown; the memo writes out only the lines on screen.
class MemoListing final : public fattorita::Listing {
public:
    explicit MemoListing(widgets::ListingView &memo);

    void Clear() override;
    void AppendPowers(std::uint64_t first, std::span<const fattorita::Integer> residues,
        fattorita::Integer k) override;
    void Show();

private:
    widgets::ListingView &memo_;
    // A fresh one for every run: a copied selection may still read the last.
    std::shared_ptr<fattorita::PowerListing> lines_;
};
