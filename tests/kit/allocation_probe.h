#pragma once
// Watches how much memory the program holds through operator new, for tests
// that an operation stays within a memory budget. The kit's tests replace
// the global operator new and delete (allocation_probe.cpp) to keep the count.

#include <cstddef>

namespace kittest {

class AllocationProbe {
 public:
  AllocationProbe();
  // The most bytes held at once since the probe was made, beyond what was
  // held when it was made.
  std::size_t Peak() const;

 private:
  std::size_t start;
};

}  // namespace kittest
