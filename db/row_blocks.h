#pragma once
// The cells of a dataset's rows, kept for good in blocks of a fixed number of rows. Reading a
// large statement only ever adds a block: nothing read is moved or copied again, no array
// twice the size of the rows is ever asked for, and grids read the cells where the reading
// put them.
//
// The first blocks are small, so that the many short datasets of a program cost little; a
// dataset that outgrows them goes on in large blocks, which the system backs with large pages.
// Memory handed out afresh costs a page fault per page at its first touch, and for a list of
// 800,000 wide rows the faults of ordinary pages took as long as reading the rows. The blocks
// let go (a dataset closed or read again) wait in one pool for the next reading, up to a limit.

#include "db/value.h"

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

    Value* row(int r) { return const_cast<Value*>(static_cast<const RowBlocks*>(this)->row(r)); }
    const Value* row(int r) const
    {
        const size_t i = size_t(r);
        if (i < smallRows_)
            return blocks_[i >> shift_] + (i & mask_) * width_;
        const size_t j = i - smallRows_;
        return blocks_[kSmallBlocks + (j >> bigShift_)] + (j & bigMask_) * width_;
    }
    Value& cell(int r, int column) { return row(r)[column]; }
    const Value& cell(int r, int column) const { return row(r)[column]; }

    // A row of empty cells after the last one.
    Value* appendRow()
    {
        if (size_t(rows_) == blockStart(blocks_.size()))
            addBlock();
        return row(rows_++);
    }

    // Removes row `r`; the rows after it move up by one, a block's run at a time.
    void removeRow(int r);

    // A reading on another thread fills a store of its own, and the store that shows the rows
    // takes its blocks over as they fill, without moving a cell: the reader writes only rows
    // past those it has handed over, the other side reads only those. Both have one width.
    // True when the next appendRow() starts a block, which the reader adds under the lock that
    // the taking side holds while it looks at the reader's blocks.
    bool atBlockEnd() const { return size_t(rows_) == blockStart(blocks_.size()); }
    // Takes over the blocks `from` has started since, and shows its first `rows` rows.
    void share(const RowBlocks& from, int rows);
    // Lets go of the blocks without giving them back: another store holds them now.
    void forget()
    {
        blocks_.clear();
        rows_ = 0;
    }

    // Cells a small block holds at most; a row wider than that gets a block of its own.
    static constexpr size_t kBlockCells = 8192;
    // Small blocks a store begins with, before its blocks grow large.
    static constexpr size_t kSmallBlocks = 8;
    // Cells a large block holds at least: 4 MB.
    static constexpr size_t kLargeBlockCells = (size_t(4) << 20) / sizeof(Value);
    // Cells the pool keeps at most: 256 MB.
    static constexpr size_t kPoolCells = (size_t(256) << 20) / sizeof(Value);

private:
    void addBlock();
    void release();
    // The first row of block `k`, and the cells of that block.
    size_t blockStart(size_t k) const
    {
        return k <= kSmallBlocks ? k << shift_ : smallRows_ + ((k - kSmallBlocks) << bigShift_);
    }
    size_t blockCells(size_t k) const { return (k < kSmallBlocks ? mask_ + 1 : bigMask_ + 1) * width_; }

    std::vector<Value*> blocks_;   // from the pool, which owns their memory
    int rows_ = 0;
    size_t width_ = 1;
    size_t shift_ = 0, mask_ = 0;          // rows of a small block: 1 << shift_
    size_t bigShift_ = 0, bigMask_ = 0;    // rows of a large block: 1 << bigShift_
    size_t smallRows_ = 0;                 // rows the small blocks hold together
};

}  // namespace db
