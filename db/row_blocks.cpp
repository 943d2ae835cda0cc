#include "db/row_blocks.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <sys/mman.h>

namespace db {

namespace {

constexpr size_t kLargePage = size_t(2) << 20;

// Blocks let go, by their number of cells, each with every cell empty again. Datasets of
// every thread share it.
class BlockPool {
public:
    Value* take(size_t cells)
    {
        {
            const std::lock_guard lock(mutex_);
            const auto it = free_.find(cells);
            if (it != free_.end() && !it->second.empty()) {
                Value* b = it->second.back();
                it->second.pop_back();
                held_ -= cells;
                return b;
            }
        }
        return allocate(cells);
    }

    void give(Value* block, size_t cells, size_t used)
    {
        std::fill(block, block + used, Value());
        {
            const std::lock_guard lock(mutex_);
            if (held_ + cells <= RowBlocks::kPoolCells) {
                free_[cells].push_back(block);
                held_ += cells;
                return;
            }
        }
        std::destroy_n(block, cells);   // the block goes back to the system
        std::free(block);
    }

private:
    // A block of empty cells. One of a large page or more starts on a large page and asks
    // the system to back it with large pages, where a first touch faults in 2 MB at once.
    static Value* allocate(size_t cells)
    {
        const size_t bytes = cells * sizeof(Value);
        const size_t align = bytes >= kLargePage ? kLargePage : size_t(64);
        const size_t rounded = (bytes + align - 1) / align * align;
        void* memory = std::aligned_alloc(align, rounded);
        if (!memory)
            throw std::bad_alloc();
        if (align == kLargePage)
            madvise(memory, rounded, MADV_HUGEPAGE);   // a hint: without it the pages are small
        Value* block = static_cast<Value*>(memory);
        std::uninitialized_value_construct_n(block, cells);
        return block;
    }

    std::mutex mutex_;
    std::map<size_t, std::vector<Value*>> free_;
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
    // A block holds a power of two of rows, so that a cell is found with a shift and a mask:
    // a small one at most kBlockCells cells, a large one at least kLargeBlockCells.
    shift_ = 0;
    while ((size_t(2) << shift_) * width_ <= kBlockCells)
        ++shift_;
    mask_ = (size_t(1) << shift_) - 1;
    bigShift_ = shift_;
    while ((size_t(1) << bigShift_) * width_ < kLargeBlockCells)
        ++bigShift_;
    bigMask_ = (size_t(1) << bigShift_) - 1;
    smallRows_ = kSmallBlocks << shift_;
}

void RowBlocks::addBlock()
{
    blocks_.push_back(pool().take(blockCells(blocks_.size())));
}

void RowBlocks::release()
{
    size_t left = size_t(rows_) * width_;
    for (size_t k = 0; k < blocks_.size(); ++k) {
        const size_t cells = blockCells(k);
        const size_t used = std::min(left, cells);
        pool().give(blocks_[k], cells, used);
        left -= used;
    }
    blocks_.clear();
    rows_ = 0;
}

void RowBlocks::share(const RowBlocks& from, int rows)
{
    for (size_t k = blocks_.size(); k < from.blocks_.size(); ++k)
        blocks_.push_back(from.blocks_[k]);
    rows_ = rows;
}

void RowBlocks::removeRow(int r)
{
    const size_t n = size_t(rows_);
    size_t i = size_t(r);
    size_t k = 0;
    while (blockStart(k + 1) <= i)
        ++k;
    for (;; ++k) {
        const size_t end = std::min(blockStart(k + 1), n);   // past the last row of i's block
        if (i + 1 < end)
            std::move(row(int(i + 1)), row(int(end - 1)) + width_, row(int(i)));
        if (end >= n)
            break;
        std::move(row(int(end)), row(int(end)) + width_, row(int(end - 1)));   // the next block's first row comes up
        i = end;
    }
    std::fill(row(int(n - 1)), row(int(n - 1)) + width_, Value());
    --rows_;
    if (size_t(rows_) == blockStart(blocks_.size() - 1)) {
        pool().give(blocks_.back(), blockCells(blocks_.size() - 1), 0);
        blocks_.pop_back();
    }
}

}  // namespace db
