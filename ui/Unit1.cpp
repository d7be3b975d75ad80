#include "ui/Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPolygon>
#include <QRegion>
#include <QShowEvent>

#include "save/SaveFile.h"
#include "sim/ActionClock.h"
#include "sim/Actions.h"
#include "sim/LifeClock.h"
#include "sim/Needs.h"
#include "sim/NewPet.h"
#include "ui/CareWords.h"
#include "ui/ErrorMessage.h"
#include "ui/MovieWords.h"
#include "ui/WindowFont.h"
#include "ui/art/PetIcon.h"
#include "ui/art/Pictures.h"
#include "ui/controls/Background.h"
#include "ui/controls/FittedFont.h"
#include "ui/controls/FocusOrder.h"
#include "ui/controls/SeparatorLine.h"

namespace {

constexpr int kActionClockMs = 1000;
constexpr int kLifeClockMs = 5000;

void SetTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// A bold label's text in the window font, smaller where the font at hand is
// too wide for the label.
void SetFittedText(QLabel* label, const QString& text, int width) {
    label->setFont(FittedFont(WindowFont(true), text, width));
    label->setText(text);
}

// Presses on these controls stay with them and never move the window.
void KeepPresses(QWidget* control) {
    control->setAttribute(Qt::WA_NoMousePropagation);
}

// A slot that runs the window's handler and reports the errors it raises.
auto Reported(TForm1* window, void (TForm1::*handler)()) {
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

QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The blue buttons and what each one does.
struct Command {
    std::string_view button;
    void (TForm1::*handler)();
};

const Command kCommands[] = {
    {"BExit", &TForm1::BExitClick},
    {"dxfColorButton2", &TForm1::dxfColorButton2Click},
    {"BAbout", &TForm1::BAboutClick},
    {"dxfColorButton4", &TForm1::dxfColorButton4Click},
};

}  // namespace

TForm1::TForm1(const QString& programFolder, DesktopServices desktop)
    : files_(FindProgramFiles(programFolder)), services_(std::move(desktop)) {
    setWindowTitle(kApplicationTitle);
    setFont(WindowFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    setFixedSize(MainWindowLayout::kClientSize);
    move(MainWindowLayout::kStartPosition);
    CreateControls();
    ReportErrors([this] { FormCreate(); });
}

void TForm1::CreateControls() {
    for (const MainWindowLayout::Control& control : MainWindowLayout::kControls) {
        CreateControl(control);
    }
    Image8 = Named<TImage>("Image8");
    Image8->SetActsAsButton(true);
    connect(Image8, &TImage::Click, this, &TForm1::Image8Click);
    Label1 = Named<QLabel>("Label1");
    Label1->installEventFilter(this);
    Label3 = Named<QLabel>("Label3");
    ProcSmile = Named<TdxfProgressBar>("ProcSmile");
    ProcSmile->SetAutoDrag(true);
    ProcMedic = Named<TdxfProgressBar>("ProcMedic");
    ProgEat = Named<TdxfProgressBar>("ProgEat");
    ProgFrien = Named<TdxfProgressBar>("ProgFrien");
    ProgNight = Named<TdxfProgressBar>("ProgNight");
    ProgGig = Named<TdxfProgressBar>("ProgGig");
    Progpotr = Named<TdxfProgressBar>("Progpotr");
    ShockwaveFlash1 = Named<TShockwaveFlash>("ShockwaveFlash1");
    BExit = Named<TdxfColorButton>("BExit");
    BAbout = Named<TdxfColorButton>("BAbout");
    dxfColorButton4 = Named<TdxfColorButton>("dxfColorButton4");
    Edit1 = Named<QLineEdit>("Edit1");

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
    OrderFocusByPlace(*this);
}

template <typename Control>
Control* TForm1::Named(const char* name) const {
    return findChild<Control*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

void TForm1::CreateControl(const MainWindowLayout::Control& control) {
    using Kind = MainWindowLayout::Kind;
    const QString text = control.text != nullptr ? QString::fromUtf8(control.text) : QString();
    QWidget* widget = nullptr;
    switch (control.kind) {
        case Kind::Image: {
            auto* image = new TImage(this);
            image->SetPicture(DrawPicture(control.picture));
            image->setToolTip(text);
            widget = image;
            break;
        }
        case Kind::Title:
        case Kind::Label: {
            auto* label = new QLabel(this);
            SetFittedText(label, text, control.box.width());
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            SetTextColor(label, QColor::fromRgba(control.color));
            if (control.kind == Kind::Label) {
                KeepPresses(label);
            }
            widget = label;
            break;
        }
        case Kind::Gauge: {
            auto* gauge = new TdxfProgressBar(this);
            gauge->setToolTip(text);
            KeepPresses(gauge);
            widget = gauge;
            break;
        }
        case Kind::Stage:
            widget = new TShockwaveFlash(this);
            KeepPresses(widget);
            break;
        case Kind::CommandButton:
        case Kind::CareButton: {
            auto* button = new TdxfColorButton(this);
            const bool command = control.kind == Kind::CommandButton;
            button->SetCaption(Text(MainWindowLayout::ButtonCaption(control)));
            button->SetColor(command ? Qt::blue : Qt::white);
            button->SetTextColor(command ? Qt::yellow : Qt::black);
            KeepPresses(button);
            connect(button, &TdxfColorButton::Click, this,
                    [work = ButtonWork(control.name)] { ReportErrors(work); });
            widget = button;
            break;
        }
        case Kind::Separator:
            widget = new TSeparatorLine(this);
            break;
    }
    widget->setObjectName(QString::fromLatin1(control.name));
    widget->setGeometry(control.box);
}

// A care button opens the menu of its action group, or, for talk, chooses
// the action itself; a blue button runs its command.
std::function<void()> TForm1::ButtonWork(std::string_view name) {
    if (const ActionGroup* group = FindActionGroup(name)) {
        return [this, number = group->number] { ShowMenu(number); };
    }
    if (const Action* action = FindActionByButton(name)) {
        return [this, code = action->code] { pet_.PendingAction = code; };
    }
    for (const Command& command : kCommands) {
        if (command.button == name) {
            return [this, handler = command.handler] { (this->*handler)(); };
        }
    }
    return [] {};
}

void TForm1::FormCreate() {
    desktop_.SetOutline(QPolygon(
        QList<QPoint>(MainWindowLayout::kOutline.begin(), MainWindowLayout::kOutline.end())));
    desktop_.CreateTray(services_.trayHosts(), {PetIcon(face_), kApplicationTitle});
    notifier_ = services_.notifier(*desktop_.Tray()).release();
    notifier_->setParent(this);
    connect(notifier_, &TNotifier::Clicked, &desktop_, &DesktopRules::ShowWindow);
    show();
    Edit1->resize(Edit1->width(), MainWindowLayout::kSeparatorHeight);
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
    ShowCare(state);
    CallForCare(state);
}

// The tray's face and tooltip, and the window icon, show the pet's needs now.
// The icons change only when the face does.
void TForm1::ShowCare(const PetState& state) {
    TTrayIcon* tray = desktop_.Tray();
    if (tray == nullptr) {
        return;
    }
    const Needs needs = NeedsOf(state);
    const Face face = FaceOf(needs);
    TrayLook look = tray->Look();
    if (face != face_) {
        face_ = face;
        look.icon = PetIcon(face_);
    }
    look.toolTip = TrayToolTip(state, needs);
    tray->SetLook(look);
    ShowWindowIcon();
}

// The window icon is the tray's face. The window takes its first one after
// its first frame: drawn at six sides and sent to the window system, it
// would only delay that frame, and none is drawn for a face the loaded pet
// doesn't show.
void TForm1::ShowWindowIcon() {
    const TTrayIcon* tray = desktop_.Tray();
    if (!framePainted_ || tray == nullptr) {
        return;
    }
    const QIcon& face = tray->Look().icon;
    if (windowIcon().cacheKey() != face.cacheKey()) {
        setWindowIcon(face);
    }
    // The windows made later (dialogs, error boxes) carry the round face. It
    // is set once this window has its own, so that no window draws it only
    // to be given another.
    if (QApplication::windowIcon().isNull()) {
        QApplication::setWindowIcon(ApplicationIcon());
    }
}

void TForm1::CallForCare(const PetState& state) {
    if (notifier_ == nullptr) {
        return;
    }
    for (const CareCall& call : careCalls_.Next(state, NeedsOf(state), CurrentSight())) {
        if (call.kind == CareCall::Kind::Notify) {
            notifier_->Notify(call.text);
        } else {
            QApplication::alert(this);
        }
    }
}

// The calls follow the window in and out of sight, not only the life ticks:
// a pet put out of sight in need calls as it goes.
void TForm1::CallForCareWhenSeen() {
    QMetaObject::invokeMethod(
        this, [this] { CallForCare(pet_); }, Qt::QueuedConnection);
}

Sight TForm1::CurrentSight() const {
    if (!isVisible() || isMinimized()) {
        return Sight::Hidden;
    }
    return isActiveWindow() ? Sight::Active : Sight::Inactive;
}

void TForm1::ShowAge(int age) {
    SetFittedText(Label3, QString::number(age), Label3->width());
    // Read alone, the number says nothing; its name carries the caption beside it.
    Label3->setAccessibleName(Named<QLabel>("Label2")->text() + u' ' + Label3->text());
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
    ShockwaveFlash1->setAccessibleName(MovieInWords(name));
    // Sleep, waking and the end of a life come with a movie, between life ticks.
    ShowCare(pet_);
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
    ShowModal(menu_);
}

// Once the window closes, the focus is back on the button that opened it.
void TForm1::ShowModal(QDialog* dialog) {
    if (dialog == nullptr) {
        return;
    }
    const QPointer<QWidget> opener = focusWidget();
    dialog->exec();
    // Not every window manager hands the keys back to a tool window.
    if (isVisible()) {
        activateWindow();
    }
    if (opener != nullptr) {
        opener->setFocus(Qt::OtherFocusReason);
    }
}

void TForm1::dxfColorButton2Click() {
    PrepareSaveFolder(files_);
    SavePet(pet_, IniPath());
}

void TForm1::dxfColorButton4Click() {
    NewPet(pet_, *this);
}

void TForm1::BAboutClick() {
    ShowModal(about_);
}

void TForm1::BExitClick() {
    close();
}

void TForm1::Image8Click() {
    desktop_.Minimise();
}

void TForm1::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (desktop_.PaintsOutlineOnly()) {
        painter.setClipRegion(mask());
    }
    PaintGradientBackground(painter, width(), height());
    if (!framePainted_) {
        framePainted_ = true;
        QMetaObject::invokeMethod(this, &TForm1::ShowWindowIcon, Qt::QueuedConnection);
    }
}

void TForm1::mousePressEvent(QMouseEvent* event) {
    FormMouseDown(event);
}

void TForm1::mouseMoveEvent(QMouseEvent* event) {
    desktop_.ContinueDrag(event->globalPosition().toPoint());
}

void TForm1::mouseReleaseEvent(QMouseEvent*) {
    desktop_.EndDrag();
}

void TForm1::FormMouseDown(QMouseEvent* event) {
    desktop_.StartDrag(event->globalPosition().toPoint());
}

void TForm1::Label1MouseDown(QMouseEvent* event) {
    desktop_.StartDrag(event->globalPosition().toPoint());
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label1 && (event->type() == QEvent::MouseButtonPress ||
                              event->type() == QEvent::MouseButtonDblClick)) {
        Label1MouseDown(static_cast<QMouseEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event) {
    CallForCareWhenSeen();
    if (!event->spontaneous()) {
        desktop_.WindowAboutToShow();
    }
    QWidget::showEvent(event);
}

void TForm1::hideEvent(QHideEvent* event) {
    CallForCareWhenSeen();
    QWidget::hideEvent(event);
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        desktop_.WindowStateChanged();
        CallForCareWhenSeen();
        // Nobody sees a minimised window: its stage stops drawing, as it
        // does while the window is hidden.
        if (ShockwaveFlash1 != nullptr) {
            ShockwaveFlash1->setVisible(!isMinimized());
        }
    }
    QWidget::changeEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    event->accept();
    QCoreApplication::quit();
}
