#include "paneflyout/paneflyout_button.h"

#include "theme/orlo_tokens.h"
#include "toolkit/clock.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWindow>

namespace {

const QString kPaneflyoutMaximizeIcon = QStringLiteral("icon_chrome_maximize");
const QString kPaneflyoutUnmaximizeIcon = QStringLiteral("icon_chrome_unmaximize");

void paneflyoutAddRoundedRect(QPainterPath& path, const QRectF& box, qreal radius)
{
    path.addRoundedRect(box, radius, radius);
}

// One square outline 1 unit thick; the inner contour is wound the other way (odd-even fill).
QPainterPath paneflyoutMaximizePath()
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    paneflyoutAddRoundedRect(path, QRectF(3, 3, 10, 10), 1.5);
    paneflyoutAddRoundedRect(path, QRectF(4, 4, 8, 8), 0.5);
    return path;
}

// A front square outline and, behind it, the top and right edges of a second one joined by a round corner.
QPainterPath paneflyoutRestorePath()
{
    QPainterPath front;
    front.setFillRule(Qt::OddEvenFill);
    paneflyoutAddRoundedRect(front, QRectF(3, 5, 8, 8), 1.5);
    paneflyoutAddRoundedRect(front, QRectF(4, 6, 6, 6), 0.5);

    QPainterPath back;
    back.moveTo(5, 3.5);
    back.quadTo(5, 3, 5.5, 3);
    back.lineTo(10, 3);
    back.arcTo(QRectF(7, 3, 6, 6), 90, -90); // outer corner, radius 3: (10, 3) to (13, 6)
    back.lineTo(13, 10.5);
    back.quadTo(13, 11, 12.5, 11);
    back.quadTo(12, 11, 12, 10.5);
    back.lineTo(12, 6);
    back.arcTo(QRectF(8, 4, 4, 4), 0, 90); // inner corner, radius 2: (12, 6) to (10, 4)
    back.lineTo(5.5, 4);
    back.quadTo(5, 4, 5, 3.5);
    back.closeSubpath();
    return front.united(back);
}

} // namespace

Win32Rect paneflyoutRectFor(const QRectF& box, qreal ratio)
{
    return Win32Rect { qint64(box.x() * ratio), qint64(box.y() * ratio), qint64((box.x() + box.width()) * ratio),
        qint64((box.y() + box.height()) * ratio) };
}

const PaneflyoutColorScheme& PaneflyoutButton::lightBgScheme()
{
    static const PaneflyoutColorScheme scheme { Qt::transparent, OrloTokens::color(OrloColor::captionHover, false), OrloTokens::color(OrloColor::captionPressed, false) };
    return scheme;
}

const PaneflyoutColorScheme& PaneflyoutButton::darkBgScheme()
{
    static const PaneflyoutColorScheme scheme { Qt::transparent, OrloTokens::color(OrloColor::captionHover, true), OrloTokens::color(OrloColor::captionPressed, true) };
    return scheme;
}

const PaneflyoutColorScheme& PaneflyoutButton::lightIconScheme()
{
    static const PaneflyoutColorScheme scheme { OrloTokens::color(OrloColor::captionGlyphActive, false), OrloTokens::color(OrloColor::captionGlyphActive, false),
        OrloTokens::color(OrloColor::captionGlyphDim, false) };
    return scheme;
}

const PaneflyoutColorScheme& PaneflyoutButton::darkIconScheme()
{
    static const PaneflyoutColorScheme scheme { OrloTokens::color(OrloColor::captionGlyphActive, true), OrloTokens::color(OrloColor::captionGlyphActive, true),
        OrloTokens::color(OrloColor::captionGlyphDim, true) };
    return scheme;
}

PaneflyoutButton* PaneflyoutButton::maximize(PaneflyoutBrightness brightness, std::function<void()> onPressed,
    QWidget* parent, Paneflyout* client)
{
    return new PaneflyoutButton(kPaneflyoutMaximizeIcon, brightness, std::move(onPressed), parent, client);
}

