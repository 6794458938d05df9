/*
 * Memory comes in pages taken from a shared pool, filled with row cells or with text and blob
 * bytes, and given back when the store is reset or destroyed. A change of the row order only marks
 * the derived lists stale; the next read of visible rows or positions rebuilds what it needs.
 * reset() settles how many rows a chunk holds, so it runs before rows are added, and it
 * invalidates earlier slots and cell pointers.
 */
#include "platform/db/RowStore.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace db::detail {

namespace {

// Freed pages waiting for the next store.
class PagePool {
public:
    static constexpr size_t kMaxPages = 1024;  // 64 MB

    char* take() {
        std::lock_guard lock(mutex_);
        if (free_.empty()) return nullptr;
        char* p = free_.back();
        free_.pop_back();
        return p;
    }
    // Keeps the page, or frees it when the pool is full.
    void give(char* p) {
        {
            std::lock_guard lock(mutex_);
            if (free_.size() < kMaxPages) {
                free_.push_back(p);
                return;
            }
        }
        // Outside the lock, so other threads do not wait for the heap.
        delete[] p;
    }

private:
    std::mutex mutex_;
    std::vector<char*> free_;
};

PagePool& pool() {
    // Never deleted, so a store destroyed while the process exits can still give its pages back.
    static PagePool* instance = new PagePool;  // lives as long as the process
    return *instance;
}

}  // namespace

PageList& PageList::operator=(PageList&& o) noexcept {
    if (this != &o) {
        release();
        pages_ = std::move(o.pages_);
        // The source must forget its pages, or both lists would release them.
        o.pages_.clear();
    }
    return *this;
}

char* PageList::allocate(size_t size) {
    char* p = size == kPageSize ? pool().take() : nullptr;
    if (!p) p = new char[size];
    pages_.push_back({p, size});
    return p;
}

void PageList::release() {
    for (const Page& p : pages_) {
        if (p.size == kPageSize) pool().give(p.data);
        else delete[] p.data;
    }
    pages_.clear();
}

namespace {
// Empties a list, keeping its room when it is small: a query opened again and
// again for a few rows then allocates nothing, one that held many rows gives
// their memory back.
template <typename T>
void emptyKeepingSmall(std::vector<T>& v) {
    if (v.capacity() > 256) std::vector<T>().swap(v);
    else v.clear();
}
}  // namespace

void RowStore::reset(int columns) {
    pages_.release();
    emptyKeepingSmall(chunks_);
    blockNext_ = nullptr;
    blockLeft_ = 0;
    emptyKeepingSmall(meta_);
    emptyKeepingSmall(sequence_);
    hiddenCount_ = 0;
    emptyKeepingSmall(visible_);
    emptyKeepingSmall(position_);
    dirty_ = false;
    positionsDirty_ = true;
    columns_ = static_cast<size_t>(std::max(columns, 0));
    // Counted as at least one column: with zero bytes per row the loop below would never end.
    const size_t rowBytes = sizeof(Cell) * static_cast<size_t>(std::max(columns, 1));
    // Ten columns take 160 bytes a row: 160 << 8 is 40960 and fits a page, 160 << 9 does not, so a
    // chunk holds 256 rows and slot 300 is row 44 of chunk 1.
    chunkShift_ = 0;
    while ((rowBytes << (chunkShift_ + 1)) <= PageList::kPageSize) ++chunkShift_;
    chunkMask_ = (Slot{1} << chunkShift_) - 1;
}

Slot RowStore::newSlot() {
    Cell* row = appendSlot();
    std::fill_n(row, columns_, Cell::null());
    return static_cast<Slot>(meta_.size() - 1);
}

// A slot with uninitialised cells.
Cell* RowStore::appendSlot() {
    const Slot s = static_cast<Slot>(meta_.size());
    Cell* row = (s & chunkMask_) == 0 ? appendChunk() : cells(s);
    meta_.push_back(Meta{});
    return row;
}

Cell* RowStore::appendChunk() {
    // Rounded up to a whole page so that the chunk comes from the pool; only a row wider than a
    // page asks for more.
    const size_t bytes = sizeof(Cell) * columns_ << chunkShift_;
    chunks_.push_back(reinterpret_cast<Cell*>(pages_.allocate(std::max(bytes, PageList::kPageSize))));
    return chunks_.back();
}

Cell RowStore::storeBytesInNewBlock(std::string_view bytes, CellKind kind) {
    Cell c;
    c.kind = kind;
    c.length = static_cast<std::uint32_t>(bytes.size());
    if (bytes.size() > PageList::kPageSize / 4) {
        // A large value gets a block of its own, so pages stay well filled.
        char* own = pages_.allocate(bytes.size());
        std::memcpy(own, bytes.data(), bytes.size());
        c.bytes = own;
        return c;
    }
    // The rest of the old block is given up. The value is at most a quarter page, so the second
    // storeBytes() call fits and does not come back here.
    blockNext_ = pages_.allocate(PageList::kPageSize);
    blockLeft_ = PageList::kPageSize;
    return storeBytes(bytes, kind);
}

// Kinds are compared first because the union's active member depends on them: the number 1 and the
// text "1" differ.
bool RowStore::sameValue(const Cell& a, const Cell& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
    case CellKind::Null: return true;
    case CellKind::Number: return a.number == b.number;
    case CellKind::Text:
    case CellKind::Blob: return bytes(a) == bytes(b);
    }
    return false;
}

// Text and blob cells copy only the pointer; both rows then share bytes that stay in place until
// reset().
void RowStore::copyRow(Slot from, Slot to) {
    std::copy_n(cells(from), columns_, cells(to));
}

void RowStore::rebuildVisible() const {
    visible_.clear();
    visible_.reserve(sequence_.size());
    for (Slot s : sequence_)
        if (!meta_[s].hidden) visible_.push_back(s);
    dirty_ = false;
}

// The first call after a change fills the table for all slots, later ones just look up. With slots
// 0, 1, 2 in order and 1 hidden, the positions are 0, -1, 1.
int RowStore::positionOf(Slot s) const {
    if (s >= meta_.size()) return -1;
    if (positionsDirty_) {
        position_.assign(meta_.size(), -1);
        const auto& v = visible();
        for (size_t i = 0; i < v.size(); ++i) position_[v[i]] = static_cast<int>(i);
        positionsDirty_ = false;
    }
    return position_[s];
}

void RowStore::insertAt(int pos, Slot s) {
    if (pos >= count()) {
        sequence_.push_back(s);
    } else {
        // pos counts visible rows but sequence_ also holds hidden ones, so the place is found
        // through the slot now at pos. With 5, 6, 7 in order and 6 hidden, position 1 is slot 7
        // and the new row goes between 6 and 7.
        const Slot before = slotAt(pos);
        sequence_.insert(std::find(sequence_.begin(), sequence_.end(), before), s);
    }
    meta_[s].inOrder = true;
    meta_[s].hidden = false;
    changed();
}

void RowStore::removeSlot(Slot s) {
    if (!meta_[s].inOrder) return;
    sequence_.erase(std::find(sequence_.begin(), sequence_.end(), s));
    // The count must fall with the row: visible() uses sequence_ directly only when it is zero.
    if (meta_[s].hidden) --hiddenCount_;
    meta_[s].hidden = false;
    meta_[s].inOrder = false;
    changed();
}

void RowStore::setHidden(Slot s, bool hidden) {
    // Hiding a row twice must not count it twice in hiddenCount_.
    if (meta_[s].hidden == hidden) return;
    meta_[s].hidden = hidden;
    hiddenCount_ += hidden ? 1 : -1;
    changed();
}

}  // namespace db::detail
