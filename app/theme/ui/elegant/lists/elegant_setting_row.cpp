#include "theme/ui/elegant/lists/elegant_setting_row.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr char16_t kSettingChevronRight = 0xE06F;

class SettingRowGlyph : public QWidget {
public:
    SettingRowGlyph(QChar glyph, qreal size, QWidget* parent)
        : QWidget(parent)
        , glyph_(glyph)
        , size_(size)
    {
        setFixedSize(int(size), int(size));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        AppIcons::paintGlyph(painter, QRectF(rect()), glyph_, size_, AppTheme::txtSecondary(this));
    }

private:
    QChar glyph_;
    qreal size_;
};

} // namespace

ElegantSettingRow::ElegantSettingRow(ElegantSettingRowParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ElegantCardParams cardParams;
    cardParams.padding = QMargins(OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg);
    cardParams.elevation = ElegantElevation::standard;
    cardParams.radius = OrloRadius::kSm;
    cardParams.bordered = false;
    card_ = new ElegantCard(cardParams, this);
    layout->addWidget(card_);
    rebuild();
}

void ElegantSettingRow::setParams(ElegantSettingRowParams params)
{
    if (control_ && control_ != params.control)
        delete control_;
    params_ = std::move(params);
    rebuild();
}

bool ElegantSettingRow::hasChevron() const { return chevron_ != nullptr; }
QWidget* ElegantSettingRow::valueWidget() const { return value_; }
QWidget* ElegantSettingRow::titleWidget() const { return title_; }

void ElegantSettingRow::rebuild()
{
    control_ = params_.control;
    // Keep the control alive while the old content goes.
    if (control_)
        control_->setParent(this);

    ElegantCardParams cardParams = card_->params();
    cardParams.onTap = control_ ? std::function<void()>() : params_.onTap;
    card_->setParams(cardParams);

    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new SettingRowGlyph(params_.icon, 20, content), 0, Qt::AlignTop);
    row->addSpacing(OrloSpacing::kMd);

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    title_ = new ThemedLabel(params_.title, [](const QWidget*) { return AppTheme::labelMedium().withWeight(600); },
                             &AppTheme::txtPrimary, content);
    title_->setWordWrap(true);
    column->addWidget(title_);
    value_ = nullptr;
    if (control_) {
        column->addSpacing(OrloSpacing::kMd);
        control_->setParent(content);
        column->addWidget(control_);
        control_->show();
        column->addSpacing(OrloSpacing::kSm);
    } else {
        column->addSpacing(OrloSpacing::kXxs);
        value_ = new ThemedLabel(params_.value, [](const QWidget*) { return AppTheme::bodyMedium(); },
                                 params_.valueMuted ? &AppTheme::txtSecondary : &AppTheme::txtPrimary, content);
        value_->setWordWrap(true);
        column->addWidget(value_);
        column->addSpacing(OrloSpacing::kXs);
    }
    if (!params_.description.isEmpty()) {
        auto* description = new ThemedLabel(params_.description, [](const QWidget*) { return AppTheme::bodySmall(); },
                                            &AppTheme::txtSecondary, content);
        description->setWordWrap(true);
        column->addWidget(description);
    }
    row->addLayout(column, 1);
    chevron_ = nullptr;
    if (!control_) {
        row->addSpacing(OrloSpacing::kSm);
        chevron_ = new SettingRowGlyph(QChar(kSettingChevronRight), 16, content);
        row->addWidget(chevron_, 0, Qt::AlignTop);
    }
    // Texts let presses through to the card.
    for (QLabel* label : content->findChildren<QLabel*>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    card_->setChild(content);
    setAccessibleName(params_.title);
}

// ---- ElegantStatsRow

ElegantStatsRow::ElegantStatsRow(QList<QWidget*> children, QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setChildren(std::move(children));
}

void ElegantStatsRow::setChildren(QList<QWidget*> children)
{
    for (const auto& old : children_) {
        if (old && !children.contains(old.data()))
            delete old;
    }
    children_.clear();
    for (QWidget* child : children) {
        child->setParent(this);
        child->show();
        children_.append(child);
    }
    updateGeometry();
    place();
}

QList<QRectF> ElegantStatsRow::slotRects(int count, qreal width, qreal height)
{
    QList<QRectF> rects;
    if (count <= 0)
        return rects;
    const qreal each = std::max<qreal>(0, (width - kGap * (count - 1)) / count);
    for (int i = 0; i < count; ++i)
        rects.append(QRectF(i * (each + kGap), 0, each, height));
    return rects;
}

int ElegantStatsRow::heightForWidth(int width) const
{
    const QList<QRectF> rects = slotRects(int(children_.size()), width, 0);
    int h = 0;
    for (int i = 0; i < children_.size(); ++i) {
        QWidget* child = children_[i];
        if (!child)
            continue;
        const int w = int(rects[i].width());
        h = std::max(h, child->hasHeightForWidth() ? child->heightForWidth(w) : child->sizeHint().height());
    }
    return h;
}

QSize ElegantStatsRow::sizeHint() const
{
    int w = 0;
    for (const auto& child : children_)
        if (child)
            w = std::max(w, child->sizeHint().width());
    const int count = int(children_.size());
    const int width = count > 0 ? w * count + kGap * (count - 1) : 0;
    return QSize(width, heightForWidth(width));
}

QSize ElegantStatsRow::minimumSizeHint() const
{
    return QSize(0, 0);
}

void ElegantStatsRow::place()
{
    const QList<QRectF> rects = slotRects(int(children_.size()), width(), height());
    for (int i = 0; i < children_.size(); ++i) {
        if (children_[i])
            children_[i]->setGeometry(QRect(int(std::round(rects[i].left())), 0,
                                            int(std::round(rects[i].right())) - int(std::round(rects[i].left())), height()));
    }
}

void ElegantStatsRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

bool ElegantStatsRow::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}
