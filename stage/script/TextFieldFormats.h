#pragma once

#include "stage/script/Vm.h"

namespace script {

// The text formats of text fields: getTextFormat, setTextFormat, getNewTextFormat,
// setNewTextFormat, htmlText, textWidth and textHeight.
void InstallTextFieldFormats(Vm& vm);

// Grows or shrinks a field that sizes itself to its text, keeping the side its autoSize
// names in place.
void FitAutoSize(Clip* field);

// textColor = value: the colour of the whole text and of new text.
Value SetTextColor(Vm& vm, const Value& self, Args& args);

// Makes the formats of a field's text cover it again after the text changed: the new text
// takes the field's new text format.
void ResetFormats(TextFieldState& field);

}  // namespace script
