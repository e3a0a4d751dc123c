#include "shell/windows_caption_overlay.h"

#include "theme/active_theme.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "shell/page_top_bar.h"
#include "shell/window_management.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr char16_t kCaptionMinimizeGlyph = 0xE11C; // minus
constexpr char16_t kCaptionCloseGlyph = 0xE1B2;    // x
constexpr char16_t kCaptionMaximizeGlyph = 0xE167; // square
constexpr char16_t kCaptionRestoreGlyph = 0xE09E;  // two squares

QString captionButtonName(QChar glyph)
{
    switch (glyph.unicode()) {
    case kCaptionMinimizeGlyph:
        return QStringLiteral("Minimize");
    case kCaptionCloseGlyph:
        return QStringLiteral("Close");
    case kCaptionMaximizeGlyph:
        return QStringLiteral("Maximize");
    case kCaptionRestoreGlyph:
        return QStringLiteral("Restore");
    default:
        return {};
    }
}

ValueNotifier<int>*& captionCountOverride()
{
    static ValueNotifier<int>* count = nullptr;
    return count;
}

WindowsCaptionOverlay::MaximizeButtonFactory& captionMaximizeFactory()
{
    static WindowsCaptionOverlay::MaximizeButtonFactory factory;
    return factory;
}

// The strip along the top that moves the window.
class CaptionDragStrip : public QWidget {
public:
    explicit CaptionDragStrip(std::function<WindowManagement*()> wm, QWidget* parent)
        : QWidget(parent)
        , wm_(std::move(wm))
    {
        setObjectName(QStringLiteral("CaptionDragStrip"));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { drag_.press(event); }
    void mouseMoveEvent(QMouseEvent* event) override { drag_.move(event, wm_); }
    void mouseReleaseEvent(QMouseEvent* event) override { drag_.release(event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { drag_.doubleClick(event, wm_); }

private:
    std::function<WindowManagement*()> wm_;
    WindowDragGesture drag_;
};

} // namespace

ValueNotifier<int>& PageTopBarMountSeam::mountedCount()
{
    return captionCountOverride() ? *captionCountOverride() : PageTopBar::mountedCount();
}

void PageTopBarMountSeam::setMountedCount(ValueNotifier<int>* count)
{
    captionCountOverride() = count;
}

CaptionButton::CaptionButton(QChar glyph, std::function<void()> onPressed, bool isClose, QWidget* parent)
    : PressableWidget(parent)
    , glyph_(glyph)
    , onPressed_(std::move(onPressed))
    , isClose_(isClose)
{
    setFixedSize(kWidth, kHeight);
    setAccessibleName(captionButtonName(glyph));
}

QColor CaptionButton::backgroundFor(bool isClose, bool hovered, bool pressed, bool dark)
{
    if (isClose && (hovered || pressed))
        return OrloTokens::color(OrloColor::captionCloseHover, dark);
    if (pressed)
        return OrloTokens::color(OrloColor::captionPressed, dark);
    if (hovered)
        return OrloTokens::color(OrloColor::captionHover, dark);
    return Qt::transparent;
}

QColor CaptionButton::glyphFor(bool isClose, bool hovered, bool pressed, bool dark)
{
    if (isClose && (hovered || pressed))
        return OrloTokens::color(OrloColor::inkOnAccent, dark);
    if (pressed || hovered)
        return OrloTokens::color(OrloColor::captionGlyphActive, dark);
    return OrloTokens::color(OrloColor::captionGlyph, dark);
}

QColor CaptionButton::backgroundColor() const
{
    return backgroundFor(isClose_, isHovered(), isPressed(), AppTheme::isDark(this));
}

QColor CaptionButton::glyphColor() const
{
    return glyphFor(isClose_, isHovered(), isPressed(), AppTheme::isDark(this));
}

void CaptionButton::trigger()
{
    if (onPressed_)
        onPressed_();
}

void CaptionButton::mousePressEvent(QMouseEvent* event)
{
    // The caption takes every press, so none reaches the window behind it.
    PressableWidget::mousePressEvent(event);
    event->accept();
}

void CaptionButton::mouseReleaseEvent(QMouseEvent* event)
{
    PressableWidget::mouseReleaseEvent(event);
    event->accept();
}

void CaptionButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), backgroundColor());
    AppIcons::paintGlyph(painter, QRectF(rect()), glyph_, 16, glyphColor());
}

