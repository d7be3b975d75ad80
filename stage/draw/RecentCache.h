#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace stage {

// Keeps the last few values made, by key. Once all N slots are in use the
// oldest is made over. A reference handed out stays valid until its slot is
// made over.
template <typename Key, typename Value, std::size_t N>
class RecentCache {
public:
    template <typename Make>
    const Value& Get(const Key& key, Make&& make) {
        for (const Slot& slot : slots_) {
            if (slot.key == key) {
                return slot.value;
            }
        }
        if (slots_.size() < N) {
            slots_.reserve(N);  // so that no value handed out moves
            return slots_.emplace_back(Slot{key, make()}).value;
        }
        Slot& slot = slots_[next_];
        next_ = (next_ + 1) % N;
        slot.key = key;
        slot.value = make();
        return slot.value;
    }

private:
    struct Slot {
        Key key;
        Value value;
    };
    std::vector<Slot> slots_;
    std::size_t next_ = 0;  // the slot made over next once all are in use
};

}  // namespace stage
