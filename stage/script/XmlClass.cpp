#include "stage/script/Classes.h"

namespace script {

void InstallXml(Vm& vm) {
    vm.xmlNodeProto = vm.NewObject();
    vm.xmlProto = vm.heap.Make<Object>(vm.xmlNodeProto);
}

}  // namespace script
