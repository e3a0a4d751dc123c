#include "widgets/pending_action/card_editor_hooks.h"

#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "utils/json_read.h"
#include "widgets/pending_action/card_field_editors.h"

#include <QHBoxLayout>
#include <QTimeZone>
#include <QVBoxLayout>

namespace {

ThemedLabel* cardEditorLabel(const QString& text, ThemedLabel::StyleToken style, ThemedLabel::ColorToken color)
{
    auto* label = new ThemedLabel(text, std::move(style), std::move(color));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// A section label over a read-only value.
QWidget* cardEditorReadOnlyRow(const QString& label, const QString& value, const QString& objectName)
{
    auto* row = new QWidget;
    row->setObjectName(objectName);
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kSm);
    layout->addWidget(cardEditorLabel(label, [](const QWidget*) { return AppTheme::labelMedium(); },
                                      [](const QWidget* c) { return AppTheme::txtSecondary(c); }));
    layout->addWidget(cardEditorLabel(value.isEmpty() ? QStringLiteral("—") : value, [](const QWidget*) { return AppTheme::bodyLarge(); },
                                      [](const QWidget* c) { return AppTheme::txtPrimary(c); }));
    return row;
}

QWidget* cardEditorColumn(const QString& objectName)
{
    auto* column = new QWidget;
    column->setObjectName(objectName);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kLg);
    return column;
}

// The time as its zone shows it ("Mon 2 Mar 2026, 10:00"); the text as sent when it does not parse.
QString cardEditorTimeText(const QString& at, const std::optional<QString>& zone, bool dateOnly)
{
    const json::IsoTimestamp parsed = json::IsoTimestamp::parse(at);
    if (!parsed.isValid())
        return at;
    const QTimeZone timeZone(zone.value_or(QStringLiteral("UTC")).toUtf8());
    const QDateTime local = timeZone.isValid() ? parsed.utc.toTimeZone(timeZone) : parsed.utc;
    return local.toString(dateOnly ? QStringLiteral("ddd d MMM yyyy") : QStringLiteral("ddd d MMM yyyy, HH:mm"));
}

CardEditorHooks cardEditorMakeDefaults()
{
    CardEditorHooks hooks;
    hooks.cardFieldsBlock = [](const CardFieldsBlockInputs& inputs) -> QWidget* {
        QWidget* column = cardEditorColumn(QStringLiteral("cardFieldsBlock"));
        for (const CardFieldV1& field : inputs.fields) {
            QString shown = field.display;
            const auto typed = inputs.edits.constFind(field.key);
            if (typed != inputs.edits.constEnd() && typed.value())
                shown = *typed.value();
            else if (shown.isEmpty() && field.value)
                shown = *field.value;
            else if (shown.isEmpty())
                shown = field.values.join(QStringLiteral(", "));
            if (const std::optional<EditableFieldV1> time = field.asTime(); time && field.display.isEmpty())
                shown = cardEditorTimeText(time->at, time->zone, time->dateOnly);
            column->layout()->addWidget(cardEditorReadOnlyRow(field.label, shown, QStringLiteral("cardField-") + field.key));
        }
        return column;
    };
    hooks.editableTimesBlock = [](const EditableTimesBlockInputs& inputs) -> QWidget* {
        QWidget* column = cardEditorColumn(QStringLiteral("editableTimesBlock"));
        for (const EditableFieldV1& time : inputs.times)
            column->layout()->addWidget(cardEditorReadOnlyRow(time.label, cardEditorTimeText(time.at, time.zone, time.dateOnly),
                                                              QStringLiteral("time-") + time.key));
        return column;
    };
    // The tag and the refusal notice have one form only: the real ones.
    hooks.cardActionTag = &cardActionTag;
    hooks.editRefusalNotice = &editRefusalNotice;
    return hooks;
}

} // namespace

CardEditorHooks& CardEditorHooks::instance()
{
    static CardEditorHooks hooks;
    return hooks;
}

const CardEditorHooks& CardEditorHooks::defaults()
{
    static const CardEditorHooks hooks = cardEditorMakeDefaults();
    return hooks;
}

QWidget* CardEditorHooks::buildCardFields(const CardFieldsBlockInputs& inputs)
{
    const auto& factory = instance().cardFieldsBlock ? instance().cardFieldsBlock : defaults().cardFieldsBlock;
    return factory(inputs);
}

QWidget* CardEditorHooks::buildEditableTimes(const EditableTimesBlockInputs& inputs)
{
    const auto& factory = instance().editableTimesBlock ? instance().editableTimesBlock : defaults().editableTimesBlock;
    return factory(inputs);
}

QWidget* CardEditorHooks::buildActionTag(const CardV1& card)
{
    const auto& factory = instance().cardActionTag ? instance().cardActionTag : defaults().cardActionTag;
    return factory(card);
}

QWidget* CardEditorHooks::buildEditRefusal(const QString& line)
{
    const auto& factory = instance().editRefusalNotice ? instance().editRefusalNotice : defaults().editRefusalNotice;
    return factory(line);
}
