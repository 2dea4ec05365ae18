/*
 * Keeps the entries most recent first, either by swapping a repeated address to the front or by
 * shifting every entry down.
 */
#include "launcher/recentaddresses.h"

#include <utility>

void TRecentAddresses::Add(const std::string& address) {
  for (int i = 0; i < kCount; ++i) {
    if (Entries[i] != address) continue;
    if (i > 0) std::swap(Entries[0], Entries[i]);
    return;
  }
  for (int i = kCount - 1; i > 0; --i) Entries[i] = std::move(Entries[i - 1]);
  Entries[0] = address;
}
