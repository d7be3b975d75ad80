#include "ui/Application.h"
#include "ui/FontConfigWarmUp.h"
#include "ui/ProgramFiles.h"
#include "ui/ProgramFolder.h"
#include "ui/SingleInstance.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"

int main(int argc, char** argv) {
    FontConfigWarmUp fonts;
    TApplication::PreferLightPlatform();
    TApplication application(argc, argv);
    fonts.Join();
    // The program ends when the main window closes, not when an error box or
    // a dialog closes while the main window is hidden in the tray.
    application.setQuitOnLastWindowClosed(false);

    // A second start for the same save file brings the running pet forward
    // and ends: two pets saving by turns would each replace the other's file.
    const QString programFolder = ProgramFolder();
    SingleInstance instance(FindProgramFiles(programFolder).saveFile);
    if (!instance.Claim()) {
        return 0;
    }

    TForm1 Form1(programFolder);
    QObject::connect(&instance, &SingleInstance::Called, &Form1, &TForm1::BringForward);
    auto* Form2 = new TForm2(Form1.State(), &Form1);
    auto* Form3 = new TForm3(&Form1);
    Form3->ShowSaveFile(Form1.SaveFile());
    Form1.SetDialogs(Form2, Form3);
    return application.exec();
}
