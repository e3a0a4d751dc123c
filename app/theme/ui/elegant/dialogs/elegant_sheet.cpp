#include "theme/ui/elegant/dialogs/elegant_sheet.h"

#include "toolkit/modal_presence.h"
#include "theme/app_theme.h"
#include "theme/themed_scroll_bars.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "toolkit/widgets/overlay_host.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTextEdit>
#include <QVariantAnimation>

#include <cmath>

namespace elegant_sheet_snap {

QList<qreal> snapPoints(qreal minSize, qreal initialSize, qreal maxSize)
{
    QList<qreal> points { minSize };
    if (minSize < initialSize && initialSize < maxSize)
        points.append(initialSize);
    points.append(maxSize);
    return points;
}

qreal releaseTarget(const QList<qreal>& points, qreal size, qreal velocity, qreal minSize, qreal maxSize)
{
    if (std::abs(velocity) <= kFlingVelocity) {
        qreal best = points.isEmpty() ? size : points.first();
        for (qreal point : points) {
            if (std::abs(point - size) < std::abs(best - size)) // ties keep the earlier, smaller point
                best = point;
        }
        return best;
    }
    if (velocity > kFlingVelocity) {
        std::optional<qreal> below;
        for (qreal point : points) {
            if (point < size - 0.001)
                below = point;
        }
        return below.value_or(minSize);
    }
    for (qreal point : points) {
        if (point > size + 0.001)
            return point;
    }
    return maxSize;
}

} // namespace elegant_sheet_snap

namespace {

constexpr int kSheetCenteredMaxWidth = 520;
constexpr qreal kSheetCenteredMaxHeight = 0.8;
constexpr int kSheetBottomMaxWidth = 560;
constexpr int kSheetFullTopStrip = 24;
constexpr int kSheetBlurSigma = 8;

enum class SheetStageMode { centered, bottom, full, draggable };

// Separable box blur, three passes approximate a Gaussian of `sigma`.
QImage sheetBlurred(const QImage& source, qreal sigma)
{
    const int scale = 4; // blur a quarter-size copy, then draw it stretched
    QImage image = source.scaled(std::max(1, source.width() / scale), std::max(1, source.height() / scale),
                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qreal small = sigma / scale;
    const int radius = std::max(1, int(std::lround(std::sqrt(12.0 * small * small / 3.0 + 1.0) / 2.0)));
    const int w = image.width();
    const int h = image.height();
    std::vector<QRgb> line(std::max(w, h));
    const auto pass = [&](bool horizontal) {
        const int outer = horizontal ? h : w;
        const int inner = horizontal ? w : h;
        for (int o = 0; o < outer; ++o) {
            for (int i = 0; i < inner; ++i)
                line[i] = horizontal ? image.pixel(i, o) : image.pixel(o, i);
            int sum[4] = { 0, 0, 0, 0 };
            const auto add = [&](QRgb c, int sign) {
                sum[0] += sign * qRed(c);
                sum[1] += sign * qGreen(c);
                sum[2] += sign * qBlue(c);
                sum[3] += sign * qAlpha(c);
            };
            for (int k = -radius; k <= radius; ++k)
                add(line[std::clamp(k, 0, inner - 1)], 1);
            const int span = 2 * radius + 1;
            for (int i = 0; i < inner; ++i) {
                const QRgb out = qRgba(sum[0] / span, sum[1] / span, sum[2] / span, sum[3] / span);
                if (horizontal)
                    image.setPixel(i, o, out);
                else
                    image.setPixel(o, i, out);
                add(line[std::clamp(i - radius, 0, inner - 1)], -1);
                add(line[std::clamp(i + radius + 1, 0, inner - 1)], 1);
            }
        }
    };
    for (int round = 0; round < 3; ++round) {
        pass(true);
        pass(false);
    }
    return image;
}

bool sheetIsTextField(QWidget* focus)
{
    if (!focus)
        return false;
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        return !line->isReadOnly();
    if (auto* text = qobject_cast<QTextEdit*>(focus))
        return !text->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        return !plain->isReadOnly();
    return qobject_cast<QAbstractSpinBox*>(focus) != nullptr;
}

bool sheetFocusIsTyping() { return sheetIsTextField(QApplication::focusWidget()); }

// The whole-window layer a sheet is presented on: the blurred, veiled picture of what lies behind, the
// tap-outside area, and the sheet's frame placed for its presentation.
class SheetStage : public QWidget {
public:
    SheetStage(QWidget* window, SheetStageMode mode, ElegantSheetFrame* frame)
        : mode_(mode)
        , frame_(frame)
    {
        setObjectName(QStringLiteral("ElegantSheetStage"));
        setFocusPolicy(Qt::NoFocus); // a press outside must not take the focus before it is looked at
        setAccessibleName(QStringLiteral("Dismiss"));
        if (window && window->width() > 0 && window->height() > 0) {
            QImage shot(window->size(), QImage::Format_ARGB32_Premultiplied);
            shot.fill(Qt::transparent);
            window->render(&shot);
            backdrop_ = sheetBlurred(shot, kSheetBlurSigma);
        }
        frame_->setParent(this);
        // A press on the stage hands the focus to the overlay's barrier before the press arrives here:
        // remember that it came from a text field.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
            if (sheetIsTextField(old) && (QApplication::mouseButtons() & Qt::LeftButton) && underMouse())
                typingBeforePress_ = true;
        });
    }

