#include "stage/script/Classes.h"

namespace script {

void InstallGeometry(Vm&) {}

}  // namespace script
