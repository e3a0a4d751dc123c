#include "theme/ui/elegant/surfaces/elegant_breadcrumbs.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "theme/ui/responsive/width_band.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace {
constexpr char16_t kCrumbChevron = 0xE06F;
constexpr qreal kCrumbChevronSize = 12;

// One crumb's name on one line, cut with an ellipsis when the crumb is given less than its width.
class CrumbText : public QWidget {
public:
    CrumbText(const QString& name, bool link, QWidget* parent)
        : QWidget(parent)
        , name_(name)
        , link_(link)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    TextStyle style() const { return AppTheme::labelSmall().withWeight(link_ ? 600 : 500); }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(style().font());
        return QSize(int(std::ceil(metrics.horizontalAdvance(name_))), int(std::ceil(style().lineHeight())));
    }
    QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }

    QString shown() const
    {
        return QFontMetricsF(style().font()).elidedText(name_, Qt::ElideRight, width() + 0.5);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(style().font());
        painter.setPen(link_ ? AppTheme::txtSecondary(this) : AppTheme::txtTertiary(this));
        painter.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter, shown());
    }

private:
    QString name_;
    bool link_;
};

class CrumbSeparator : public QWidget {
public:
    explicit CrumbSeparator(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(int(kCrumbChevronSize) + 8, int(kCrumbChevronSize));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        AppIcons::paintGlyph(painter, QRectF(4, 0, kCrumbChevronSize, kCrumbChevronSize), QChar(kCrumbChevron),
                             kCrumbChevronSize, AppTheme::txtTertiary(this));
    }
};

CrumbText* crumbTextOf(QWidget* crumb)
{
    if (auto* text = dynamic_cast<CrumbText*>(crumb))
        return text;
    if (auto* button = qobject_cast<TextActionButton*>(crumb))
        return dynamic_cast<CrumbText*>(button->child());
    return nullptr;
}
} // namespace

ElegantBreadcrumbs::ElegantBreadcrumbs(ElegantBreadcrumbsParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (params_.crumbs.isEmpty())
        return;
    trail_ = new QWidget(this);
    auto* row = new QHBoxLayout(trail_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < params_.crumbs.size(); ++i) {
        const auto& crumb = params_.crumbs[i];
        if (i > 0) {
            row->addWidget(new CrumbSeparator(trail_), 0, Qt::AlignVCenter);
            ++separators_;
        }
        QWidget* widget = nullptr;
        if (crumb.onTap) {
            TextActionButtonParams button;
            button.onPressed = crumb.onTap;
            button.padding = QMargins(OrloSpacing::kXs, OrloSpacing::kXxs, OrloSpacing::kXs, OrloSpacing::kXxs);
            button.borderRadius = OrloRadius::kXs;
            auto* link = new TextActionButton(button, trail_);
            link->setChild(new CrumbText(crumb.name, true, link));
            link->setAccessibleName(crumb.name);
            widget = link;
        } else {
            widget = new CrumbText(crumb.name, false, trail_);
        }
        const bool last = i == params_.crumbs.size() - 1;
        // Only the last crumb may shrink; earlier crumbs keep their full names.
        widget->setSizePolicy(last ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Fixed);
        if (!last)
            widget->setMinimumWidth(widget->sizeHint().width());
        row->addWidget(widget, last ? 1 : 0, Qt::AlignVCenter);
        crumbs_.append(widget);
    }
    watchWindow();
    place();
}

bool ElegantBreadcrumbs::isShowingTrail() const
{
    return trail_ && ResponsiveUtils::isExpanded(this);
}

QString ElegantBreadcrumbs::shownText(int index) const
{
    if (index < 0 || index >= crumbs_.size())
        return {};
    const auto* text = crumbTextOf(crumbs_[index]);
    return text ? text->shown() : QString();
}

int ElegantBreadcrumbs::bandWidth() const
{
    if (params_.pageBar)
        return int(std::lround(WidthBand::barWidth(width())));
    const std::optional<qreal> maxWidth = params_.maxWidth ? std::optional<qreal>(*params_.maxWidth) : std::nullopt;
    return int(std::lround(WidthBand::contentWidth(width(), ContentBandScope::isInside(this), maxWidth)));
}

QSize ElegantBreadcrumbs::sizeHint() const
{
    if (!isShowingTrail())
        return QSize(0, 0);
    const QSize trail = trail_->sizeHint();
    return QSize(trail.width() + 2 * int(WidthBand::kGutter), params_.topPadding + trail.height());
}

QSize ElegantBreadcrumbs::minimumSizeHint() const
{
    if (!isShowingTrail())
        return QSize(0, 0);
    return QSize(0, sizeHint().height());
}

void ElegantBreadcrumbs::watchWindow()
{
    QWidget* top = ResponsiveUtils::hostWindow(this);
    if (top == window_)
        return;
    if (window_)
        window_->removeEventFilter(this);
    window_ = top;
    if (window_ && window_ != this)
        window_->installEventFilter(this);
}

void ElegantBreadcrumbs::place()
{
    if (!trail_)
        return;
    const bool expanded = isShowingTrail();
    trail_->setVisible(expanded);
    if (expanded != lastExpanded_) {
        lastExpanded_ = expanded;
        updateGeometry();
    }
    if (!expanded)
        return;
    const int band = bandWidth();
    const int left = (width() - band) / 2;
    const int trailWidth = std::min(trail_->sizeHint().width(), band);
    trail_->setGeometry(left, params_.topPadding, trailWidth, trail_->sizeHint().height());
}

bool ElegantBreadcrumbs::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        watchWindow();
        place();
    }
    return QWidget::event(event);
}

bool ElegantBreadcrumbs::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::Resize)
        place();
    return false;
}

void ElegantBreadcrumbs::resizeEvent(QResizeEvent*) { place(); }
