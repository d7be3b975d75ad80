#include "ui/Unit1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <QShowEvent>
#include <QWindow>

#include "save/SaveFile.h"
#include "sim/ActionClock.h"
#include "sim/Actions.h"
#include "sim/LifeClock.h"
#include "sim/NewPet.h"
#include "ui/ErrorMessage.h"
#include "ui/TaskbarEntry.h"
#include "ui/WindowFont.h"
#include "ui/art/Pictures.h"
#include "ui/controls/Background.h"

namespace {

constexpr QSize kClientSize(297, 332);
constexpr QPoint kStartPosition(368, 135);
constexpr int kActionClockMs = 1000;
constexpr int kLifeClockMs = 5000;

// Menu groups the care buttons open.
constexpr int kFoodGroup = 1;
constexpr int kMedicineGroup = 2;
constexpr int kPlayGroup = 3;
constexpr int kNeedsGroup = 5;

// The cut-corner outline. It reaches beyond the window, whose own edges cut it.
const QPolygon kOutline{{0, 20},    {100, 0},   {200, 0},   {300, 20},
                        {300, 320}, {200, 340}, {100, 340}, {0, 320}};

template <typename Control>
Control* Place(Control* control, const char* name, const QRect& geometry) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    return control;
}

void SetTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// Presses on these controls stay with them and never move the window.
void KeepPresses(QWidget* control) {
    control->setAttribute(Qt::WA_NoMousePropagation);
}

Qt::WindowFlags MainWindowFlags(bool trayPresent) {
    // With a tray the window is a tool window: no taskbar entry, the tray icon
    // brings it back. Without one it keeps its taskbar entry.
    return Qt::FramelessWindowHint | (trayPresent ? Qt::Tool : Qt::Window);
}

// A slot that runs the window's handler and reports the errors it raises.
template <typename Window>
auto Reported(Window* window, void (Window::*handler)()) {
    return [window, handler] { ReportErrors([window, handler] { (window->*handler)(); }); };
}

void SetTimerRunning(QTimer& timer, bool on) {
    if (timer.isActive() == on) {
        return;
    }
    if (on) {
        timer.start();
    } else {
        timer.stop();
    }
}

}  // namespace

