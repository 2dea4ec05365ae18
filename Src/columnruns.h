#pragma once
// The rule both font kinds slice their source pictures by: a run of columns
// starts at a column whose value reaches the threshold and ends at the first
// later column at or below it; a run still open at the right edge is none.

// Finds the index-th run (from 0) among the columns 0..width-1, whose values
// `value(x)` gives: its first column and the column that ended it.
template <class ColumnValue>
bool FindColumnRun(int width, float threshold, int index, ColumnValue value, int& start, int& end) {
  bool inRun = false;
  int runs = 0;
  for (int x = 0; x < width; ++x) {
    const float v = value(x);
    if (!inRun) {
      if (v >= threshold) {
        inRun = true;
        start = x;
      }
    } else if (v <= threshold) {
      inRun = false;
      if (runs == index) {
        end = x;
        return true;
      }
      ++runs;
    }
  }
  return false;
}
