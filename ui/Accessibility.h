#pragma once

// Gives the program's own controls their roles, names, values and states for
// assistive tools (screen readers on AT-SPI): the colour buttons and the
// picture that acts as a button are push buttons with a press action, the
// gauges progress bars with their value, the stage an animation, the thin
// line a separator. Qt's own widgets speak for themselves.
void InstallAccessibility();
