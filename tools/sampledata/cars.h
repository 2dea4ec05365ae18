#pragma once
// The two car models of the game, "Cars\mustang.car" (a fastback coupe,
// model 1) and "Cars\cab.car" (a four-door cab, model 2).

#include <memory>
#include <string>

namespace sampledata {

class CarModel;

inline constexpr int kMustangModel = 1;
inline constexpr int kCabModel = 2;

// Null when the model's paint map does not fit its paint texture.
std::unique_ptr<CarModel> BuildMustang(const std::string& fontFolder);
std::unique_ptr<CarModel> BuildCab(const std::string& fontFolder);

// Writes both below dataFolder; false when a model cannot be built or a
// file cannot be written.
bool MakeCars(const std::string& dataFolder, const std::string& fontFolder);

}  // namespace sampledata
