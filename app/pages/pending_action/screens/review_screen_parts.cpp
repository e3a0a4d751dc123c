#include "pages/pending_action/screens/review_screen_parts.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/figures/elegant_tone.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/text/themed_label.h"

#include <QBoxLayout>
#include <QResizeEvent>

namespace review_parts {

ElegantTone toneOf(ReviewTone tone)
{
    switch (tone) {
    case ReviewTone::success:
        return ElegantTone::success;
    case ReviewTone::warning:
        return ElegantTone::warning;
    case ReviewTone::neutral:
        break;
    }
    return ElegantTone::neutral;
}

ThemedLabel* text(const QString& value, Ink ink, qreal size, int weight)
{
    auto* label = new ThemedLabel(
        value,
        [size, weight](const QWidget*) {
            TextStyle style = AppTheme::bodyMedium();
            if (size > 0)
                style = style.withSize(size);
            if (weight > 0)
                style = style.withWeight(weight);
            return style;
        },
        [ink](const QWidget* context) {
            switch (ink) {
            case Ink::primary:
                return AppTheme::txtPrimary(context);
            case Ink::secondary:
                return AppTheme::txtSecondary(context);
            case Ink::body:
                break;
            }
            return AppTheme::txtBody(context);
        });
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QWidget* column(const QList<QWidget*>& parts, int gap)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    for (QWidget* part : parts)
        if (part)
            layout->addWidget(part);
    return box;
}

QWidget* bordered(QWidget* content)
{
    ElegantCardParams params;
    params.bordered = true;
    params.elevation = ElegantElevation::flat;
    auto* card = new ElegantCard(params);
    card->setChild(content);
    return card;
}

QWidget* elevated(QWidget* content)
{
    ElegantCardParams params;
    params.padding = QMargins(20, 20, 20, 20);
    auto* card = new ElegantCard(params);
    card->setChild(content);
    return card;
}

QWidget* quoted(const QString& message)
{
    ElegantCardParams params;
    params.bordered = true;
    params.elevation = ElegantElevation::flat;
    params.padding = QMargins(12, 10, 12, 10);
    auto* card = new ElegantCard(params);
    card->setChild(text(message));
    return card;
}

QWidget* sectionLabel(const QString& label)
{
    return new ElegantSectionLabel(label);
}

QWidget* toneChip(const QString& label, ReviewTone tone)
{
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ElegantToneChip(label, toneOf(tone)));
    layout->addStretch(1);
    return holder;
}

QWidget* decisionChip(const QString& label)
{
    return toneChip(label, ReviewTone::neutral);
}

char16_t glyph(const char* actionIconKey)
{
    return AppIcons::forActionIconKey(QString::fromLatin1(actionIconKey)).unicode();
}

ButtonRow::ButtonRow(const QList<QWidget*>& buttons, QWidget* parent)
    : QWidget(parent)
    , buttons_(buttons)
    , layout_(new QBoxLayout(QBoxLayout::LeftToRight, this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(8);
    layout_->setSizeConstraint(QLayout::SetNoConstraint);
    layout_->addStretch(1);
    for (QWidget* button : buttons_)
        layout_->addWidget(button);
}

bool ButtonRow::isStacked() const
{
    return layout_->direction() == QBoxLayout::TopToBottom;
}

QSize ButtonRow::minimumSizeHint() const
{
    int widest = 0;
    for (QWidget* button : buttons_)
        widest = std::max(widest, button->sizeHint().width());
    return QSize(widest, layout_->minimumSize().height());
}

void ButtonRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

void ButtonRow::arrange(int width)
{
    int needed = layout_->spacing() * int(qMax<qsizetype>(0, buttons_.size() - 1));
    for (QWidget* button : buttons_)
        needed += button->sizeHint().width();
    const bool stack = width > 0 && width < needed;
    if (stack == isStacked())
        return;
    layout_->setDirection(stack ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    layout_->setStretch(0, stack ? 0 : 1);
    for (QWidget* button : buttons_)
        layout_->setAlignment(button, stack ? Qt::AlignRight : Qt::Alignment());
}

} // namespace review_parts
