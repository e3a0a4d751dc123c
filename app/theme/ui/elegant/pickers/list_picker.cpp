#include "theme/ui/elegant/pickers/list_picker.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/modal_presence.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/roving_focus.h"
#include "theme/shadow_caster.h"
#include "theme/themed_scroll_bars.h"
#include "toolkit/widgets/overlay_host.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr char16_t kListPickerDoneGlyph = 0xE07C;

TextStyle listPickerRowStyle() { return AppTheme::labelMedium().withWeight(600); }

// The title row: 16 at the sides, 12 above and below.
QWidget* listPickerTitleRow(const QString& title, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(OrloSpacing::kLg, OrloSpacing::kMd, OrloSpacing::kLg, OrloSpacing::kMd);
    auto* label = new ThemedLabel(title, [](const QWidget*) { return AppTheme::labelMedium().withWeight(600); },
                                  AppTheme::txtPrimary, row);
    label->setObjectName(QStringLiteral("ElegantPickerTitle"));
    layout->addWidget(label);
    return row;
}

// The list body: its height is that of its rows, so the dialog shrinks to them.
class ListPickerScroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override
    {
        const QWidget* inner = widget();
        if (!inner)
            return QScrollArea::sizeHint();
        const QSize content = inner->sizeHint();
        return QSize(content.width() + verticalScrollBar()->sizeHint().width(), content.height());
    }
    QSize minimumSizeHint() const override { return QSize(0, 0); }
};

} // namespace

// ---- Frame --------------------------------------------------------------------------------------------

ElegantPickerFrame::ElegantPickerFrame(const QString& title, QWidget* body, int minWidth, int maxWidth,
                                       std::optional<int> maxHeight, QWidget* parent)
    : QWidget(parent)
    , title_(title)
    , body_(body)
    , minWidth_(minWidth)
    , maxWidth_(maxWidth)
    , maxHeight_(maxHeight)
{
    setObjectName(QStringLiteral("ElegantPickerFrame"));
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(listPickerTitleRow(title, this));
    column->addWidget(new ElegantPickerLine(this));
    body->setParent(this);
    column->addWidget(body, 1);
    shadow_ = new ShadowCaster(this);
    refreshLook();
}

QSize ElegantPickerFrame::sizeHint() const
{
    int width = std::clamp(layout()->totalSizeHint().width(), minWidth_, maxWidth_);
    if (parentWidget())
        width = std::min(width, std::max(1, parentWidget()->width() - 2 * kWindowInset));
    int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : layout()->totalSizeHint().height();
    if (maxHeight_)
        height = std::min(height, *maxHeight_);
    return QSize(width, height);
}

QSize ElegantPickerFrame::minimumSizeHint() const { return QSize(1, 1); }

void ElegantPickerFrame::refreshLook()
{
    shadow_->setShadows(AppTheme::shadowThemedMd(this), kRadius);
}

void ElegantPickerFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    refreshLook();
}

bool ElegantPickerFrame::event(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        refreshLook();
    return QWidget::event(event);
}

void ElegantPickerFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    CleanCardOptions options;
    options.borderRadius = kRadius;
    options.shadow = QList<BoxShadow> {}; // drawn by the shadow caster, outside the box
    BoxPainter::paint(painter, QRectF(rect()), AppTheme::cleanCardDecorationThemed(this, options));
    const QList<BoxShadow> shadows = AppTheme::shadowThemedMd(this);
    shadow_->setShadows(shadows, kRadius);
}

ElegantPickerLine::ElegantPickerLine(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ElegantPickerLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(0, 0, width(), 0.5), ColorMath::withAlpha(AppTheme::bdrNeutral(this), 0.1));
}

// ---- Rows ---------------------------------------------------------------------------------------------