TForm1::TForm1(const QString& programFolder, TrayProbe trayProbe)
    : files_(FindProgramFiles(programFolder)), trayProbe_(trayProbe) {
    setWindowTitle(kApplicationTitle);
    setFont(WindowFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    setFixedSize(kClientSize);
    move(kStartPosition);
    CreateControls();
    ReportErrors([this] { FormCreate(); });
}

void TForm1::CreateControls() {
    const auto image = [this](const char* name, Picture picture, const QRect& box) {
        auto* control = Place(new TImage(this), name, box);
        control->SetPicture(DrawPicture(picture));
        return control;
    };
    Image1 = image("Image1", Picture::Mood, {136, 32, 20, 20});
    Image2 = image("Image2", Picture::Health, {136, 56, 20, 20});
    Image3 = image("Image3", Picture::Food, {128, 80, 33, 20});
    Image4 = image("Image4", Picture::Company, {120, 104, 41, 20});
    Image5 = image("Image5", Picture::Sleep, {120, 128, 41, 20});
    Image6 = image("Image6", Picture::Hygiene, {128, 152, 25, 20});
    Image7 = image("Image7", Picture::Need, {128, 176, 25, 20});
    Image8 = image("Image8", Picture::Hide, {138, 312, 17, 25});
    Image8->setToolTip(QStringLiteral("Свернуть окно"));
    connect(Image8, &TImage::Click, this, &TForm1::Image8Click);

    const auto label = [this](const char* name, const QString& text, const QRect& box,
                              const QColor& color) {
        auto* control = Place(new QLabel(text, this), name, box);
        control->setFont(WindowFont(true));
        control->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        SetTextColor(control, color);
        return control;
    };
    Label1 = label("Label1", QStringLiteral("Пухлёныш v1.1"), {104, 8, 91, 13}, Qt::white);
    Label1->installEventFilter(this);
    Label2 = label("Label2", QStringLiteral("Возраст:"), {24, 304, 54, 13}, Qt::white);
    KeepPresses(Label2);
    Label3 = label("Label3", QStringLiteral("Label3"), {80, 312, 39, 13}, Qt::red);
    KeepPresses(Label3);

    const auto gauge = [this](const char* name, const QString& tip, int top) {
        auto* control = Place(new TdxfProgressBar(this), name, {160, top, 124, 9});
        control->setToolTip(tip);
        KeepPresses(control);
        return control;
    };
    ProcSmile = gauge("ProcSmile", QStringLiteral("Настроение"), 40);
    ProcSmile->SetAutoDrag(true);
    ProcMedic = gauge("ProcMedic", QStringLiteral("Здоровье"), 64);
    ProgEat = gauge("ProgEat", QStringLiteral("Голод"), 88);
    ProgFrien = gauge("ProgFrien", QStringLiteral("Общение"), 112);
    ProgNight = gauge("ProgNight", QStringLiteral("Сон"), 136);
    ProgGig = gauge("ProgGig", QStringLiteral("Гигиена"), 160);
    Progpotr = gauge("Progpotr", QStringLiteral("Потребность"), 184);

    ShockwaveFlash1 = Place(new TShockwaveFlash(this), "ShockwaveFlash1", {96, 212, 100, 100});
    KeepPresses(ShockwaveFlash1);

    const auto button = [this](const char* name, const QString& caption, const QRect& box,
                               const QColor& color, const QColor& textColor,
                               void (TForm1::*handler)()) {
        auto* control = Place(new TdxfColorButton(this), name, box);
        control->SetCaption(caption);
        control->SetColor(color);
        control->SetTextColor(textColor);
        KeepPresses(control);
        connect(control, &TdxfColorButton::Click, this, Reported(this, handler));
        return control;
    };
    const auto command = [&button](const char* name, const QString& caption, const QRect& box,
                                   void (TForm1::*handler)()) {
        return button(name, caption, box, Qt::blue, Qt::yellow, handler);
    };
    BExit = command("BExit", QStringLiteral("Выход"), {208, 264, 57, 40}, &TForm1::BExitClick);
    dxfColorButton2 = command("dxfColorButton2", QStringLiteral("Записать"), {208, 216, 57, 40},
                              &TForm1::dxfColorButton2Click);
    BAbout = command("BAbout", QStringLiteral("Автор"), {16, 216, 65, 40}, &TForm1::BAboutClick);
    dxfColorButton4 = command("dxfColorButton4", QStringLiteral("Новая"), {16, 264, 65, 40},
                              &TForm1::dxfColorButton4Click);

    // A thin black line; being disabled, it lets presses through to the window.
    Edit1 = Place(new QLineEdit(this), "Edit1", {8, 200, 281, 19});
    Edit1->setReadOnly(true);
    Edit1->setFrame(false);
    Edit1->setEnabled(false);
    QPalette black = Edit1->palette();
    black.setColor(QPalette::All, QPalette::Base, Qt::black);
    black.setColor(QPalette::All, QPalette::Window, Qt::black);
    Edit1->setPalette(black);
    Edit1->setAutoFillBackground(true);

    const auto care = [&button](const char* name, const QString& caption, int top,
                                void (TForm1::*handler)()) {
        return button(name, caption, {16, top, 90, 25}, Qt::white, Qt::black, handler);
    };
    BEat = care("BEat", QStringLiteral("Накормить"), 32, &TForm1::BEatClick);
    BMed = care("BMed", QStringLiteral("Здоровье"), 64, &TForm1::BMedClick);
    BNastr = care("BNastr", QStringLiteral("Настроение"), 96, &TForm1::BNastrClick);
    BFri = care("BFri", QStringLiteral("Общение"), 128, &TForm1::BFriClick);
    Bpotr = care("Bpotr", QStringLiteral("Потребности"), 160, &TForm1::BpotrClick);

    const auto timer = [this](const char* name, int intervalMs, void (TForm1::*handler)()) {
        auto* control = new QTimer(this);
        control->setObjectName(QString::fromLatin1(name));
        control->setInterval(intervalMs);
        connect(control, &QTimer::timeout, this, Reported(this, handler));
        control->start();
        return control;
    };
    Timer1 = timer("Timer1", kActionClockMs, &TForm1::Timer1Timer);
    Timer2 = timer("Timer2", kLifeClockMs, &TForm1::Timer2Timer);
}

void TForm1::FormCreate() {
    setMask(QRegion(kOutline, Qt::WindingFill));
    Tray = new TTrayIcon(trayProbe_, this);
    connect(Tray, &QSystemTrayIcon::activated, this, &TForm1::TrayIconActivated);
    connect(Tray, &TTrayIcon::PresenceChanged, this, &TForm1::ApplyTrayPresence);
    setWindowFlags(MainWindowFlags(Tray->Present()));
    show();
    Edit1->resize(Edit1->width(), 2);
    LoadPet(pet_, IniPath());
    ShowAge(pet_.Age);
    PlayMovie("Default");
    ShowStats(pet_);
    pet_.DecayPhase = 0;
}

std::string TForm1::IniPath() const {
    return files_.saveFile.toStdString();
}

void TForm1::SetDialogs(QDialog* menu, QDialog* about) {
    menu_ = menu;
    about_ = about;
}

void TForm1::ShowStats(const PetState& state) {
    ProcSmile->SetPosition(state.Mood);
    ProcMedic->SetPosition(state.Health);
    ProgEat->SetPosition(state.Satiety);
    ProgFrien->SetPosition(state.Company);
    ProgNight->SetPosition(state.Rest);
    ProgGig->SetPosition(state.Hygiene);
    Progpotr->SetPosition(state.Relief);
}

void TForm1::ShowAge(int age) {
    Label3->setText(QString::number(age));
}

void TForm1::OtklBut() {
    for (QObject* child : children()) {
        if (auto* button = qobject_cast<TdxfColorButton*>(child)) {
            button->SetButtonEnabled(false);
        }
    }
    BExit->SetButtonEnabled(true);
    BAbout->SetButtonEnabled(true);
}

void TForm1::VklBut() {
    for (QObject* child : children()) {
        if (auto* button = qobject_cast<TdxfColorButton*>(child)) {
            button->SetButtonEnabled(true);
        }
    }
}

void TForm1::EnableNewButton() {
    dxfColorButton4->SetButtonEnabled(true);
}

void TForm1::PlayMovie(const MovieName& name) {
    ShockwaveFlash1->SetMovie(
        QString::fromStdString(MoviePath(files_.movieFolder.toStdString(), name)));
    movie_ = name;
}

void TForm1::SetActionClock(bool on) {
    SetTimerRunning(*Timer1, on);
}

void TForm1::SetLifeClock(bool on) {
    SetTimerRunning(*Timer2, on);
}

void TForm1::Timer1Timer() {
    ActionClockTick(pet_, *this);
}

void TForm1::Timer2Timer() {
    LifeClockTick(pet_, *this);
}

void TForm1::ShowMenu(int group) {
    pet_.MenuGroup = group;
    if (menu_ != nullptr) {
        menu_->exec();
    }
}

void TForm1::BEatClick() {
    ShowMenu(kFoodGroup);
}

void TForm1::BMedClick() {
    ShowMenu(kMedicineGroup);
}

void TForm1::BNastrClick() {
    ShowMenu(kPlayGroup);
}

void TForm1::BFriClick() {
    pet_.PendingAction = kTalkAction;
}

void TForm1::BpotrClick() {
    ShowMenu(kNeedsGroup);
}

void TForm1::dxfColorButton2Click() {
    PrepareSaveFolder(files_);
    SavePet(pet_, IniPath());
}

void TForm1::dxfColorButton4Click() {
    NewPet(pet_, *this);
}

void TForm1::BAboutClick() {
    if (about_ != nullptr) {
        about_->exec();
    }
}

void TForm1::BExitClick() {
    close();
}

void TForm1::Image8Click() {
    if (TrayPresent()) {
        hide();
    } else {
        showMinimized();
    }
}

void TForm1::TrayIconActivated(QSystemTrayIcon::ActivationReason reason) {
    if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::Context) {
        return;
    }
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

bool TForm1::TrayPresent() const {
    return Tray != nullptr && Tray->Present();
}

void TForm1::ApplyTrayPresence(bool present) {
    const bool shown = isVisible();
    setWindowFlags(MainWindowFlags(present));
    // A window hidden to a tray that has gone would be out of reach: bring it back.
    if (shown || !present) {
        show();
    }
}

void TForm1::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintGradientBackground(painter, width(), height());
}

