// The smallest program with the pet's shape on screen: the pet-shaped window,
// a tray icon and two idle timers (PetShapedWindow.h). The resource budget
// compares the pet against it.
#include <QApplication>

#include "benchmarks/resources/PetShapedWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    PetShapedWindow window;
    return RunWithTrayAndTimers(app, window);
}
