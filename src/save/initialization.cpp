// First run and upgrade. Not built yet.
#include "save/initialization.hpp"

namespace wordmole {

void Initialization::awake() {}
void Initialization::Initialize() {}
void Initialization::Updata(float) {}

}
