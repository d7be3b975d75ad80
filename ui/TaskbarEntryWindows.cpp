#include "ui/TaskbarEntry.h"

// Windows leaves a tool window (Qt::Tool) out of the taskbar by itself.
void SetSkipTaskbar(QWidget&, bool) {}

// Windows restores the windows "Show desktop" minimised by itself.
bool ShowingDesktop() {
    return false;
}
