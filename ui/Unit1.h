#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>

#include "sim/PetState.h"
#include "sim/PetView.h"
#include "stage/TShockwaveFlash.h"
#include "ui/CareCalls.h"
#include "ui/DesktopRules.h"
#include "ui/DesktopServices.h"
#include "ui/MainWindowLayout.h"
#include "ui/ProgramFiles.h"
#include "ui/ProgramFolder.h"
#include "ui/TImage.h"
#include "ui/TrayIcon.h"
#include "ui/art/PetFace.h"
#include "ui/controls/TdxfColorButton.h"
#include "ui/controls/TdxfProgressBar.h"

// The main window: the pet's gauges, stage and buttons and the two clocks.
// It is the simulation's view and hands its buttons to the actions; it is
// built from MainWindowLayout, and DesktopRules keeps its place on the
// desktop (tray, minimising, dragging). Its controls carry their names as
// object names.
class TForm1 : public QWidget, public PetView {
    Q_OBJECT
public:
    // programFolder ends with "/"; file.ini and pic/ are looked for there first.
    explicit TForm1(const QString& programFolder = ProgramFolder(),
                    DesktopServices desktop = RealDesktop());

    PetState& State() { return pet_; }
    const MovieName& CurrentMovie() const { return movie_; }
    // The file the pet is loaded from and saved to.
    const QString& SaveFile() const { return files_.saveFile; }

    // The action menu and the About window, shown modally by the buttons.
    void SetDialogs(QDialog* menu, QDialog* about);

    // Shows the window from the tray or the taskbar, in front.
    void BringForward() { desktop_.ShowWindow(); }

    void ShowStats(const PetState& state) override;
    void ShowAge(int age) override;
    void OtklBut() override;
    void VklBut() override;
    void EnableNewButton() override;
    void PlayMovie(const MovieName& name) override;
    void SetActionClock(bool on) override;
    void SetLifeClock(bool on) override;

public slots:
    void Timer1Timer();
    void Timer2Timer();

    void dxfColorButton2Click();
    void dxfColorButton4Click();
    void BAboutClick();
    void BExitClick();

    void Image8Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreateControl(const MainWindowLayout::Control& control);
    std::function<void()> ButtonWork(std::string_view name);
    template <typename Control>
    Control* Named(const char* name) const;
    void FormCreate();
    void FormMouseDown(QMouseEvent* event);
    void Label1MouseDown(QMouseEvent* event);
    std::string IniPath() const;
    void ShowMenu(int group);
    void ShowModal(QDialog* dialog);
    void ShowCare(const PetState& state);
    void ShowWindowIcon();
    void CallForCare(const PetState& state);
    void CallForCareWhenSeen();
    Sight CurrentSight() const;

    ProgramFiles files_;
    DesktopServices services_;
    TNotifier* notifier_ = nullptr;
    CareCalls careCalls_;
    Face face_ = Face::Content;
    bool framePainted_ = false;
    PetState pet_;
    MovieName movie_;
    QDialog* menu_ = nullptr;
    QDialog* about_ = nullptr;
    DesktopRules desktop_{*this};

    TImage* Image8 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    TdxfProgressBar* ProcSmile = nullptr;
    TdxfProgressBar* ProcMedic = nullptr;
    TdxfProgressBar* ProgEat = nullptr;
    TdxfProgressBar* ProgFrien = nullptr;
    TdxfProgressBar* ProgNight = nullptr;
    TdxfProgressBar* ProgGig = nullptr;
    TdxfProgressBar* Progpotr = nullptr;
    TShockwaveFlash* ShockwaveFlash1 = nullptr;
    TdxfColorButton* BExit = nullptr;
    TdxfColorButton* BAbout = nullptr;
    TdxfColorButton* dxfColorButton4 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
};
