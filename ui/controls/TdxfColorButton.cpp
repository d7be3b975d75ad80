#include "ui/controls/TdxfColorButton.h"

#include <QAccessible>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QRegion>
#include <cmath>

#include "ui/controls/FittedFont.h"
#include "ui/controls/KeyboardUse.h"

namespace {

constexpr int kShadingSteps = 32;
// Clear space between the caption's ink and the oval, left and right.
constexpr double kCaptionMargin = 2;
// The dotted focus mark runs this far inside the oval's rim.
constexpr double kFocusMarkInset = 3.5;

// Whether the caption, centred, keeps the margin from the oval: the corners
// of its ink, widened by the margin, lie inside the ellipse.
bool CaptionFits(const QFontMetrics& metrics, const QString& caption, const QSize& size) {
    const QRect ink = metrics.tightBoundingRect(caption);
    const double x = (ink.width() / 2.0 + kCaptionMargin) / (size.width() / 2.0);
    const double y = (ink.height() / 2.0) / (size.height() / 2.0);
    return x * x + y * y <= 1.0;
}

QColor Mix(const QColor& from, const QColor& to, double amount) {
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * amount,
                            from.greenF() + (to.greenF() - from.greenF()) * amount,
                            from.blueF() + (to.blueF() - from.blueF()) * amount);
}

// The rectangle part of the way (0 to 1) from `rect` down to the point `focus`.
QRectF Shrunk(const QRectF& rect, QPointF focus, double amount) {
    return QRectF(QPointF(rect.left() + (focus.x() - rect.left()) * amount,
                          rect.top() + (focus.y() - rect.top()) * amount),
                  QPointF(rect.right() + (focus.x() - rect.right()) * amount,
                          rect.bottom() + (focus.y() - rect.bottom()) * amount));
}

// Nested filled ellipses from `rect` towards `focus`, their colour running
// from `outer` towards `inner` along `curve`.
void PaintShading(QPainter& painter, const QRectF& rect, QPointF focus, const QColor& outer,
                  const QColor& inner, double curve) {
    painter.setPen(Qt::NoPen);
    for (int step = 0; step < kShadingSteps; ++step) {
        const double amount = static_cast<double>(step) / kShadingSteps;
        painter.setBrush(Mix(outer, inner, std::pow(amount, curve)));
        painter.drawEllipse(Shrunk(rect, focus, amount));
    }
}

// The oval without its caption: lit from the upper left, lighter and lighter
// towards a highlight one fifth in, stopping short of white; pressed, it has a
// dent a tenth inside the rim, dark where the light cannot reach and brighter
// at its lower right.
QPixmap DrawShadedFace(QSize size, qreal ratio, const QColor& color, bool pressed) {
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face(QPointF(0, 0), size);
    const QColor base = QColor(color.red() * 3 / 5, color.green() * 3 / 5, color.blue() * 3 / 5);
    const QPointF highlight(face.width() / 5, face.height() / 5);
    PaintShading(painter, face, highlight, base, Mix(base, Qt::white, 0.92), 1.1);
    if (pressed) {
        const QRectF dent = face.adjusted(face.width() / 10, face.height() / 10, -face.width() / 10,
                                          -face.height() / 10);
        const QPointF lowerRight(face.width() * 4 / 5, face.height() * 4 / 5);
        PaintShading(painter, dent, lowerRight, base.darker(130), Mix(base, Qt::white, 0.45), 1.0);
    }
    return pixmap;
}

// The shaded oval, drawn once for each size, colour and state and then kept in
// Qt's pixmap cache: the windows show a dozen buttons of only a few kinds, and
// each face takes a few dozen antialiased fills.
QPixmap ShadedFace(QSize size, qreal ratio, const QColor& color, bool pressed) {
    const QString key = QStringLiteral("pukh-oval-%1x%2@%3-%4-%5")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(ratio)
                            .arg(color.rgba(), 0, 16)
                            .arg(pressed ? 1 : 0);
    QPixmap face;
    if (!QPixmapCache::find(key, &face)) {
        face = DrawShadedFace(size, ratio, color, pressed);
        QPixmapCache::insert(key, face);
    }
    return face;
}

}  // namespace

