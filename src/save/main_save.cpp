// Main: the save file's operations. Not built yet.
#include "flow/main.hpp"

#include "platform/failure.hpp"

namespace wordmole {

Data Main::ReadData() { throw platform::Failure("ReadData is not built yet"); }
void Main::SaveData(const std::string&, int) { throw platform::Failure("SaveData is not built yet"); }
void Main::SaveData(const std::string&, int, const std::string&, const std::string&) { throw platform::Failure("SaveData is not built yet"); }
void Main::SaveData(const std::string&) { throw platform::Failure("SaveData is not built yet"); }

}