PaneflyoutButton* PaneflyoutButton::unmaximize(PaneflyoutBrightness brightness, std::function<void()> onPressed,
    QWidget* parent, Paneflyout* client)
{
    return new PaneflyoutButton(kPaneflyoutUnmaximizeIcon, brightness, std::move(onPressed), parent, client);
}

PaneflyoutButton::PaneflyoutButton(QString iconName, PaneflyoutBrightness brightness, std::function<void()> onPressed,
    QWidget* parent, Paneflyout* client)
    : QWidget(parent)
    , iconName_(std::move(iconName))
    , brightness_(brightness)
    , onPressed_(std::move(onPressed))
    , client_(client ? client : &Paneflyout::instance())
    , clock_(&Clock::system())
{
    setObjectName(QStringLiteral("PaneflyoutButton"));
    setMinimumSize(kMinWidth, kMinHeight);
    client_->addListener(this);
}

PaneflyoutButton::~PaneflyoutButton()
{
    client_->removeListener(this);
}

void PaneflyoutButton::setMaximized(bool showsRestore)
{
    const QString& name = showsRestore ? kPaneflyoutUnmaximizeIcon : kPaneflyoutMaximizeIcon;
    if (name == iconName_)
        return;
    iconName_ = name;
    update();
}

void PaneflyoutButton::setBrightness(PaneflyoutBrightness brightness)
{
    if (brightness == brightness_)
        return;
    brightness_ = brightness;
    update();
}

QColor PaneflyoutButton::backgroundColor() const
{
    const PaneflyoutColorScheme& scheme = brightness_ == PaneflyoutBrightness::dark ? darkBgScheme() : lightBgScheme();
    if (active_)
        return scheme.pressed;
    return entered_ ? scheme.hover : QColor(Qt::transparent);
}

QColor PaneflyoutButton::iconColor() const
{
    const PaneflyoutColorScheme& scheme = brightness_ == PaneflyoutBrightness::dark ? darkIconScheme() : lightIconScheme();
    if (active_)
        return scheme.pressed;
    return entered_ ? scheme.hover : scheme.normal;
}

Win32Rect PaneflyoutButton::paneflyoutRect() const
{
    if (!isVisible() || !window())
        return {};
    const QPoint origin = mapTo(window(), QPoint(0, 0));
    return paneflyoutRectFor(QRectF(origin, QSizeF(size())), devicePixelRatioF());
}

void PaneflyoutButton::onPaneflyoutLocate()
{
    QPointer<PaneflyoutButton> self(this);
    Paneflyout* client = client_;
    // Measured when the delay fires; a button gone by then reports the empty rectangle.
    clock_->callAfter(kLocateDelayMs, nullptr, [self, client] {
        client->sendPaneflyoutRect(self ? self->paneflyoutRect() : Win32Rect {});
    });
}

void PaneflyoutButton::onPaneflyoutHover()
{
    setEntered(true);
}

void PaneflyoutButton::onPaneflyoutLeave()
{
    setEntered(false);
    setActive(false);
}

void PaneflyoutButton::onPaneflyoutDown()
{
    setActive(true);
}

void PaneflyoutButton::onPaneflyoutUp()
{
    setActive(false);
}

void PaneflyoutButton::onPaneflyoutClick()
{
    if (onPressed_)
        onPressed_();
}

void PaneflyoutButton::setEntered(bool value)
{
    if (value == entered_)
        return;
    entered_ = value;
    update();
}

void PaneflyoutButton::setActive(bool value)
{
    if (value == active_)
        return;
    active_ = value;
    update();
}

void PaneflyoutButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate((width() - 16) / 2.0, (height() - 16) / 2.0);
    const QPainterPath icon = iconName_ == kPaneflyoutUnmaximizeIcon ? paneflyoutRestorePath() : paneflyoutMaximizePath();
    painter.fillPath(icon, iconColor());
}
