// Lines of one length made when asked for, for a listing of millions of
// lines in the tests and the benchmark: line(n) is the n-th line's text.
#pragma once

#include "widgets/listing_view.h"

#include <QString>

#include <algorithm>
#include <functional>
#include <utility>

class GeneratedLines final : public widgets::ListingView::Lines {
public:
    // Every line written by make must be exactly width characters long.
    GeneratedLines(qint64 count, qint64 width, std::function<QString(qint64)> make)
        : count_(count),
          stride_(width + 1),
          make_(std::move(make))
    {
    }

    qint64 count() const override { return count_; }
    QString line(qint64 n) const override { return make_(n); }
    qint64 length() const override { return count_ * stride_ - 1; }
    qint64 offset(qint64 line) const override { return line * stride_; }
    qint64 lineAt(qint64 offset) const override { return std::min(offset / stride_, count_ - 1); }
    QString text(qint64 from, qint64 to) const override
    {
        QString all;
        for (qint64 n = lineAt(from); n <= lineAt(to); ++n)
            all += line(n) + u'\n';
        return all.mid(from - offset(lineAt(from)), to - from);
    }

private:
    qint64 count_, stride_;
    std::function<QString(qint64)> make_;
};
