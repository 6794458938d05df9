#pragma once
// Storage of a query's rows: 16-byte cells (a number, or a pointer to text
// or blob bytes kept in the query's byte blocks), allocated in chunks of
// rows that never move, with a row order on top. A row lives in a slot that
// keeps its number, so a slot is a bookmark that survives inserts and
// deletes of other rows. Rows deleted in the update cache keep their place
// in the order, hidden, so cancelling the cache puts them back where they
// were. Bytes are never freed before the store is reset: an edited text is
// simply stored again.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace db {

// Where a row stands in a query's update cache.
enum class UpdateStatus : std::uint8_t { Unmodified, Modified, Inserted, Deleted };

namespace detail {

enum class CellKind : std::uint8_t { Null, Number, Text, Blob };

struct Cell {
    union {
        double number;
        const char* bytes;  // Text and Blob: in the store's byte blocks
    };
    std::uint32_t length;
    CellKind kind;

    // Trivial, so that chunks are allocated without a pass over them; the
    // fetch writes every cell and new rows are nulled explicitly.
    Cell() = default;
    static Cell null() {
        Cell c;
        c.number = 0;
        c.length = 0;
        c.kind = CellKind::Null;
        return c;
    }
    static Cell ofNumber(double v) {
        Cell c = null();
        c.number = v;
        c.kind = CellKind::Number;
        return c;
    }
};
static_assert(sizeof(Cell) == 16, "cells must stay compact");

using Slot = std::uint32_t;
inline constexpr Slot kNoSlot = 0xFFFFFFFFu;

// Memory of a store in 64 KB pages. Freed pages go to a process-wide pool
// (up to 64 MB) that the next store takes them from, so opening a query
// again does not make the system map and zero fresh memory each time.
class PageList {
public:
    static constexpr size_t kPageSize = 64 * 1024;
    PageList() = default;
    ~PageList() { release(); }
    PageList(PageList&& o) noexcept : pages_(std::move(o.pages_)) { o.pages_.clear(); }
    PageList& operator=(PageList&& o) noexcept;
    PageList(const PageList&) = delete;
    PageList& operator=(const PageList&) = delete;

    // A block of `size` bytes (a pooled page when size is kPageSize).
    char* allocate(size_t size);
    void release();

private:
    struct Page {
        char* data;
        size_t size;
    };
    std::vector<Page> pages_;
};

class RowStore {
public:
    // Drops every row; rows get `columns` cells from now on.
    void reset(int columns);
    int columns() const { return static_cast<int>(columns_); }

    // ---- cells and bytes
    Slot newSlot();  // every cell null; not placed in the order
    Cell* cells(Slot s) { return chunks_[s >> chunkShift_] + static_cast<size_t>(s & chunkMask_) * columns_; }
    const Cell* cells(Slot s) const {
        return chunks_[s >> chunkShift_] + static_cast<size_t>(s & chunkMask_) * columns_;
    }
    Cell storeBytes(std::string_view bytes, CellKind kind) {
        if (bytes.size() > blockLeft_) return storeBytesInNewBlock(bytes, kind);
        Cell c;
        c.kind = kind;
        c.length = static_cast<std::uint32_t>(bytes.size());
        c.bytes = blockNext_;
        if (!bytes.empty()) std::memcpy(blockNext_, bytes.data(), bytes.size());
        blockNext_ += bytes.size();
        blockLeft_ -= bytes.size();
        return c;
    }
    static std::string_view bytes(const Cell& c) { return std::string_view(c.bytes, c.length); }
    // Whether two cells hold the same value.
    static bool sameValue(const Cell& a, const Cell& b);
    void copyRow(Slot from, Slot to);

    // Appends a fetched row at the end of the order and returns its cells,
    // uninitialised: the caller writes every one (fast path of open).
    Cell* appendRow() {
        const Slot s = static_cast<Slot>(meta_.size());
        Cell* row = (s & chunkMask_) == 0 ? appendChunk() : cells(s);
        meta_.push_back(Meta{kNoSlot, UpdateStatus::Unmodified, false, true});
        sequence_.push_back(s);
        dirty_ = positionsDirty_ = true;
        return row;
    }

    // ---- order of visible rows
    int count() const { return static_cast<int>(visible().size()); }
    Slot slotAt(int pos) const { return visible()[static_cast<size_t>(pos)]; }
    // Position of a visible row, or -1 (hidden, removed, unknown).
    int positionOf(Slot s) const;
    // Places a slot at a visible position (count() appends).
    void insertAt(int pos, Slot s);
    // Takes a row out of the order for good.
    void removeSlot(Slot s);
    // Hides or shows a row that stays in the order.
    void setHidden(Slot s, bool hidden);
    bool hidden(Slot s) const { return meta_[s].hidden; }

    // ---- update cache bookkeeping
    UpdateStatus status(Slot s) const { return meta_[s].status; }
    void setStatus(Slot s, UpdateStatus st) { meta_[s].status = st; }
    // Slot holding the row's values as the database has them (kNoSlot: the row
    // itself holds them).
    Slot original(Slot s) const { return meta_[s].original; }
    void setOriginal(Slot s, Slot o) { meta_[s].original = o; }
    bool inOrder(Slot s) const { return meta_[s].inOrder; }

    size_t slotCount() const { return meta_.size(); }

private:
    struct Meta {
        Slot original = kNoSlot;
        UpdateStatus status = UpdateStatus::Unmodified;
        bool hidden = false;
        bool inOrder = false;
    };
    const std::vector<Slot>& visible() const {
        if (hiddenCount_ == 0) return sequence_;
        if (dirty_) rebuildVisible();
        return visible_;
    }
    void rebuildVisible() const;
    void changed() { dirty_ = positionsDirty_ = true; }
    Cell* appendSlot();
    Cell* appendChunk();  // a chunk for the next slot; returns that slot's cells
    Cell storeBytesInNewBlock(std::string_view bytes, CellKind kind);

    size_t columns_ = 0;
    unsigned chunkShift_ = 0;  // rows per chunk: a power of two filling a page
    Slot chunkMask_ = 0;
    PageList pages_;
    std::vector<Cell*> chunks_;
    char* blockNext_ = nullptr;
    size_t blockLeft_ = 0;
    std::vector<Meta> meta_;
    std::vector<Slot> sequence_;  // every row in the order, hidden ones too
    int hiddenCount_ = 0;
    // Derived, rebuilt on demand after a change of the order.
    mutable std::vector<Slot> visible_;
    mutable std::vector<int> position_;  // by slot; -1 when not visible
    mutable bool dirty_ = false;
    mutable bool positionsDirty_ = true;
};

// Which record a query's fields read: the edit buffer while editing, a row
// looked at by a reader (peek), or the current row. Kept by the query and
// read by its fields on every access, so it is resolved inline.
struct ActiveRecord {
    const RowStore* rows = nullptr;
    const Cell* editBuffer = nullptr;
    bool editing = false;           // the query is in Edit or Insert state
    Slot peek = kNoSlot;            // a row read in place of the current one
    bool peekEdit = false;          // the edit buffer read in place of the current row
    int pos = -1;                   // the current row's position, -1 without one

    const Cell* cells() const {
        if (peekEdit) return editBuffer;
        if (peek != kNoSlot) return rows->cells(peek);
        if (editing) return editBuffer;
        if (pos < 0) return nullptr;
        return rows->cells(rows->slotAt(pos));
    }
};

}  // namespace detail
}  // namespace db
