#pragma once
// Rows being read, kept in blocks of a fixed number of rows: reading a large statement only
// ever adds a block, so nothing read is moved or copied while the rows keep coming, and no
// array twice the size of the rows is ever asked for. Once the statement is done, the rows
// move in one pass into an array of exactly their size.

#include "db/value.h"

#include <memory>
#include <vector>

namespace db {

class RowBlocks {
public:
    explicit RowBlocks(int width) : width_(size_t(width > 0 ? width : 1))
    {
        // A block holds about kBlockCells cells.
        rowsPerBlock_ = std::max<size_t>(1, kBlockCells / width_);
    }

    int rows() const { return rows_; }

    // A row of empty cells after the last one.
    Value* appendRow()
    {
        const size_t inBlock = size_t(rows_) % rowsPerBlock_;
        if (inBlock == 0)
            blocks_.push_back(std::make_unique<Value[]>(rowsPerBlock_ * width_));
        ++rows_;
        return &blocks_.back()[inBlock * width_];
    }

    // Moves every cell, row after row, to the end of `cells`, giving each block back as soon
    // as it is empty.
    void moveTo(std::vector<Value>& cells)
    {
        cells.reserve(cells.size() + size_t(rows_) * width_);
        size_t left = size_t(rows_) * width_;
        for (auto& block : blocks_) {
            const size_t n = std::min(left, rowsPerBlock_ * width_);
            for (size_t i = 0; i < n; ++i)
                cells.push_back(std::move(block[i]));
            left -= n;
            block.reset();
        }
        blocks_.clear();
        rows_ = 0;
    }

private:
    static constexpr size_t kBlockCells = 8192;

    std::vector<std::unique_ptr<Value[]>> blocks_;
    int rows_ = 0;
    size_t width_;
    size_t rowsPerBlock_;
};

}  // namespace db
