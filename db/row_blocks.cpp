#include "db/row_blocks.h"

#include <map>
#include <mutex>

namespace db {

namespace {

// Blocks let go, by their number of cells, each with every cell empty again. Datasets of
// every thread share it.
class BlockPool {
public:
    using Block = std::unique_ptr<Value[]>;

    Block take(size_t cells)
    {
        const std::lock_guard lock(mutex_);
        const auto it = free_.find(cells);
        if (it == free_.end() || it->second.empty())
            return std::make_unique<Value[]>(cells);
        Block b = std::move(it->second.back());
        it->second.pop_back();
        held_ -= cells;
        return b;
    }

    void give(Block block, size_t cells, size_t used)
    {
        std::fill(block.get(), block.get() + used, Value());
        const std::lock_guard lock(mutex_);
        if (held_ + cells > RowBlocks::kPoolCells)
            return;   // the block goes back to the system
        free_[cells].push_back(std::move(block));
        held_ += cells;
    }

private:
    std::mutex mutex_;
    std::map<size_t, std::vector<Block>> free_;
    size_t held_ = 0;
};

// Never destroyed: datasets that outlive every other object of the program still give their
// blocks back at the very end.
BlockPool& pool()
{
    static BlockPool& p = *new BlockPool;
    return p;
}

}  // namespace

void RowBlocks::reset(int width)
{
    release();
    width_ = size_t(std::max(width, 1));
    // A block holds at most kBlockCells cells, its row count a power of two so that a cell is
    // found with a shift and a mask.
    shift_ = 0;
    while ((size_t(2) << shift_) * width_ <= kBlockCells)
        ++shift_;
    mask_ = (size_t(1) << shift_) - 1;
}

void RowBlocks::addBlock()
{
    blocks_.push_back(pool().take(blockCells()));
}

void RowBlocks::release()
{
    const size_t cells = blockCells();
    size_t left = size_t(rows_) * width_;
    for (Block& b : blocks_) {
        const size_t used = std::min(left, cells);
        pool().give(std::move(b), cells, used);
        left -= used;
    }
    blocks_.clear();
    rows_ = 0;
}

void RowBlocks::removeRow(int r)
{
    int i = r;
    while (i + 1 < rows_) {
        const int last = std::min(int((size_t(i) | mask_) + 1), rows_);   // the end of i's block
        if (i + 1 < last) {
            std::move(row(i + 1), row(last - 1) + width_, row(i));
            i = last - 1;
        }
        if (i + 1 < rows_) {   // the next block's first row comes up into this one
            std::move(row(i + 1), row(i + 1) + width_, row(i));
            ++i;
        }
    }
    std::fill(row(rows_ - 1), row(rows_ - 1) + width_, Value());
    --rows_;
    if ((size_t(rows_) & mask_) == 0 && blocks_.size() > (size_t(rows_) >> shift_)) {
        pool().give(std::move(blocks_.back()), blockCells(), 0);
        blocks_.pop_back();
    }
}

}  // namespace db
