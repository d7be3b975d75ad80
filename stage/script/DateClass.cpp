#include "stage/script/Classes.h"

namespace script {

void InstallDate(Vm& vm) {
    vm.dateProto = vm.NewObject();
}

}  // namespace script
