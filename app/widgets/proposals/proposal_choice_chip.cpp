#include "widgets/proposals/proposal_choice_chip.h"

#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QEvent>
#include <QPainter>

namespace {

// A themed label whose font stays italic through theme changes.
class ProposalItalicLabel : public ThemedLabel {
public:
    using ThemedLabel::ThemedLabel;

protected:
    bool event(QEvent* event) override
    {
        const bool handled = ThemedLabel::event(event);
        if (event->type() == QEvent::FontChange && !font().italic()) {
            QFont italic = font();
            italic.setItalic(true);
            setFont(italic);
        }
        return handled;
    }
};

} // namespace

ProposalChoiceChip::ProposalChoiceChip(const QString& label, bool current, std::function<void()> onChosen, QWidget* parent)
    : PressableWidget(parent)
    , current_(current)
    , onChosen_(std::move(onChosen))
    , chip_(new ElegantToneChip(label, ElegantTone::neutral, current))
{
    setObjectName(QStringLiteral("proposalChoiceChip"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    chip_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(chip_);
    setAccessibleName(label);
    setAccessibleDescription(current ? QStringLiteral("Selected") : QString());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString ProposalChoiceChip::label() const
{
    return chip_->label();
}

void ProposalChoiceChip::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        paintPressWash(painter, OrloRadius::kXs);
    }
    PressableWidget::paintEvent(event);
}

void ProposalChoiceChip::trigger()
{
    if (onChosen_)
        onChosen_();
}

namespace proposal_controls {

QWidget* choiceChipRow(const QList<ChoiceChipEntry>& entries)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("proposalChoiceRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kXs);
    for (const ChoiceChipEntry& entry : entries)
        layout->addWidget(new ProposalChoiceChip(entry.label, entry.current, entry.onChosen));
    layout->addStretch(1);
    return row;
}

QWidget* toneChipRow(const QList<QWidget*>& chips)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("proposalChipRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kXs);
    for (QWidget* chip : chips)
        layout->addWidget(chip);
    layout->addStretch(1);
    return row;
}

QWidget* italicNote(const QString& text, bool tertiary, const char* objectName)
{
    auto* label = new ProposalItalicLabel(text, [](const QWidget*) { return AppTheme::bodyMedium(); },
                                          [tertiary](const QWidget* context) {
                                              return tertiary ? AppTheme::txtTertiary(context) : AppTheme::txtSecondary(context);
                                          });
    label->setObjectName(QLatin1String(objectName));
    label->setWordWrap(true);
    QFont italic = label->font();
    italic.setItalic(true);
    label->setFont(italic);
    return label;
}

} // namespace proposal_controls