    SheetStageMode mode() const { return mode_; }
    ElegantSheetFrame* frame() const { return frame_; }

    // Draggable sheets: the current size as a fraction of the stage's height.
    struct Drag {
        qreal size = 0.55;
        qreal minSize = 0.35;
        qreal maxSize = 0.93;
        QList<qreal> points;
        bool dismissing = false;
    };
    Drag& drag() { return drag_; }

    void setDragSize(qreal size)
    {
        drag_.size = std::clamp(size, drag_.minSize, drag_.maxSize);
        placeFrame();
        if (drag_.size <= drag_.minSize + elegant_sheet_snap::kCloseSlack)
            dismiss();
    }

    void animateDragSize(qreal target)
    {
        if (!animation_) {
            animation_ = new QVariantAnimation(this);
            animation_->setDuration(250);
            animation_->setEasingCurve(QEasingCurve::OutCubic);
            connect(animation_, &QVariantAnimation::valueChanged, this,
                    [this](const QVariant& value) { setDragSize(value.toReal()); });
        }
        animation_->stop();
        animation_->setStartValue(drag_.size);
        animation_->setEndValue(target);
        animation_->start();
    }

    void chromeDragged(qreal deltaY)
    {
        if (mode_ != SheetStageMode::draggable || height() <= 0 || drag_.dismissing)
            return;
        if (animation_)
            animation_->stop();
        setDragSize(drag_.size - deltaY / height());
    }

    void chromeReleased(qreal velocity)
    {
        if (mode_ != SheetStageMode::draggable || drag_.dismissing)
            return;
        const qreal target
            = elegant_sheet_snap::releaseTarget(drag_.points, drag_.size, velocity, drag_.minSize, drag_.maxSize);
        if (target > drag_.minSize)
            animateDragSize(target);
        else
            dismiss();
    }

    // Closes the sheet with no value; a second request while one is under way does nothing.
    void dismiss()
    {
        if (drag_.dismissing)
            return;
        drag_.dismissing = true;
        if (!OverlayHost::close(this))
            drag_.dismissing = false;
    }

