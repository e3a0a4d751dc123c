#include "theme/ui/elegant/lists/rank_list.h"

#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/figures/figure_text.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRankPadV = 6;
constexpr int kRankBox = 28;
constexpr int kRankGap = OrloSpacing::kSm;
constexpr int kRankButton = 44;
constexpr int kRankGrip = 18;
constexpr int kRankHandle = kRankGrip + 16;
constexpr int kRankAnimMs = 150;

TextStyle rankNumberStyle()
{
    return TextStyle { {}, 14, 600, std::nullopt, std::nullopt, std::nullopt };
}

TextStyle rankLabelStyle()
{
    return TextStyle { {}, 16, 400, 0.2, 1.55, std::nullopt };
}

TextStyle rankDetailStyle()
{
    return TextStyle { {}, 14, 300, 0.25, 1.4, std::nullopt };
}

constexpr char16_t kRankChevronUp = 0xE070;

// The move buttons: round icon buttons with a chevron of 16; no action draws them dimmed.
ElegantIconButtonParams rankMoveParams(char16_t glyph, const QString& tooltip, std::function<void()> onPressed)
{
    ElegantIconButtonParams params;
    params.icon = glyph;
    params.tooltip = tooltip;
    params.size = 16;
    params.onPressed = std::move(onPressed);
    return params;
}

QString rankDetailText(const ElegantRankItem& item)
{
    return item.detail ? item.detail->trimmed() : QString();
}

} // namespace

// The drag handle: a grip of six dots; pressing and dragging it reorders its row.
class ElegantRankList::Row::Handle : public QWidget {
public:
    Handle(ElegantRankList* list, Row* row)
        : QWidget(row)
        , list_(list)
        , row_(row)
    {
        setCursor(Qt::OpenHandCursor);
        setAccessibleName(QStringLiteral("Drag to reorder"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::txtTertiary(this));
        const QPointF origin((width() - kRankGrip) / 2.0, (height() - kRankGrip) / 2.0);
        for (int c = 0; c < 2; ++c) {
            for (int r = 0; r < 3; ++r)
                p.drawEllipse(origin + QPointF(6.5 + c * 5, 4 + r * 5), 1.4, 1.4);
        }
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || !list_->params().enabled)
            return;
        setCursor(Qt::ClosedHandCursor);
        list_->beginDrag(row_, event->globalPosition().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (list_->draggedRow() == row_)
            list_->dragTo(event->globalPosition().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        setCursor(Qt::OpenHandCursor);
        if (list_->draggedRow() == row_)
            list_->endDrag(event->globalPosition().toPoint());
    }

private:
    ElegantRankList* list_;
    Row* row_;
};

ElegantRankList::Row::Row(ElegantRankList* list, ElegantRankItem item)
    : QWidget(list)
    , list_(list)
    , item_(std::move(item))
    , up_(new ElegantIconButton(rankMoveParams(kRankChevronUp, QStringLiteral("Move up"), {}), this))
    , down_(new ElegantIconButton(rankMoveParams(AppIcons::kChevronDown, QStringLiteral("Move down"), {}), this))
    , handle_(new Handle(list, this))
{
}

void ElegantRankList::Row::setItem(ElegantRankItem item)
{
    item_ = std::move(item);
    setPlace(index_, count_);
}

void ElegantRankList::Row::setPlace(int index, int count)
{
    index_ = index;
    count_ = count;
    QPointer<ElegantRankList> list = list_;
    std::function<void()> onUp;
    std::function<void()> onDown;
    if (index > 0)
        onUp = [list, index] { if (list) list->move(index, index - 1); };
    if (index < count - 1)
        onDown = [list, index] { if (list) list->move(index, index + 2); };
    up_->setParams(rankMoveParams(kRankChevronUp, QStringLiteral("Move up"), std::move(onUp)));
    down_->setParams(rankMoveParams(AppIcons::kChevronDown, QStringLiteral("Move down"), std::move(onDown)));
    setAccessibleName(QString::number(index + 1) + QStringLiteral(" of ") + QString::number(count) + QStringLiteral(": ")
                      + item_.label);
    update();
}

void ElegantRankList::Row::setLifted(bool lifted)
{
    lifted_ = lifted;
    update();
}

qreal ElegantRankList::Row::textWidth(int width) const
{
    return qMax(1, width - kRankBox - kRankGap - 2 * kRankButton - kRankHandle);
}

int ElegantRankList::Row::heightForWidth(int width) const
{
    const qreal w = textWidth(width);
    qreal h = FigureText::lines(rankLabelStyle(), item_.label, w).size() * rankLabelStyle().lineHeight();
    const QString detail = rankDetailText(item_);
    if (!detail.isEmpty())
        h += FigureText::lines(rankDetailStyle(), detail, w).size() * rankDetailStyle().lineHeight();
    return qCeil(qMax<qreal>(kRankButton, h)) + 2 * kRankPadV;
}

void ElegantRankList::Row::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

void ElegantRankList::Row::placeChildren()
{
    const int right = width();
    const int mid = height() / 2;
    handle_->setGeometry(right - kRankHandle, mid - kRankHandle / 2, kRankHandle, kRankHandle);
    down_->move(right - kRankHandle - kRankButton, mid - kRankButton / 2);
    up_->move(right - kRankHandle - 2 * kRankButton, mid - kRankButton / 2);
}

void ElegantRankList::Row::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (lifted_) {
        QPainterPath surface;
        surface.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), OrloRadius::kMd, OrloRadius::kMd);
        p.fillPath(surface, AppTheme::bgCard(this));
        p.setPen(QPen(AppTheme::inkHairline(this), 1));
        p.drawPath(surface);
    } else if (index_ > 0) {
        p.fillRect(QRectF(0, 0, width(), 1), AppTheme::inkDivider(this));
    }
    const qreal w = textWidth(width());
    const TextStyle label = rankLabelStyle();
    const TextStyle detail = rankDetailStyle();
    const QStringList labelLines = FigureText::lines(label, item_.label, w);
    const QString detailText = rankDetailText(item_);
    const QStringList detailLines = detailText.isEmpty() ? QStringList() : FigureText::lines(detail, detailText, w);
    const qreal textHeight = labelLines.size() * label.lineHeight() + detailLines.size() * detail.lineHeight();
    const qreal top = (height() - textHeight) / 2;
    const TextStyle number = rankNumberStyle();
    FigureText::paint(p, QRectF(0, top, kRankBox, label.lineHeight()).adjusted(0, (label.lineHeight() - number.lineHeight()) / 2, 0, 0),
                      number, AppTheme::txtPrimary(this), { QString::number(index_ + 1) }, Qt::AlignHCenter);
    const qreal left = kRankBox + kRankGap;
    FigureText::paint(p, QRectF(left, top, w, labelLines.size() * label.lineHeight()), label, AppTheme::txtPrimary(this),
                      labelLines);
    if (!detailLines.isEmpty())
        FigureText::paint(p, QRectF(left, top + labelLines.size() * label.lineHeight(), w, 0), detail,
                          AppTheme::txtSecondary(this), detailLines);
}

