#pragma once

class QFocusEvent;
class QKeyEvent;
class QWidget;

// Focus marks are drawn only once the keyboard has been used in the program,
// so that a mouse user's windows look exactly as they would without them.
bool KeyboardCuesShown();
// Switched on by the first key press or focus moved by Tab; the widget with
// the focus is repainted to show or drop its mark.
void ShowKeyboardCues(bool shown);
// Focus that came by Tab or Shift+Tab shows the cues.
void NoteFocusIn(const QFocusEvent& event);
// Whether the widget draws its focus mark now.
bool ShowsFocusMark(const QWidget& widget);

// What a key does to a push button: Space presses it down and clicks on its
// release, Enter and Return click at once. Repeats of a held key do nothing.
enum class PushKey { None, Down, Up, Click };
PushKey PushKeyOf(const QKeyEvent& event);