void TForm1::mousePressEvent(QMouseEvent* event) {
    FormMouseDown(event);
}

void TForm1::mouseMoveEvent(QMouseEvent* event) {
    if (manualMove_) {
        move(event->globalPosition().toPoint() - manualMoveOffset_);
    }
}

void TForm1::mouseReleaseEvent(QMouseEvent*) {
    manualMove_ = false;
}

void TForm1::FormMouseDown(QMouseEvent* event) {
    DragWindow(event->globalPosition().toPoint());
}

void TForm1::Label1MouseDown(QMouseEvent* event) {
    DragWindow(event->globalPosition().toPoint());
}

void TForm1::DragWindow(const QPoint& globalPress) {
    QWindow* window = windowHandle();
    if (window != nullptr && window->startSystemMove()) {
        return;
    }
    manualMove_ = true;
    manualMoveOffset_ = globalPress - pos();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label1 && (event->type() == QEvent::MouseButtonPress ||
                              event->type() == QEvent::MouseButtonDblClick)) {
        Label1MouseDown(static_cast<QMouseEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Each mapping of the window renews its request to stay off the taskbar while
// the tray holds the way back.
void TForm1::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        SetSkipTaskbar(*this, TrayPresent());
    }
    QWidget::showEvent(event);
}

void TForm1::changeEvent(QEvent* event) {
    // With a tray, minimising hides the window to it instead.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && TrayPresent()) {
        hide();
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    QWidget::changeEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    event->accept();
    QCoreApplication::quit();
}