ElegantRankList::ElegantRankList(ElegantRankListParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , opacity_(new AnimatedValue(params_.enabled ? 1 : 0.5, kRankAnimMs, QEasingCurve::Linear, this))
    , effect_(new QGraphicsOpacityEffect(this))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    effect_->setOpacity(opacity_->value());
    setGraphicsEffect(effect_);
    connect(opacity_, &AnimatedValue::changed, this, [this] { effect_->setOpacity(opacity_->value()); });
    setAttribute(Qt::WA_TransparentForMouseEvents, !params_.enabled);
    rebuildRows();
}

void ElegantRankList::setParams(ElegantRankListParams params)
{
    params_ = std::move(params);
    opacity_->animateTo(params_.enabled ? 1 : 0.5);
    setAttribute(Qt::WA_TransparentForMouseEvents, !params_.enabled);
    if (!params_.enabled && dragged_) {
        dragged_->setLifted(false);
        dragged_ = nullptr;
    }
    rebuildRows();
}

qreal ElegantRankList::contentOpacity() const
{
    return opacity_->value();
}

qreal ElegantRankList::targetOpacity() const
{
    return opacity_->target();
}

QList<ElegantRankItem> ElegantRankList::ordered(const QList<ElegantRankItem>& items, const QVariantList& order)
{
    QList<ElegantRankItem> unique;
    for (const ElegantRankItem& item : items) {
        auto same = std::find_if(unique.begin(), unique.end(), [&](const ElegantRankItem& u) { return u.value == item.value; });
        if (same != unique.end())
            *same = item;
        else
            unique << item;
    }
    QList<ElegantRankItem> out;
    QList<bool> placed(unique.size(), false);
    for (const QVariant& value : order) {
        for (int i = 0; i < unique.size(); ++i) {
            if (!placed[i] && unique[i].value == value) {
                placed[i] = true;
                out << unique[i];
                break;
            }
        }
    }
    for (int i = 0; i < unique.size(); ++i) {
        if (!placed[i])
            out << unique[i];
    }
    return out;
}

