#include "ui/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "stage/TShockwaveFlash.h"
#include "ui/TImage.h"
#include "ui/controls/SeparatorLine.h"
#include "ui/controls/TdxfColorButton.h"
#include "ui/controls/TdxfProgressBar.h"

namespace {

// A control whose tooltip is its name: the tooltip is not said again as its
// description.
class TooltipNamed : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    QString text(QAccessible::Text kind) const override {
        switch (kind) {
            case QAccessible::Name:
                return widget()->accessibleName().isEmpty() ? widget()->toolTip()
                                                            : widget()->accessibleName();
            case QAccessible::Description:
                return widget()->accessibleDescription();
            default:
                return QAccessibleWidget::text(kind);
        }
    }
};

// A control pressed as a push button is: it offers the press action while it
// can be pressed. The press from an assistive tool comes while the tool waits
// for the answer, so the control's work (a modal menu among it) runs once
// that answer has gone.
template <typename Base>
class Pressable : public Base {
public:
    using Base::Base;

    QStringList actionNames() const override {
        QStringList names = Base::actionNames();
        if (CanPress()) {
            names.prepend(QAccessibleActionInterface::pressAction());
        }
        return names;
    }

    void doAction(const QString& action) override {
        if (action != QAccessibleActionInterface::pressAction()) {
            Base::doAction(action);
        } else if (CanPress()) {
            QMetaObject::invokeMethod(
                Base::widget(), [this] { Press(); }, Qt::QueuedConnection);
        }
    }

protected:
    virtual bool CanPress() const = 0;
    virtual void Press() = 0;
};

class ColorButtonAccessible : public Pressable<QAccessibleWidget> {
public:
    explicit ColorButtonAccessible(TdxfColorButton* button)
        : Pressable(button, QAccessible::Button) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return Button()->Caption();
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.disabled = state.disabled || !Button()->ButtonEnabled();
        return state;
    }

protected:
    bool CanPress() const override { return Button()->ButtonEnabled(); }
    void Press() override { Button()->Press(); }

private:
    TdxfColorButton* Button() const { return static_cast<TdxfColorButton*>(widget()); }
};

class GaugeAccessible : public TooltipNamed, public QAccessibleValueInterface {
public:
    explicit GaugeAccessible(TdxfProgressBar* gauge)
        : TooltipNamed(gauge, QAccessible::ProgressBar) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) {
            return QString::number(Gauge()->ShownValue());
        }
        return TooltipNamed::text(kind);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return TooltipNamed::interface_cast(type);
    }

    QVariant currentValue() const override { return Gauge()->ShownValue(); }
    // The gauge shows the pet; nobody sets it from outside.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return TdxfProgressBar::kMaximum; }
    QVariant minimumValue() const override { return TdxfProgressBar::kMinimum; }
    QVariant minimumStepSize() const override { return 0; }

private:
    TdxfProgressBar* Gauge() const { return static_cast<TdxfProgressBar*>(widget()); }
};

// A picture is a graphic, named by its tooltip; one that acts as a button is
// a button.
class PictureAccessible : public Pressable<TooltipNamed> {
public:
    explicit PictureAccessible(TImage* image) : Pressable(image) {}

    QAccessible::Role role() const override {
        return Image()->ActsAsButton() ? QAccessible::Button : QAccessible::Graphic;
    }

protected:
    bool CanPress() const override { return Image()->ActsAsButton(); }
    void Press() override { emit Image()->Click(); }

private:
    TImage* Image() const { return static_cast<TImage*>(widget()); }
};

// A picture that only decorates: the gauge beside it says what it shows.
bool Decorates(const QWidget* widget) {
    const auto* image = qobject_cast<const TImage*>(widget);
    return image != nullptr && !image->ActsAsButton() && image->toolTip().isEmpty() &&
           image->accessibleName().isEmpty();
}

// A window of its own (the main window, the tray's icon), which Qt would
// leave as a mere client area. Its pictures that only decorate are left out:
// a screen reader would say "image" for each and nothing more.
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override { return static_cast<int>(Children().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> children = Children();
        return index >= 0 && index < children.size()
                   ? QAccessible::queryAccessibleInterface(children[index])
                   : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr ? static_cast<int>(Children().indexOf(child->object())) : -1;
    }

private:
    QList<QWidget*> Children() const {
        QList<QWidget*> children;
        for (QWidget* each : widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!each->isWindow() && !Decorates(each)) {
                children.append(each);
            }
        }
        return children;
    }
};

template <typename Control>
bool Is(const QString& className) {
    return className == QLatin1String(Control::staticMetaObject.className());
}

QAccessibleInterface* ControlAccessible(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    if (Is<TdxfColorButton>(className)) {
        return new ColorButtonAccessible(static_cast<TdxfColorButton*>(widget));
    }
    if (Is<TdxfProgressBar>(className)) {
        return new GaugeAccessible(static_cast<TdxfProgressBar*>(widget));
    }
    if (Is<TImage>(className)) {
        return new PictureAccessible(static_cast<TImage*>(widget));
    }
    if (Is<TShockwaveFlash>(className)) {
        return new QAccessibleWidget(widget, QAccessible::Animation);
    }
    if (Is<TSeparatorLine>(className)) {
        return new QAccessibleWidget(widget, QAccessible::Separator);
    }
    if (Is<QWidget>(className) && widget->isWindow()) {
        return new WindowAccessible(widget);
    }
    return nullptr;
}

}  // namespace

void InstallAccessibility() {
    QAccessible::installFactory(&ControlAccessible);
}
