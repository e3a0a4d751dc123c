#include "theme/ui/elegant/figures/figure_tooltip.h"

#include "theme/app_theme.h"
#include "theme/color_math.h"

#include <QCursor>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWidget>

namespace {

Clock* figureTooltipClock = nullptr;

constexpr int kFigureTipPadH = 10;
constexpr int kFigureTipPadV = 6;
constexpr int kFigureTipMaxWidth = 320;

TextStyle figureTipStyle()
{
    return TextStyle { {}, 12, 400, 0.2, 1.4, std::nullopt };
}

// The bubble: a dark rounded box (light in the dark theme) with the text wrapped at 320.
class FigureTipBubble : public QWidget {
public:
    FigureTipBubble(const QString& text, const QWidget* themeSource)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
        , text_(text)
        , themeSource_(themeSource)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("figureTooltip"));
        const QFontMetricsF fm(figureTipStyle().font());
        const QRectF r = fm.boundingRect(QRectF(0, 0, kFigureTipMaxWidth, 1000), Qt::TextWordWrap, text_);
        resize(qCeil(r.width()) + 2 * kFigureTipPadH, qCeil(r.height()) + 2 * kFigureTipPadV);
    }
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), OrloRadius::kSm, OrloRadius::kSm);
        p.fillPath(path, ColorMath::withAlpha(AppTheme::txtPrimary(themeSource_), 0.92));
        p.setPen(AppTheme::bgCard(themeSource_));
        p.setFont(figureTipStyle().font());
        p.drawText(QRectF(rect()).adjusted(kFigureTipPadH, kFigureTipPadV, -kFigureTipPadH, -kFigureTipPadV),
                   Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, text_);
    }

private:
    QString text_;
    QPointer<const QWidget> themeSource_;
};

} // namespace

FigureTooltip::FigureTooltip(QWidget* host, int delayMs)
    : QObject(host)
    , host_(host)
    , delayMs_(delayMs)
{
    host_->installEventFilter(this);
}

FigureTooltip::~FigureTooltip()
{
    delete bubble_;
}

void FigureTooltip::setClock(Clock* clock)
{
    figureTooltipClock = clock;
}

Clock& FigureTooltip::clock()
{
    return figureTooltipClock ? *figureTooltipClock : Clock::system();
}

void FigureTooltip::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    if (!isActive()) {
        timer_.stop();
        hide();
    } else if (bubble_) {
        hide();
        show();
    }
}

bool FigureTooltip::isShown() const
{
    return bubble_ && bubble_->isVisible();
}

QWidget* FigureTooltip::bubble() const
{
    return bubble_;
}

bool FigureTooltip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == host_) {
        switch (event->type()) {
        case QEvent::Enter:
            arm(static_cast<QEnterEvent*>(event)->globalPosition().toPoint());
            break;
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::Hide:
        case QEvent::EnabledChange:
            timer_.stop();
            hide();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void FigureTooltip::arm(const QPoint& globalPos)
{
    anchor_ = globalPos;
    hide();
    if (!wouldShow())
        return;
    timer_ = clock().singleShot(delayMs_, this, [this] { show(); });
}

void FigureTooltip::show()
{
    if (!wouldShow() || !host_->isVisible())
        return;
    auto* bubble = new FigureTipBubble(text_, host_);
    QPoint at = anchor_ + QPoint(0, 20);
    if (const QScreen* screen = host_->screen()) {
        const QRect area = screen->availableGeometry();
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - bubble->width())));
        if (at.y() + bubble->height() > area.bottom())
            at.setY(anchor_.y() - 8 - bubble->height());
    }
    bubble->move(at);
    bubble_ = bubble;
    bubble->show();
}

void FigureTooltip::hide()
{
    if (bubble_) {
        bubble_->hide();
        bubble_->deleteLater();
        bubble_ = nullptr;
    }
}
