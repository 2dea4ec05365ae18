#include "platform/system.h"

namespace plat {

const char* PlatformName() { return "Linux"; }

}  // namespace plat
