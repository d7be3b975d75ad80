#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace script {

class Heap;

// Something the heap owns; it names the cells it keeps alive when the heap collects.
class Cell {
public:
    virtual ~Cell() = default;
    virtual void TraceCells(Heap& heap) = 0;
    // Bytes held outside the cell (pixels), counted against the budget while it lives.
    virtual std::size_t OwnedBytes() const { return 0; }

private:
    friend class Heap;
    bool marked_ = false;
};

// The script machine ran past a budget (steps, time, memory, stack): the frame's scripts stop.
struct ScriptAbort : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Owns every object the scripts make. Memory is counted by charges (an object, a property, an
// element, a string's bytes), so that a script that allocates without end stops at the limit
// instead of taking the machine's memory. Collection happens only between scripts, from the
// roots the caller names, so that no value held on a C++ stack can be lost.
class Heap {
public:
    explicit Heap(std::size_t limitBytes) : limit_(limitBytes) {}
    Heap(const Heap&) = delete;
    Heap& operator=(const Heap&) = delete;

    template <typename T, typename... A>
    T* Make(A&&... args) {
        Charge(sizeof(T) + 32);
        auto cell = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = cell.get();
        cells_.push_back(std::move(cell));
        return raw;
    }

    // Counts bytes against the budget; throws ScriptAbort past it.
    void Charge(std::size_t bytes) {
        used_ += bytes;
        if (used_ > limit_) {
            throw ScriptAbort("script memory budget exceeded");
        }
    }

    // Marks one cell and what it keeps alive.
    void Mark(Cell* cell);
    // Frees every cell not reached from the roots marked before; `recount` gives the bytes
    // each surviving cell stands for.
    template <typename Recount>
    void Sweep(Recount recount) {
        std::vector<std::unique_ptr<Cell>> kept;
        kept.reserve(cells_.size());
        used_ = 0;
        for (auto& cell : cells_) {
            if (cell->marked_) {
                cell->marked_ = false;
                used_ += recount(*cell);
                kept.push_back(std::move(cell));
            }
        }
        cells_.swap(kept);
        kept.clear();
        liveAfterSweep_ = used_;
    }
    // Whether enough was made since the last collection for one to be worth its time.
    bool WantsCollection() const { return used_ > 2 * liveAfterSweep_ + (std::size_t{4} << 20); }

    std::size_t Used() const { return used_; }
    std::size_t Limit() const { return limit_; }
    std::size_t CellCount() const { return cells_.size(); }

private:
    std::vector<std::unique_ptr<Cell>> cells_;
    std::vector<Cell*> grey_;
    std::size_t limit_;
    std::size_t used_ = 0;
    std::size_t liveAfterSweep_ = 0;
    bool marking_ = false;
};

}  // namespace script
