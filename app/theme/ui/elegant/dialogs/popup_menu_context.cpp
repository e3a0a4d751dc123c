#include "theme/ui/elegant/dialogs/popup_menu_context.h"

#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/dialogs/popup_menu_placement.h"
#include "theme/ui/elegant/dialogs/popup_menu_row.h"
#include "toolkit/widgets/overlay_host.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kContextRowHeight = 40;

TextStyle contextMenuLabelStyle()
{
    return AppTheme::bodySmall().withSize(13).withWeight(400);
}

class ContextMenuRow : public PopupMenuRowBase {
public:
    ContextMenuRow(CustomPopupEntry entry, int index, QWidget* parent)
        : PopupMenuRowBase(true, parent)
        , entry_(std::move(entry))
        , index_(index)
    {
        setObjectName(QStringLiteral("CustomPopupRow"));
        setAccessibleName(entry_.label);
        setFixedHeight(kContextRowHeight);
    }

    // Margins, glyph, gap and label: what the row needs to show its label in full.
    int naturalWidth() const
    {
        return 4 + 12 + 16 + 10 + int(std::ceil(QFontMetricsF(contextMenuLabelStyle().font()).horizontalAdvance(entry_.label)))
            + 12 + 4;
    }

protected:
    void tapped() override { OverlayHost::close(this, index_); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = rowBox();
        paintHoverWash(painter);
        const qreal x = box.left() + 12;
        if (!entry_.icon.isNull())
            AppIcons::paintGlyph(painter, QRectF(x, (height() - 16) / 2.0, 16, 16), entry_.icon, 16,
                entry_.iconColor.value_or(AppTheme::txtSecondary(this)));
        painter.setFont(contextMenuLabelStyle().font());
        painter.setPen(entry_.textColor.value_or(AppTheme::txtPrimary(this)));
        painter.drawText(QRectF(x + 26, 0, box.right() - 12 - x - 26, height()), Qt::AlignVCenter | Qt::AlignLeft,
            entry_.label);
    }

private:
    CustomPopupEntry entry_;
    int index_;
};

} // namespace

CustomPopupMenuPanel::CustomPopupMenuPanel(QList<CustomPopupEntry> entries, QWidget* parent)
    : QWidget(parent)
    , entries_(std::move(entries))
{
    setObjectName(QStringLiteral("CustomPopupMenu"));
    auto* column = new QVBoxLayout(this);
    constexpr int kPanelPaddingV = 6;
    column->setContentsMargins(0, kPanelPaddingV, 0, kPanelPaddingV);
    column->setSpacing(0);
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        auto* row = new ContextMenuRow(entries_[i], int(i), this);
        rows_.append(row);
        column->addWidget(row);
    }
}

QWidget* CustomPopupMenuPanel::row(int index) const
{
    return index >= 0 && index < rows_.size() ? rows_[index] : nullptr;
}

QSize CustomPopupMenuPanel::sizeHint() const
{
    int width = 180;
    for (QWidget* row : rows_)
        width = std::max(width, static_cast<ContextMenuRow*>(row)->naturalWidth());
    return { width, kContextRowHeight * int(rows_.size()) + 12 };
}

void CustomPopupMenuPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    constexpr qreal kPanelRadius = 10;
    path.addRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), kPanelRadius, kPanelRadius);
    painter.fillPath(path, AppTheme::bgCard(this));
    painter.setPen(QPen(ColorMath::withAlpha(AppTheme::bdrNeutral(this), 0.12), 0.5));
    painter.drawPath(path);
}

QCoro::Task<std::optional<int>> CustomPopupMenu::showEntries(QWidget* context, QList<CustomPopupEntry> entries,
                                                             QPointF position)
{
    OverlayHost* host = context ? OverlayHost::of(context) : nullptr;
    if (!host)
        co_return std::nullopt;
    const int count = int(entries.size());
    const QPointF corner = placeContextMenu(position, host->size(), count);
    auto* panel = new CustomPopupMenuPanel(std::move(entries));
    PopupOptions options;
    options.gap = 0;
    const QRect anchor(corner.toPoint(), QSize(panel->sizeHint().width(), 0));
    const std::optional<QVariant> answer = co_await host->showPopup(panel, anchor, options);
    if (!answer || !answer->isValid())
        co_return std::nullopt;
    const int index = answer->toInt();
    co_return std::optional<int>(index);
}