void WindowsCaptionOverlay::setMaximizeButtonFactory(MaximizeButtonFactory factory)
{
    captionMaximizeFactory() = std::move(factory);
}

WindowsCaptionOverlay::WindowsCaptionOverlay(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , child_(child)
{
    setObjectName(QStringLiteral("WindowsCaptionOverlay"));
    if (child)
        child->setParent(this);
    strip_ = new CaptionDragStrip([this] { return wm_; }, this);
    buttons_ = new QWidget(this);
    buttons_->setObjectName(QStringLiteral("CaptionButtons"));
    auto* row = new QHBoxLayout(buttons_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    minimize_ = new CaptionButton(QChar(kCaptionMinimizeGlyph), [this] { if (wm_) wm_->minimize(); }, false, buttons_);
    minimize_->setObjectName(QStringLiteral("CaptionMinimize"));
    close_ = new CaptionButton(QChar(kCaptionCloseGlyph), [this] { if (wm_) wm_->close(); }, true, buttons_);
    close_->setObjectName(QStringLiteral("CaptionClose"));
    row->addWidget(minimize_);
    row->addWidget(close_);
    buttons_->setFixedSize(kButtonsWidth, kBarHeight);
    connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, [this] { rebuild(); });
    rebuild();
}

QWidget* WindowsCaptionOverlay::dragStrip() const
{
    return strip_->isVisibleTo(this) ? strip_ : nullptr;
}

void WindowsCaptionOverlay::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (started_)
        return;
    started_ = true;
    wm_ = WindowManagement::create(window(), this);
    connect(wm_, &WindowManagement::maximized, this, [this] {
        maximized_ = true;
        rebuild();
    });
    connect(wm_, &WindowManagement::unmaximized, this, [this] {
        maximized_ = false;
        rebuild();
    });
    syncMaximized();
    watchCount();
    rebuild();
}

void WindowsCaptionOverlay::syncMaximized()
{
    QPointer<WindowsCaptionOverlay> self(this);
    QCoro::connect(wm_->isMaximized(), this, [self](bool maximized) {
        if (!self)
            return;
        self->maximized_ = maximized;
        self->rebuild();
    });
}

void WindowsCaptionOverlay::watchCount()
{
    ValueNotifier<int>* count = &PageTopBarMountSeam::mountedCount();
    if (count == watchedCount_)
        return;
    disconnect(countLink_);
    watchedCount_ = count;
    countLink_ = connect(count, &ChangeNotifier::changed, this, [this] { rebuild(); });
}

void WindowsCaptionOverlay::rebuild()
{
    if (started_)
        watchCount();
    const bool dark = AppTheme::isDark(this);
    if (!maximize_ || shownRestore_ != maximized_ || shownDark_ != dark) {
        auto* row = static_cast<QHBoxLayout*>(buttons_->layout());
        if (maximize_)
            delete maximize_.data();
        std::function<void()> onPressed;
        if (maximized_)
            onPressed = [this] { if (wm_) wm_->restore(); };
        else
            onPressed = [this] { if (wm_) wm_->maximize(); };
        QWidget* made = nullptr;
        if (const MaximizeButtonFactory& factory = captionMaximizeFactory())
            made = factory(maximized_, dark, onPressed);
        if (!made)
            made = new CaptionButton(QChar(maximized_ ? kCaptionRestoreGlyph : kCaptionMaximizeGlyph), onPressed, false);
        made->setFixedSize(CaptionButton::kWidth, CaptionButton::kHeight);
        made->setObjectName(maximized_ ? QStringLiteral("CaptionRestore") : QStringLiteral("CaptionMaximize"));
        if (made->accessibleName().isEmpty())
            made->setAccessibleName(maximized_ ? QStringLiteral("Restore") : QStringLiteral("Maximize"));
        row->insertWidget(1, made);
        maximize_ = made;
        shownRestore_ = maximized_;
        shownDark_ = dark;
    }
    strip_->setVisible(PageTopBarMountSeam::mountedCount().value() == 0);
    layOut();
    update();
}

void WindowsCaptionOverlay::layOut()
{
    if (child_)
        child_->setGeometry(rect());
    strip_->setGeometry(0, 0, std::max(0, width() - kButtonsWidth), kBarHeight);
    buttons_->move(width() - kButtonsWidth, 0);
    strip_->raise();
    buttons_->raise();
}

void WindowsCaptionOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}
