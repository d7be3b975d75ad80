#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "stage/script/Vm.h"

namespace script {

// Each global class fills its constructor and prototype on the machine's global object.
void InstallObject(Vm& vm);
void InstallFunction(Vm& vm);
void InstallGlobalFunctions(Vm& vm);
void InstallArray(Vm& vm);
void InstallString(Vm& vm);
void InstallNumber(Vm& vm);
void InstallBoolean(Vm& vm);
void InstallMath(Vm& vm);
void InstallDate(Vm& vm);
void InstallError(Vm& vm);
void InstallMovieClip(Vm& vm);
void InstallDrawingMethods(Vm& vm, Object* movieClipProto);
void InstallStageObjects(Vm& vm);
void InstallXml(Vm& vm);
void InstallGeometry(Vm& vm);
// flash.geom.Transform, and MovieClip's transform from SWF 8.
void InstallTransform(Vm& vm);
void InstallNetStream(Vm& vm);
// The metadata an FLV file's first onMetaData script tag holds, or an empty object.
Value FlvMetadata(Vm& vm, std::string_view file);
void InstallBitmapData(Vm& vm);
// A copy of a BitmapData's pixels for the display to show; null for what is not one (or one
// disposed of), or when the copies shown would pass their budget.
std::shared_ptr<const BitmapPixels> PixelsOf(Vm& vm, const Value& bitmap);
void InstallBroadcaster(Vm& vm);
void InstallSound(Vm& vm);
// Calls onSoundComplete of the Sound objects whose voices came to their end.
void FinishSounds(Vm& vm);
void InstallTextField(Vm& vm);
void InstallStyleSheet(Vm& vm);
void InstallTextFieldOptions(Vm& vm);
// TextField.styleSheet, in front of the text accessors InstallTextField made.
void InstallTextFieldStyleSheet(Vm& vm);
// The HTML with each element the sheet styles (by tag, then by class) wrapped in the
// textformat, font, b, i and u markup of its style, and paragraphs given its alignment, so
// that a field's own reading of HTML shows it. Values the element sets itself win.
std::string StyledHtml(Vm& vm, Object* sheet, const std::string& html);
void InstallSelection(Vm& vm);
void InstallTextSnapshot(Vm& vm);
void InstallContextMenu(Vm& vm);
void InstallExternalInterface(Vm& vm);
void InstallFileReference(Vm& vm);
void InstallLocalConnection(Vm& vm);

// Shared by the interpreter and the classes.
bool IsInstance(Vm& vm, const Value& object, const Value& constructor);
void SetInterfaces(Vm& vm, Object* prototype, const std::vector<Value>& interfaces);
// The names a for-in loop visits: own then inherited, each once, newest first.
std::vector<std::string> EnumerationKeys(Vm& vm, Object* object);
// Uniform in [0, 1), from the machine's own generator.
double RandomUnit(Vm& vm);
// GetURL2: loads variables or a movie from the movie's folder, or does nothing.
void LoadFromScript(Vm& vm, Clip* from, const std::string& url, const Value& target,
                    std::uint8_t flags);
// A String wrapper holding text.
Object* MakeStringObject(Vm& vm, const std::string& text);
// Gives a finished load to its object: variables set, then onData or onLoad as the class has.
void FinishLoad(Vm& vm, const Value& target, const std::optional<std::string>& text,
                bool variablesOnClip);
void InstallLoadVars(Vm& vm);
// The load method of LoadVars, XML and StyleSheet: the file the URL names, read from the
// movie's folder, reaches the object's onData when the load finishes.
Value LoadText(Vm& vm, const Value& self, Args& args);
void InstallMovieClipLoader(Vm& vm);
// What became of MovieClipLoader's load numbered `load`, told to its listeners: the file came
// into the clip (onLoadStart, onLoadProgress, onLoadComplete), the clip's first frame ran
// (onLoadInit, which ends the load), or there was nothing to load (onLoadError, which ends it).
void ClipLoadStarted(Vm& vm, int load, Clip* clip, double bytes);
void ClipLoadInitialised(Vm& vm, int load, Clip* clip);
void ClipLoadFailed(Vm& vm, int load, Clip* clip);
// Text with & < > " ' written as XML entities.
std::string XmlEscaped(std::string_view text);
// The package flash.<name>, made on first use.
Object* Package(Vm& vm, std::string_view name);
// Makes an object listen to broadcasts (AsBroadcaster.initialize).
void InitializeBroadcaster(Vm& vm, Object* object);
// Gives the keyboard focus to `target` (null: to nothing) and tells Selection's listeners.
void MoveFocus(Vm& vm, Clip* target);
// A new text field bound to a variable: sets the variable from the field's text when the
// variable is unset, else shows the variable's value.
void BindTextVariable(Vm& vm, Clip* field);

}  // namespace script
