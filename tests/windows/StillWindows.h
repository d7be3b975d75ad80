#pragma once

#include <memory>

#include "tests/windows/WindowTesting.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"

// The three windows as the program makes them, with the clocks stopped so
// that nothing changes but what a test does.
struct StillWindows {
    explicit StillWindows(const QString& programFolder)
        : main(std::make_unique<TForm1>(programFolder, TestDesktop())),
          menu(new TForm2(main->State(), main.get())),
          about(new TForm3(main.get())) {
        main->SetActionClock(false);
        main->SetLifeClock(false);
        main->SetDialogs(menu, about);
    }

    std::unique_ptr<TForm1> main;
    TForm2* menu;  // both owned by the main window
    TForm3* about;
};