ElegantPickerRow::ElegantPickerRow(const QString& title, bool current, QWidget* parent)
    : PressableWidget(parent)
    , title_(title)
    , current_(current)
{
    setObjectName(QStringLiteral("ElegantPickerRow"));
    setFocusPolicy(current ? Qt::NoFocus : Qt::StrongFocus);
    setCursor(current ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ElegantPickerRow::sizeHint() const
{
    const TextStyle style = listPickerRowStyle();
    const QFontMetricsF metrics(style.font());
    const qreal text = metrics.horizontalAdvance(title_);
    const qreal mark = current_ ? 8 + 16 : 0;
    return QSize(int(std::ceil(12 + text + mark + 12)), int(std::ceil(8 + style.lineHeight() + 8)));
}

QSize ElegantPickerRow::minimumSizeHint() const { return QSize(24 + (current_ ? 24 : 0), sizeHint().height()); }

void ElegantPickerRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isHovered() && !current_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::bgSecondary(this));
        painter.drawRoundedRect(QRectF(rect()), OrloRadius::kSm, OrloRadius::kSm);
    }
    const TextStyle style = listPickerRowStyle();
    QRectF textBox = QRectF(rect()).adjusted(12, 8, -12, -8);
    if (current_) {
        const QRectF glyph(textBox.right() - 16, rect().center().y() - 8 + 0.5, 16, 16);
        AppIcons::paintGlyph(painter, glyph, QChar(kListPickerDoneGlyph), 16, AppTheme::txtPrimary(this));
        textBox.setRight(glyph.left() - 8);
    }
    painter.setFont(style.font());
    painter.setPen(AppTheme::txtPrimary(this));
    const QFontMetricsF metrics(style.font());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(title_, Qt::ElideRight, textBox.width()));
}

// ---- List picker --------------------------------------------------------------------------------------

namespace {

QScrollArea* listPickerBody(const QStringList& titles, const QList<bool>& current)
{
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("ElegantPickerList"));
    auto* rowsLayout = new QVBoxLayout(list);
    rowsLayout->setContentsMargins(4, 4, 4, 4);
    rowsLayout->setSpacing(2);
    QList<QAbstractButton*> choosable;
    for (int i = 0; i < titles.size(); ++i) {
        auto* row = new ElegantPickerRow(titles[i], i < current.size() && current[i], list);
        rowsLayout->addWidget(row);
        if (!row->isCurrent())
            choosable << row;
    }
    // The rows that can be chosen take one Tab stop; the arrow keys move between them.
    (new RovingFocus(list))->setButtons(choosable);
    auto* scroll = new ListPickerScroll;
    scroll->setObjectName(QStringLiteral("ElegantPickerScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(list);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    ThemedScrollBars::follow(scroll);
    return scroll;
}

} // namespace

ElegantListPicker::ElegantListPicker(const QString& title, const QStringList& titles, const QList<bool>& current,
                                     QWidget* parent)
    : ElegantPickerFrame(title, listPickerBody(titles, current), kMinWidth, kMaxWidth, kMaxHeight, parent)
{
    setObjectName(QStringLiteral("ElegantListPicker"));
    rows_ = body()->findChildren<ElegantPickerRow*>(); // in creation order: the list order
    for (int i = 0; i < rows_.size(); ++i)
        connect(rows_[i], &ElegantPickerRow::chosen, this, [this, i] { choose(i); });
}

QScrollArea* ElegantListPicker::listArea() const { return static_cast<QScrollArea*>(body()); }

void ElegantListPicker::choose(int index)
{
    if (index < 0 || index >= rows_.size() || rows_[index]->isCurrent())
        return;
    OverlayHost::close(this, index);
}

QCoro::Task<std::optional<int>> showElegantPickerIndex(QWidget* context, QStringList titles, QList<bool> current,
                                                       QString title)
{
    OverlayHost* host = OverlayHost::of(context);
    if (!host)
        co_return std::nullopt;
    auto* picker = new ElegantListPicker(title, titles, current);
    DialogOptions options;
    ModalPresence::instance().enter();
    const std::optional<QVariant> answer = co_await host->showDialog(picker, options, ElegantPickerFrame::kWindowInset, ElegantPickerFrame::barrierColor());
    ModalPresence::instance().exit();
    if (!answer || !answer->isValid())
        co_return std::nullopt;
    co_return answer->toInt();
}
