#include "theme/ui/elegant/surfaces/page_footer.h"

#include "theme/app_theme.h"
#include "theme/pressable_widget.h"
#include "theme/color_math.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <set>

QList<int> paginationWindowedPages(int currentPage, int totalPages)
{
    QList<int> pages;
    if (totalPages <= 7) {
        for (int p = 1; p <= totalPages; ++p)
            pages.append(p);
        return pages;
    }
    std::set<int> chosen { 1, totalPages };
    for (int p = currentPage - 2; p <= currentPage + 2; ++p) {
        if (p > 1 && p < totalPages)
            chosen.insert(p);
    }
    int previous = 0;
    for (int p : chosen) {
        if (previous != 0 && p - previous > 1)
            pages.append(0);
        pages.append(p);
        previous = p;
    }
    return pages;
}

namespace {

constexpr int kFooterSpacing = OrloSpacing::kXs;
constexpr QMargins kFooterPadding(OrloSpacing::kXxl, OrloSpacing::kMd, OrloSpacing::kXxl, OrloSpacing::kMd);

// One page button: labelMedium, 12 × 6 padding, a tint when selected; works only when enabled and not
// the current page.
class PageFooterButton : public PressableWidget {
public:
    PageFooterButton(QString text, bool enabled, bool selected, std::function<void()> onTap, QWidget* parent)
        : PressableWidget(parent)
        , text_(std::move(text))
        , enabled_(enabled)
        , selected_(selected)
        , onTap_(std::move(onTap))
    {
        setObjectName(QStringLiteral("PageButton"));
        setProperty("pageLabel", text_);
        setProperty("pageEnabled", enabled_);
        setProperty("pageSelected", selected_);
        setCursor(isTappable() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        bool number = false;
        text_.toInt(&number);
        setAccessibleName(number ? QStringLiteral("Page ") + text_ : text_);
        if (selected_)
            setAccessibleDescription(QStringLiteral("current page"));
    }

    bool isTappable() const { return enabled_ && !selected_; }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(style().font());
        return QSize(int(std::ceil(metrics.horizontalAdvance(text_))) + 24, int(std::ceil(metrics.height())) + 12);
    }

protected:
    bool acceptsPress() const override { return isTappable() && onTap_; }
    void trigger() override
    {
        const auto tap = onTap_;
        tap();
    }
    qreal focusRingRadius() const override { return 4; }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (selected_) {
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()), OrloRadius::kXs, OrloRadius::kXs);
            painter.fillPath(path, ColorMath::withAlpha(AppTheme::txtPrimary(this), 0.1));
        }
        painter.setFont(style().font());
        painter.setPen(enabled_ ? AppTheme::txtPrimary(this) : ColorMath::withAlpha(AppTheme::txtTertiary(this), 0.4));
        painter.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    TextStyle style() const { return AppTheme::labelMedium().withWeight(selected_ ? 600 : 500); }

    QString text_;
    bool enabled_;
    bool selected_;
    std::function<void()> onTap_;
};

class PageFooterGap : public QLabel {
public:
    explicit PageFooterGap(QWidget* parent)
        : QLabel(QStringLiteral("…"), parent)
    {
        setObjectName(QStringLiteral("PageGap"));
        setFont(AppTheme::bodySmall().font());
        constexpr int kGapSidePadding = 6;
        setContentsMargins(kGapSidePadding, 0, kGapSidePadding, 0);
        setAlignment(Qt::AlignCenter);
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, AppTheme::txtTertiary(this));
        setPalette(palette);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, AppTheme::txtTertiary(this));
        setPalette(palette);
        QLabel::paintEvent(event);
    }
};

} // namespace

PaginationFooter::PaginationFooter(int currentPage, int totalPages, std::function<void(int page)> onPageChanged,
                                   QWidget* parent)
    : QWidget(parent)
    , currentPage_(currentPage)
    , totalPages_(totalPages)
{
    setObjectName(QStringLiteral("PaginationFooter"));
    if (totalPages_ <= 1)
        return;
    const auto go = [onPageChanged](int page) {
        return [onPageChanged, page] {
            if (onPageChanged)
                onPageChanged(page);
        };
    };
    parts_.append(new PageFooterButton(QStringLiteral("Prev"), currentPage_ > 1, false, go(currentPage_ - 1), this));
    for (int page : paginationWindowedPages(currentPage_, totalPages_)) {
        if (page == 0)
            parts_.append(new PageFooterGap(this));
        else
            parts_.append(new PageFooterButton(QString::number(page), true, page == currentPage_, go(page), this));
    }
    parts_.append(new PageFooterButton(QStringLiteral("Next"), currentPage_ < totalPages_, false, go(currentPage_ + 1), this));
}

// Lays the parts out as a centred, wrapping row; returns the height used.
int PaginationFooter::place(int width, bool apply) const
{
    if (parts_.isEmpty())
        return 0;
    const int room = std::max(1, width - kFooterPadding.left() - kFooterPadding.right());
    QList<QList<QWidget*>> runs { {} };
    int runWidth = 0;
    for (QWidget* part : parts_) {
        const int w = part->sizeHint().width();
        if (!runs.back().isEmpty() && runWidth + kFooterSpacing + w > room) {
            runs.append(QList<QWidget*>());
            runWidth = 0;
        }
        runWidth += (runs.back().isEmpty() ? 0 : kFooterSpacing) + w;
        runs.back().append(part);
    }
    int y = kFooterPadding.top();
    for (const QList<QWidget*>& run : runs) {
        int total = 0;
        int height = 0;
        for (QWidget* part : run) {
            total += part->sizeHint().width();
            height = std::max(height, part->sizeHint().height());
        }
        total += kFooterSpacing * int(run.size() - 1);
        int x = kFooterPadding.left() + (room - total) / 2;
        for (QWidget* part : run) {
            const QSize hint = part->sizeHint();
            if (apply)
                part->setGeometry(x, y + (height - hint.height()) / 2, hint.width(), hint.height());
            x += hint.width() + kFooterSpacing;
        }
        y += height + kFooterSpacing;
    }
    return y - kFooterSpacing + kFooterPadding.bottom();
}

int PaginationFooter::heightForWidth(int width) const { return place(width, false); }

QSize PaginationFooter::sizeHint() const
{
    if (parts_.isEmpty())
        return { 0, 0 };
    int width = kFooterPadding.left() + kFooterPadding.right();
    for (QWidget* part : parts_)
        width += part->sizeHint().width() + kFooterSpacing;
    return { width - kFooterSpacing, place(width - kFooterSpacing, false) };
}

void PaginationFooter::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place(width(), true);
}
