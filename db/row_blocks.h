#pragma once
// The cells of a dataset's rows, kept in blocks of a fixed number of rows. Reading a large
// statement only ever adds a block: nothing read is moved or copied again, and no array
// twice the size of the rows is ever asked for.

#include "db/value.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace db {

class RowBlocks {
public:
    // A new, empty store of rows of `width` cells.
    void reset(int width)
    {
        blocks_.clear();
        rows_ = 0;
        width_ = std::max(width, 1);
        // A block holds about kBlockCells cells, its row count a power of two so that a cell is
        // found with a shift and a mask.
        shift_ = 0;
        while ((size_t(2) << shift_) * width_ <= kBlockCells)
            ++shift_;
        mask_ = (size_t(1) << shift_) - 1;
    }

    int rows() const { return rows_; }

    Value* row(int r) { return &blocks_[size_t(r) >> shift_][(size_t(r) & mask_) * width_]; }
    const Value* row(int r) const { return &blocks_[size_t(r) >> shift_][(size_t(r) & mask_) * width_]; }
    Value& cell(int r, int column) { return row(r)[column]; }
    const Value& cell(int r, int column) const { return row(r)[column]; }

    // A row of empty cells after the last one.
    Value* appendRow()
    {
        if ((size_t(rows_) & mask_) == 0 && size_t(rows_) >> shift_ == blocks_.size())
            blocks_.push_back(std::make_unique<Value[]>((mask_ + 1) * width_));
        return row(rows_++);
    }

    // Removes row `r`; the rows after it move up by one.
    void removeRow(int r)
    {
        for (int i = r; i + 1 < rows_; ++i)
            std::move(row(i + 1), row(i + 1) + width_, row(i));
        std::fill(row(rows_ - 1), row(rows_ - 1) + width_, Value());
        --rows_;
        if ((size_t(rows_) & mask_) == 0 && blocks_.size() > (size_t(rows_) >> shift_))
            blocks_.pop_back();
    }

private:
    static constexpr size_t kBlockCells = 8192;

    std::vector<std::unique_ptr<Value[]>> blocks_;
    int rows_ = 0;
    size_t width_ = 1;
    size_t shift_ = 0;
    size_t mask_ = 0;
};

}  // namespace db
