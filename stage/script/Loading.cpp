#include "stage/script/Classes.h"

namespace script {

void LoadFromScript(Vm&, Clip*, const std::string&, const Value&, std::uint8_t) {}

}  // namespace script
