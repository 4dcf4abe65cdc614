/*
 * Gathers the lines of a run in a PowerListing, then passes it to the memo as one object.
 * AppendPowers fills the listing during the run; Show wraps it in PowerLines, which answers the
 * view's requests by line number or text offset from the shared, now read-only listing.
 */
#include "ui/memo_listing.h"

#include "widgets/listing_view.h"

#include <utility>

namespace {

// The lines of a run as the memo reads them.
class PowerLines final : public widgets::ListingView::Lines {
public:
    explicit PowerLines(std::shared_ptr<const fattorita::PowerListing> listing)
        : listing_(std::move(listing))
    {
    }

    qint64 count() const override { return static_cast<qint64>(listing_->LineCount()); }
    QString line(qint64 n) const override
    {
        return QString::fromLatin1(listing_->Line(static_cast<std::uint64_t>(n)));
    }
    qint64 length() const override { return static_cast<qint64>(listing_->TextLength()); }
    qint64 offset(qint64 line) const override
    {
        return static_cast<qint64>(listing_->LineOffset(static_cast<std::uint64_t>(line)));
    }
    qint64 lineAt(qint64 offset) const override
    {
        return static_cast<qint64>(listing_->LineAt(static_cast<std::uint64_t>(offset)));
    }
    QString text(qint64 from, qint64 to) const override
    {
        const std::string text
            = listing_->Text(static_cast<std::uint64_t>(from), static_cast<std::uint64_t>(to));
        // Latin-1 makes one QChar of each byte, so offsets need no conversion.
        return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    }

private:
    std::shared_ptr<const fattorita::PowerListing> listing_;
};

}  // namespace

MemoListing::MemoListing(widgets::ListingView &memo)
    : memo_(memo),
      lines_(std::make_shared<fattorita::PowerListing>())
{
}

// Also drops lines not yet shown: TForm1 calls it when a run throws, so a later Show cannot
// present a half-filled listing.
void MemoListing::Clear()
{
    lines_ = std::make_shared<fattorita::PowerListing>();
    memo_.clear();
}

void MemoListing::AppendPowers(
    std::uint64_t first, std::span<const fattorita::Integer> residues, fattorita::Integer k)
{
    lines_->AppendPowers(first, residues, k);
}

void MemoListing::Show()
{
    // With no lines gathered, the memo keeps its content. The exchange leaves an empty listing
    // behind, so later appends cannot alter what the memo reads.
    if (lines_->LineCount() != 0)
        memo_.setLines(std::make_shared<PowerLines>(
            std::exchange(lines_, std::make_shared<fattorita::PowerListing>())));
}