TdxfColorButton::TdxfColorButton(QWidget* parent) : QWidget(parent), captionFont_(font()) {
    setFocusPolicy(Qt::StrongFocus);
}

void TdxfColorButton::SetCaption(const QString& caption) {
    caption_ = caption;
    FitCaption();
    update();
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
}

void TdxfColorButton::FitCaption() {
    if (caption_.isEmpty() || width() <= 0 || height() <= 0) {
        captionFont_ = font();
        return;
    }
    captionFont_ = FittedFont(font(), [this](const QFontMetrics& metrics) {
        return CaptionFits(metrics, caption_, size());
    });
}

void TdxfColorButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        FitCaption();
    }
    QWidget::changeEvent(event);
}

void TdxfColorButton::SetColor(const QColor& color) {
    color_ = color;
    update();
}

void TdxfColorButton::SetTextColor(const QColor& color) {
    textColor_ = color;
    update();
}

void TdxfColorButton::SetButtonEnabled(bool enabled) {
    if (!enabled) {
        pressed_ = false;
    }
    if (enabled == buttonEnabled_) {
        return;
    }
    buttonEnabled_ = enabled;
    update();
    QAccessible::State changed;
    changed.disabled = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void TdxfColorButton::Press() {
    if (buttonEnabled_) {
        emit Click();
    }
}

void TdxfColorButton::SetPressed(bool pressed) {
    if (pressed != pressed_) {
        pressed_ = pressed;
        update();
    }
}

void TdxfColorButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool pressedFace = pressed_ && buttonEnabled_;
    painter.drawPixmap(0, 0, ShadedFace(size(), devicePixelRatio(), color_, pressedFace));

    painter.setFont(captionFont_);
    const int flags = Qt::AlignCenter | Qt::TextDontClip;
    const QColor ink = buttonEnabled_ ? textColor_ : palette().color(QPalette::Dark);
    if (!buttonEnabled_) {
        painter.setPen(palette().color(QPalette::Light));
        painter.drawText(rect().translated(1, 1), flags, caption_);
        painter.setPen(ink);
        painter.drawText(rect(), flags, caption_);
    } else {
        painter.setPen(ink);
        painter.drawText(pressedFace ? rect().translated(1, 1) : rect(), flags, caption_);
    }
    if (ShowsFocusMark(*this)) {
        painter.setPen(QPen(ink, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(rect()).adjusted(kFocusMarkInset, kFocusMarkInset,
                                                    -kFocusMarkInset, -kFocusMarkInset));
    }
}

void TdxfColorButton::resizeEvent(QResizeEvent*) {
    setMask(QRegion(-1, -1, width() + 2, height() + 2, QRegion::Ellipse));
    FitCaption();
}

void TdxfColorButton::mousePressEvent(QMouseEvent* event) {
    // Taken in every case: a press on the oval never reaches the window below.
    event->accept();
    if (buttonEnabled_ && event->button() == Qt::LeftButton) {
        pressed_ = true;
        update();
    }
}

void TdxfColorButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click; its release is a second click.
    mousePressEvent(event);
}

void TdxfColorButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!pressed_ || event->button() != Qt::LeftButton) {
        return;
    }
    pressed_ = false;
    update();
    if (rect().contains(event->position().toPoint())) {
        emit Click();
    }
}

void TdxfColorButton::keyPressEvent(QKeyEvent* event) {
    ShowKeyboardCues(true);
    switch (PushKeyOf(*event)) {
        case PushKey::Down:
            SetPressed(buttonEnabled_);
            break;
        case PushKey::Click:
            Press();
            break;
        case PushKey::Up:
        case PushKey::None:
            // Escape and the rest go on to the window.
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
}

void TdxfColorButton::keyReleaseEvent(QKeyEvent* event) {
    if (PushKeyOf(*event) != PushKey::Up || !pressed_) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    event->accept();
    SetPressed(false);
    Press();
}

void TdxfColorButton::focusInEvent(QFocusEvent* event) {
    NoteFocusIn(*event);
    update();
    QWidget::focusInEvent(event);
}

// A button left while Space holds it down springs back without a click.
void TdxfColorButton::focusOutEvent(QFocusEvent* event) {
    SetPressed(false);
    update();
    QWidget::focusOutEvent(event);
}
