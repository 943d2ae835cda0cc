#pragma once
// The cells of a dataset's rows, kept for good in blocks of a fixed number of rows. Reading a
// large statement only ever adds a block: nothing read is moved or copied again, no array
// twice the size of the rows is ever asked for, and grids read the cells where the reading
// put them.
//
// The blocks of rows let go (a dataset closed or read again) wait in one pool for the next
// reading, up to a limit: memory the system hands out afresh costs a page fault per
// page at first touch, which for a list of 100,000 wide rows took longer than reading them.

#include "db/value.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace db {

class RowBlocks {
public:
    RowBlocks() = default;
    ~RowBlocks() { release(); }
    RowBlocks(const RowBlocks&) = delete;
    RowBlocks& operator=(const RowBlocks&) = delete;

    // A new, empty store of rows of `width` cells; the blocks held so far go to the pool.
    void reset(int width);

    int rows() const { return rows_; }

    Value* row(int r) { return &blocks_[size_t(r) >> shift_][(size_t(r) & mask_) * width_]; }
    const Value* row(int r) const { return &blocks_[size_t(r) >> shift_][(size_t(r) & mask_) * width_]; }
    Value& cell(int r, int column) { return row(r)[column]; }
    const Value& cell(int r, int column) const { return row(r)[column]; }

    // A row of empty cells after the last one.
    Value* appendRow()
    {
        if ((size_t(rows_) & mask_) == 0 && size_t(rows_) >> shift_ == blocks_.size())
            addBlock();
        return row(rows_++);
    }

    // Removes row `r`; the rows after it move up by one, a block's run at a time.
    void removeRow(int r);

    // Cells a block holds at most; a row wider than that gets a block of its own.
    static constexpr size_t kBlockCells = 8192;
    // Cells the pool keeps at most: 256 MB.
    static constexpr size_t kPoolCells = (size_t(256) << 20) / sizeof(Value);

private:
    using Block = std::unique_ptr<Value[]>;

    void addBlock();
    void release();
    size_t blockCells() const { return (mask_ + 1) * width_; }

    std::vector<Block> blocks_;
    int rows_ = 0;
    size_t width_ = 1;
    size_t shift_ = 0;
    size_t mask_ = 0;
};

}  // namespace db