    QRect frameGeometryFor(const QSize& room) const
    {
        const int w = room.width();
        const int h = room.height();
        switch (mode_) {
        case SheetStageMode::centered: {
            const int width = std::min(kSheetCenteredMaxWidth, w);
            const int height = std::min(frame_->preferredHeight(width), int(h * kSheetCenteredMaxHeight));
            return QRect((w - width) / 2, (h - height) / 2, width, height);
        }
        case SheetStageMode::bottom: {
            const int width = std::min(kSheetBottomMaxWidth, w);
            const int height = std::min(frame_->preferredHeight(width), h);
            return QRect((w - width) / 2, h - height, width, height);
        }
        case SheetStageMode::full: {
            const int height = std::max(0, h - kSheetFullTopStrip);
            return QRect(0, h - height, w, height);
        }
        case SheetStageMode::draggable: {
            const int width = std::min(kSheetBottomMaxWidth, w);
            const int height = int(std::lround(drag_.size * h));
            return QRect((w - width) / 2, h - height, width, height);
        }
        }
        return {};
    }

    void placeFrame() { frame_->setGeometry(frameGeometryFor(size())); }

    QSize sizeHint() const override { return parentWidget() ? parentWidget()->size() : QSize(800, 600); }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            placeFrame();
        return QWidget::event(event);
    }

    void resizeEvent(QResizeEvent*) override { placeFrame(); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (!backdrop_.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(rect(), backdrop_);
        }
        painter.fillRect(rect(), AppTheme::color(this, OrloColor::sheetVeil));
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        pressedOutside_ = !frame_->geometry().contains(event->position().toPoint());
        typingAtPress_ = typingBeforePress_ || sheetFocusIsTyping();
        typingBeforePress_ = false;
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        event->accept();
        if (!pressedOutside_ || frame_->geometry().contains(event->position().toPoint()))
            return;
        pressedOutside_ = false;
        if (mode_ == SheetStageMode::centered) {
            dismiss();
            return;
        }
        // A first tap outside while typing only leaves the field; the next one closes the sheet.
        if (typingAtPress_) {
            if (sheetFocusIsTyping() && parentWidget())
                parentWidget()->setFocus(Qt::MouseFocusReason); // the overlay's barrier: Esc still works
            return;
        }
        dismiss();
    }

private:
    SheetStageMode mode_;
    ElegantSheetFrame* frame_;
    QImage backdrop_;
    Drag drag_;
    QPointer<QVariantAnimation> animation_;
    bool pressedOutside_ = false;
    bool typingAtPress_ = false;
    bool typingBeforePress_ = false;
};

SheetStage* sheetStageFor(QWidget* context, SheetStageMode mode, QWidget* body, ElegantSheetFrameParams params)
{
    auto* frame = new ElegantSheetFrame(body, std::move(params));
    auto* stage = new SheetStage(context->window(), mode, frame);
    // The close button asks the stage, so that a draggable sheet's close is not sent twice.
    QObject::connect(frame, &ElegantSheetFrame::chromeDragged, stage, [stage](qreal dy) { stage->chromeDragged(dy); });
    QObject::connect(frame, &ElegantSheetFrame::chromeReleased, stage, [stage](qreal v) { stage->chromeReleased(v); });
    return stage;
}

ElegantSheetFrameParams sheetFrameParams(const QString& title, const QString& subtitle, QWidget* footer,
                                         std::function<void(const QString&)> onSearch, const QString& searchHint)
{
    ElegantSheetFrameParams params;
    params.title = title;
    params.subtitle = subtitle;
    params.footer = footer;
    params.onSearch = std::move(onSearch);
    params.searchHint = searchHint;
    return params;
}

QWidget* sheetCenteredStage(QWidget* context, QWidget* body, ElegantSheetFrameParams params)
{
    params.kind = ElegantSheetFrameKind::modal;
    params.centered = true;
    return sheetStageFor(context, SheetStageMode::centered, body, std::move(params));
}

QWidget* sheetStandardStage(QWidget* context, QWidget* body, const QString& title, const ElegantSheetOptions& options)
{
    ElegantSheetFrameParams params
        = sheetFrameParams(title, options.subtitle, options.footer, options.onSearch, options.searchHint);
    params.scrollable = options.scrollable;
    if (ResponsiveUtils::isWindowExpanded(context))
        return sheetCenteredStage(context, body, std::move(params));
    return sheetStageFor(context, SheetStageMode::bottom, body, std::move(params));
}

