#pragma once
// A table of things made before (texts of values, columns of notes), one in each slot
// that a hash picks, which starts small and grows as things are made: an export of a few
// samples sets up a few slots, a large one reaches the full table after its first few
// thousand texts.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace zt {

// Entry has `bool Used() const`, false for a default one.
template <typename Entry, int kMinBits, int kMaxBits>
class GrowingSlots {
  public:
    // The slot of a 64-bit hash, picked by its top bits. Valid until Filled.
    [[nodiscard]] Entry& Slot(uint64_t hash) {
        if (slots_.empty()) slots_.resize(size_t{1} << bits_);
        return slots_[static_cast<size_t>(hash >> (64 - bits_))];
    }
    // Called once a slot holds a newly made entry. When as many have been made as there
    // are slots, the table grows fourfold and keeps its entries, placed again by
    // hashOf(entry).
    template <typename HashOf>
    void Filled(const HashOf& hashOf) {
        if (++made_ < slots_.size() || bits_ >= kMaxBits) return;
        std::vector<Entry> old = std::exchange(slots_, {});
        bits_ = std::min(bits_ + 2, kMaxBits);
        made_ = 0;
        for (Entry& e : old)
            if (e.Used()) Slot(hashOf(e)) = std::move(e);
    }

  private:
    std::vector<Entry> slots_;
    int bits_ = kMinBits;
    size_t made_ = 0;
};

}  // namespace zt
