#pragma once

#include "stage/script/TextFormat.h"
#include "stage/script/Vm.h"

namespace script {

// A new TextFormat object holding the format's values (unset ones null).
Object* NewTextFormatObject(Vm& vm, const TextFormat& format);
// The values an object sets as a TextFormat would: null and undefined leave a value unset.
TextFormat TextFormatFromObject(Vm& vm, Object* object);

void InstallTextFormat(Vm& vm);

}  // namespace script