QWidget* sheetDraggableStage(QWidget* context, const ElegantSheetBodyBuilder& builder, const QString& title,
                             const ElegantDraggableSheetOptions& options)
{
    auto* scroller = new QScrollArea;
    scroller->setObjectName(QStringLiteral("ElegantSheetScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->viewport()->setAutoFillBackground(false);
    ThemedScrollBars::follow(scroller);
    QWidget* body = builder ? builder(scroller) : scroller;
    if (body != scroller && !scroller->parent())
        delete scroller;
    else if (scroller->widget())
        scroller->widget()->setAutoFillBackground(false); // the sheet's card shows through
    ElegantSheetFrameParams params
        = sheetFrameParams(title, options.subtitle, options.footer, options.onSearch, options.searchHint);
    if (ResponsiveUtils::isWindowExpanded(context)) {
        params.flushBody = true;
        return sheetCenteredStage(context, body, std::move(params));
    }
    params.kind = ElegantSheetFrameKind::full;
    SheetStage* stage = sheetStageFor(context, SheetStageMode::draggable, body, std::move(params));
    SheetStage::Drag& drag = stage->drag();
    drag.minSize = options.minSize;
    drag.maxSize = options.maxSize;
    drag.size = options.initialSize;
    drag.points = elegant_sheet_snap::snapPoints(options.minSize, options.initialSize, options.maxSize);
    return stage;
}

QWidget* sheetFullStage(QWidget* context, QWidget* body)
{
    ElegantSheetFrameParams params;
    params.kind = ElegantSheetFrameKind::full;
    return sheetStageFor(context, SheetStageMode::full, body, std::move(params));
}

SheetOptions sheetKitOptions()
{
    SheetOptions options;
    options.barrierDismissible = false; // the stage covers the window and handles taps outside itself
    options.escapeDismissible = true;
    return options;
}

} // namespace

bool closeElegantSheet(QWidget* inside, const QVariant& result) { return OverlayHost::close(inside, result); }

bool dismissElegantSheet(QWidget* inside) { return OverlayHost::close(inside, QVariant()); }

// Runs one sheet: counted as an open modal from before it opens until its result is in.
static QCoro::Task<std::optional<QVariant>> runElegantSheet(OverlayHost* host, QWidget* stage)
{
    ModalPresence::instance().enter();
    const std::optional<QVariant> answer = co_await host->showSheet(stage, sheetKitOptions());
    ModalPresence::instance().exit();
    if (!answer || !answer->isValid())
        co_return std::nullopt;
    co_return answer;
}

QCoro::Task<std::optional<QVariant>> showElegantSheet(QWidget* body, QWidget* context, QString title,
                                                      ElegantSheetOptions options)
{
    OverlayHost* host = OverlayHost::of(context);
    if (!host) {
        delete body;
        delete options.footer;
        co_return std::nullopt;
    }
    QWidget* stage = sheetStandardStage(context, body, title, options);
    const std::optional<QVariant> answer = co_await runElegantSheet(host, stage);
    co_return answer;
}

QCoro::Task<std::optional<QVariant>> showElegantDraggableSheet(ElegantSheetBodyBuilder builder, QWidget* context,
                                                               QString title, ElegantDraggableSheetOptions options)
{
    OverlayHost* host = OverlayHost::of(context);
    if (!host) {
        delete options.footer;
        co_return std::nullopt;
    }
    QWidget* stage = sheetDraggableStage(context, builder, title, options);
    const std::optional<QVariant> answer = co_await runElegantSheet(host, stage);
    co_return answer;
}

QCoro::Task<std::optional<QVariant>> showElegantFullSheet(QWidget* body, QWidget* context)
{
    OverlayHost* host = OverlayHost::of(context);
    if (!host) {
        delete body;
        co_return std::nullopt;
    }
    QWidget* stage = sheetFullStage(context, body);
    const std::optional<QVariant> answer = co_await runElegantSheet(host, stage);
    co_return answer;
}
