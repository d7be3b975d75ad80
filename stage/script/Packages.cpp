/*
 * Finds or makes a named package object under the global flash object, creating flash itself on
 * first need and hiding both from for-in loops.
 */
#include "stage/script/Classes.h"

namespace script {

Object* Package(Vm& vm, std::string_view name) {
    Object* flash = vm.global->Get(vm, "flash").ObjectOrNull();
    if (flash == nullptr) {
        flash = vm.NewObject();
        vm.global->Define(vm, "flash", Value(flash), kDontEnum);
    }
    // A name holding something other than an object counts as absent and is overwritten.
    Object* package = flash->Get(vm, name).ObjectOrNull();
    if (package == nullptr) {
        package = vm.NewObject();
        flash->Define(vm, name, Value(package), kDontEnum);
    }
    return package;
}

}  // namespace script
