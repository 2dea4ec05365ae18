#pragma once
// The one list type of the game: an array of pointers whose deleter decides
// whether the list owns its items. A null slot is a free slot that Add
// reuses; slots are never compacted, so an item keeps its index until its
// owner clears the slot.

#include <cstdint>
#include <cstdlib>
#include <new>

template <class T>
class TPtrArray {
 public:
  using TDeleter = void (*)(T*);

  // Deleter of lists that own their items.
  static void DeleteItem(T* item) { delete item; }
  // Deleter of lists that only borrow their items.
  static void KeepItem(T*) {}

  // A list made without arguments borrows its items; owners pass DeleteItem.
  explicit TPtrArray(unsigned int n = 0, TDeleter del = KeepItem, std::uint16_t gran = 16) {
    Init(n, del, gran);
  }
  ~TPtrArray() { Clear(); }

  TPtrArray(const TPtrArray&) = delete;
  TPtrArray& operator=(const TPtrArray&) = delete;

  // Re-initialising a list that still holds items first clears it with its
  // old deleter, so owned items are not leaked.
  void Init(unsigned int n, TDeleter del, std::uint16_t gran) {
    Clear();
    deleter = del ? del : KeepItem;
    // A granularity of 0 would divide by zero; it means "exact", like 1.
    granularity = gran ? gran : 1;
    if (n > 0) SetSize(n);
  }

  void SetSize(unsigned int n) {
    if (n == count) return;
    for (unsigned int i = n; i < count; ++i) {
      if (items[i]) deleter(items[i]);
    }
    unsigned int c = RoundedCapacity(n);
    if (c != capacity) {
      if (c == 0) {
        std::free(items);
        items = nullptr;
      } else {
        void* grown = std::realloc(items, std::size_t(c) * sizeof(T*));
        if (!grown) throw std::bad_alloc();
        items = static_cast<T**>(grown);
      }
      capacity = c;
    }
    for (unsigned int i = count; i < n; ++i) items[i] = nullptr;
    count = n;
  }

  void Clear() {
    if (capacity > 0) SetSize(0);
  }

  unsigned int Add(T* item) {
    for (unsigned int i = 0; i < count; ++i) {
      if (!items[i]) {
        items[i] = item;
        return i;
      }
    }
    unsigned int i = count;
    SetSize(GrownCount(count));
    items[i] = item;
    return i;
  }

  // A previous occupant moves to the first free slot. Setting an item into
  // the slot it already holds changes nothing (moving it would list it twice
  // and an owning list would delete it twice).
  void SetAt(T* item, unsigned int i) {
    if (i >= count) SetSize(GrownCount(i));
    T* previous = items[i];
    items[i] = item;
    if (previous && previous != item) Add(previous);
  }

  unsigned int GetCount() const { return count; }
  unsigned int GetCapacity() const { return capacity; }
  std::uint16_t GetGranularity() const { return granularity; }

  // No range check: callers stay below GetCount().
  T*& operator[](unsigned int i) { return items[i]; }
  T* const& operator[](unsigned int i) const { return items[i]; }

  // Walks every slot in use, free (null) slots included.
  T** begin() { return items; }
  T** end() { return items + count; }
  T* const* begin() const { return items; }
  T* const* end() const { return items + count; }

 private:
  static constexpr std::uint64_t MaxSlots = 0xFFFFFFFFu;

  // One more slot than index i; refuses to wrap around at the top index.
  static unsigned int GrownCount(unsigned int i) {
    if (i >= MaxSlots) throw std::bad_alloc();
    return i + 1;
  }

  // n rounded up to a multiple of the granularity; computed wide so that a
  // count near the top of the range cannot wrap to a small capacity.
  unsigned int RoundedCapacity(unsigned int n) const {
    if (n == 0 || granularity == 1) return n;
    std::uint64_t g = granularity;
    std::uint64_t c = std::uint64_t(n) - 1 + g - ((std::uint64_t(n) - 1) % g);
    if (c > MaxSlots) throw std::bad_alloc();
    return static_cast<unsigned int>(c);
  }

  T** items = nullptr;
  unsigned int count = 0;
  unsigned int capacity = 0;
  TDeleter deleter = KeepItem;
  std::uint16_t granularity = 16;
};
