#include "stage/script/Heap.h"

namespace script {

// Marks without recursion, so that a long chain of objects cannot overflow the C++ stack.
void Heap::Mark(Cell* cell) {
    if (cell == nullptr || cell->marked_) {
        return;
    }
    cell->marked_ = true;
    grey_.push_back(cell);
    if (marking_) {
        return;
    }
    marking_ = true;
    while (!grey_.empty()) {
        Cell* next = grey_.back();
        grey_.pop_back();
        next->TraceCells(*this);
    }
    marking_ = false;
}

}  // namespace script
