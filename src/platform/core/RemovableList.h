// RemovableList<Entry>: entries in the order they were added, which a walk may add to and remove
// from. Per-frame systems, the event bus and the physics world all keep their members this way:
// a hook run from inside a walk may enable, disable or destroy anything, the walk itself included.
//
// The rules every user relies on:
// - a walk visits the entries present when it began, in the order they were added;
// - an entry removed during a walk (even a nested one) is not visited afterwards;
// - an entry added during a walk is first visited by the next walk;
// - the order of the entries left is never changed.
//
// A removed entry's slot is left vacant (a default-constructed Entry) and the list closes the gaps
// later, when no walk is in progress: at the end of the outermost walk, or on a removal once the
// vacant slots outnumber the live ones. Removing is therefore amortised constant time, so tearing
// down a large world stays linear. Entries that know their slot are told the new one through
// `Moved` when the gaps close.
//
// Entry is anything default-constructible and testable for presence: a pointer, a Ref (one whose
// target is destroyed reads as absent and is dropped at the next compaction), a handle.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace sky::platform {

// For lists whose entries do not remember their slot.
struct SlotsNotTracked {
    template <class Entry> void operator()(Entry&, std::uint32_t) const {}
};

template <class Entry, class Moved = SlotsNotTracked> class RemovableList {
public:
    explicit RemovableList(Moved moved = {}) : moved_(std::move(moved)) {}
    RemovableList(const RemovableList&) = delete;
    RemovableList& operator=(const RemovableList&) = delete;
    RemovableList(RemovableList&&) noexcept = default;
    RemovableList& operator=(RemovableList&&) noexcept = default;

    void Reserve(std::size_t capacity) { entries_.reserve(capacity); }

    // Appends and returns the entry's slot, valid until the next compaction reports a new one.
    std::uint32_t Add(Entry entry) {
        assert(static_cast<bool>(entry) && "a vacant entry cannot be added");
        const auto slot = static_cast<std::uint32_t>(entries_.size());
        entries_.push_back(std::move(entry));
        ++live_;
        return slot;
    }

    // Vacates a slot Add returned (or Moved reported); vacating one twice does nothing.
    void RemoveAt(std::uint32_t slot) {
        assert(slot < entries_.size());
        if (!static_cast<bool>(entries_[slot])) {
            return;
        }
        entries_[slot] = Entry{};
        --live_;
        ++vacant_;
        if (vacant_ > live_) {
            Compact();
        }
    }

    // Vacates the first entry equal to `entry`; false when there is none.
    template <class Key> bool Remove(const Key& entry) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (static_cast<bool>(entries_[i]) && entries_[i] == entry) {
                RemoveAt(static_cast<std::uint32_t>(i));
                return true;
            }
        }
        return false;
    }

    template <class Key> [[nodiscard]] bool Contains(const Key& entry) const {
        for (const Entry& present : entries_) {
            if (static_cast<bool>(present) && present == entry) {
                return true;
            }
        }
        return false;
    }

    // Marks a walk in progress for as long as it lives, for callers that walk by slot themselves
    // (because what they call may move the list itself, say). Ending the outermost walk closes
    // the gaps, also when a visit unwinds.
    class Walk {
    public:
        explicit Walk(RemovableList& list) : list_(&list), end_(list.entries_.size()) { ++list.walks_; }
        ~Walk() {
            if (list_ != nullptr) {
                list_->EndWalk();
            }
        }
        Walk(Walk&& other) noexcept : list_(std::exchange(other.list_, nullptr)), end_(other.end_) {}
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        Walk& operator=(Walk&&) = delete;

        // Slots [0, End()) were filled when the walk began; later ones wait for the next walk.
        [[nodiscard]] std::size_t End() const { return end_; }

        // Lets the walk follow its list when the list itself has moved (it lives in a vector
        // that grew during a visit).
        void Follow(RemovableList& moved) { list_ = &moved; }

    private:
        RemovableList* list_;
        std::size_t end_;
    };

    [[nodiscard]] Walk BeginWalk() { return Walk(*this); }

    // Visits every present entry by reference, by the rules above.
    template <class Visit> void ForEach(Visit&& visit) {
        const Walk walk(*this);
        for (std::size_t i = 0; i < walk.End(); ++i) {
            // Indexed afresh every time: a visit may grow the vector.
            if (static_cast<bool>(entries_[i])) {
                visit(entries_[i]);
            }
        }
    }

    // A slot's entry, vacant or not; slots below Slots() are valid.
    [[nodiscard]] Entry& operator[](std::size_t slot) { return entries_[slot]; }
    [[nodiscard]] const Entry& operator[](std::size_t slot) const { return entries_[slot]; }

    // Every slot in order, vacant ones included, for readers that only look.
    [[nodiscard]] std::span<const Entry> View() const { return entries_; }

    // Slots in use, vacant ones included.
    [[nodiscard]] std::size_t Slots() const { return entries_.size(); }
    // Entries added and not removed. A Ref whose target was destroyed without being removed still
    // counts until a compaction drops it.
    [[nodiscard]] std::size_t Count() const { return live_; }
    [[nodiscard]] bool Empty() const { return live_ == 0; }
    [[nodiscard]] bool Walking() const { return walks_ > 0; }
    // The slot-keeping policy the list was made with.
    [[nodiscard]] const Moved& GetMoved() const { return moved_; }

    // Closes the gaps now, for lists whose readers see every slot (View, operator[]); during a
    // walk it waits for the walk's end as always.
    void CloseGaps() {
        if (vacant_ > 0) {
            Compact();
        }
    }

    // Removes everything; not allowed during a walk.
    void Clear() {
        assert(walks_ == 0 && "cleared during a walk");
        entries_.clear();
        live_ = 0;
        vacant_ = 0;
    }

private:
    void EndWalk() {
        assert(walks_ > 0);
        if (--walks_ == 0 && vacant_ > 0) {
            Compact();
        }
    }

    void Compact() {
        if (walks_ > 0) {
            return;
        }
        std::size_t kept = 0;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (!static_cast<bool>(entries_[i])) {
                continue;
            }
            if (kept != i) {
                entries_[kept] = std::move(entries_[i]);
                entries_[i] = Entry{};
            }
            moved_(entries_[kept], static_cast<std::uint32_t>(kept));
            ++kept;
        }
        entries_.resize(kept);
        live_ = kept;
        vacant_ = 0;
    }

    std::vector<Entry> entries_;
    [[no_unique_address]] Moved moved_;
    std::size_t live_ = 0;
    std::size_t vacant_ = 0;
    int walks_ = 0;
};

} // namespace sky::platform