QVariantList ElegantRankList::moved(const QVariantList& values, int oldIndex, int newIndex)
{
    QVariantList out = values;
    if (oldIndex < 0 || oldIndex >= out.size())
        return out;
    const QVariant value = out.takeAt(oldIndex);
    const int at = qBound(0, oldIndex < newIndex ? newIndex - 1 : newIndex, int(out.size()));
    out.insert(at, value);
    return out;
}

void ElegantRankList::move(int oldIndex, int newIndex)
{
    if (!params_.enabled)
        return;
    QVariantList values;
    for (const ElegantRankItem& item : ordered(params_.items, params_.order))
        values << item.value;
    const QVariantList next = moved(values, oldIndex, newIndex);
    if (params_.onChanged)
        params_.onChanged(next);
}

void ElegantRankList::rebuildRows()
{
    const QList<ElegantRankItem> items = ordered(params_.items, params_.order);
    QList<Row*> old = rows_;
    rows_.clear();
    for (int i = 0; i < items.size(); ++i) {
        // Rows keep their identity by value while they move.
        Row* row = nullptr;
        for (int j = 0; j < old.size(); ++j) {
            if (old[j]->item().value == items[i].value) {
                row = old.takeAt(j);
                break;
            }
        }
        if (row) {
            row->setItem(items[i]);
        } else {
            row = new Row(this, items[i]);
            row->show();
        }
        row->setPlace(i, int(items.size()));
        rows_ << row;
    }
    for (Row* row : old) {
        if (row == dragged_)
            dragged_ = nullptr;
        row->hide();
        row->deleteLater();
    }
    placeRows();
    updateGeometry();
}

void ElegantRankList::placeRows()
{
    rowPlaces_.clear();
    int y = 0;
    for (Row* row : std::as_const(rows_)) {
        const int h = row->heightForWidth(width());
        rowPlaces_ << QRect(0, y, width(), h);
        if (row != dragged_)
            row->setGeometry(rowPlaces_.last());
        y += h;
    }
}

int ElegantRankList::dropIndexAt(qreal y) const
{
    int index = 0;
    for (const QRect& place : rowPlaces_) {
        if (place.center().y() < y)
            ++index;
    }
    return index;
}

void ElegantRankList::beginDrag(Row* row, const QPoint& globalPos)
{
    if (!params_.enabled || !rows_.contains(row))
        return;
    dragged_ = row;
    dragStartIndex_ = int(rows_.indexOf(row));
    dragOffsetY_ = mapFromGlobal(globalPos).y() - row->y();
    row->setLifted(true);
    row->raise();
    update();
}

void ElegantRankList::dragTo(const QPoint& globalPos)
{
    if (!dragged_)
        return;
    const int top = qBound(-dragged_->height() / 2, mapFromGlobal(globalPos).y() - dragOffsetY_,
                           height() - dragged_->height() / 2);
    dragged_->move(0, top);
    update();
}

void ElegantRankList::endDrag(const QPoint& globalPos)
{
    if (!dragged_)
        return;
    Row* row = dragged_;
    dragged_ = nullptr;
    row->setLifted(false);
    const int oldIndex = dragStartIndex_;
    const int newIndex = dropIndexAt(mapFromGlobal(globalPos).y());
    placeRows();
    update();
    move(oldIndex, newIndex);
}

QSize ElegantRankList::sizeHint() const
{
    return { 420, heightForWidth(420) };
}

int ElegantRankList::heightForWidth(int width) const
{
    int h = 0;
    for (Row* row : rows_)
        h += row->heightForWidth(width);
    return h;
}

void ElegantRankList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeRows();
}

void ElegantRankList::paintEvent(QPaintEvent*)
{
    if (!dragged_)
        return;
    // The lifted row's shadow: black at 0.08, 4 down, blurred over 12.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF base = QRectF(dragged_->geometry()).translated(0, 4);
    for (int i = 6; i >= 1; --i) {
        const qreal spread = i;
        QColor c(0, 0, 0);
        c.setAlphaF(0.08 / 6);
        p.setBrush(c);
        p.drawRoundedRect(base.adjusted(-spread, -spread, spread, spread), 8 + spread, 8 + spread);
    }
}
