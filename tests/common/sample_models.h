#pragma once
// Tests run on each sample car model are named after the car.

#include <gtest/gtest.h>

#include <string>

#include "tools/sampledata/cars.h"

inline std::string SampleModelName(const testing::TestParamInfo<int>& info) {
  return info.param == sampledata::kMustangModel ? "Mustang" : "Cab";
}
