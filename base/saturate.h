#pragma once
// Counters kept in an int stop at the int's largest or smallest value
// instead of wrapping round: a counter a damaged save set high stays high.

#include <climits>

inline int AddSaturated(int value, int amount) {
  int sum = 0;
  if (!__builtin_add_overflow(value, amount, &sum)) return sum;
  return amount > 0 ? INT_MAX : INT_MIN;
}
