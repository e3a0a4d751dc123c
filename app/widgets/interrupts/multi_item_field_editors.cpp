#include "widgets/interrupts/multi_item_field_editors.h"

#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/text/themed_label.h"

#include <QDateTime>
#include <QVBoxLayout>

namespace {

bool multiItemEditorsReadsAsTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    return QDateTime::fromString(trimmed, Qt::ISODateWithMs).isValid() || QDateTime::fromString(trimmed, Qt::ISODate).isValid()
        || (trimmed.size() == 10 && QDate::fromString(trimmed, Qt::ISODate).isValid());
}

} // namespace

MultiItemFieldEditors& MultiItemFieldEditors::instance()
{
    static MultiItemFieldEditors editors;
    return editors;
}

QWidget* multiItemPlainEditArea(const MultiItemEditAreaInputs& inputs)
{
    auto* area = new QWidget;
    area->setObjectName(QStringLiteral("multiItemEditArea"));
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kSm);
    if (inputs.editables.hasCard && inputs.editables.actionTag) {
        auto* tag = new ElegantTagChip(*inputs.editables.actionTag);
        tag->setObjectName(QStringLiteral("multiItemActionTag"));
        column->addWidget(tag, 0, Qt::AlignLeft);
    }
    for (const MultiItemEditableField& field : inputs.editables.fields) {
        auto* label = new ThemedLabel(field.label, [](const QWidget*) { return AppTheme::caption(); },
                                      [](const QWidget* c) { return AppTheme::txtSecondary(c); });
        column->addWidget(label);
        const auto typed = inputs.edits.find(field.key);
        const QString shown = typed != inputs.edits.end() ? typed->value_or(QString()) : field.value.value_or(QString());
        ElegantTextFieldParams params;
        params.initialValue = shown;
        params.readOnly = field.readOnly;
        params.dense = true;
        if (field.isTime())
            params.hint = QStringLiteral("YYYY-MM-DDTHH:MM");
        if (!field.readOnly && inputs.onChange) {
            params.onChanged = [onChange = inputs.onChange, key = field.key, time = field.isTime()](const QString& text) {
                if (time && !multiItemEditorsReadsAsTime(text))
                    onChange(key, std::nullopt);
                else
                    onChange(key, time ? text.trimmed() : text);
            };
        }
        auto* editor = new ElegantTextField(std::move(params));
        editor->setObjectName(QStringLiteral("multiItemField:") + field.key);
        editor->setAccessibleName(field.label);
        column->addWidget(editor);
    }
    return area;
}

QWidget* multiItemEditArea(const MultiItemEditAreaInputs& inputs)
{
    const auto& factory = MultiItemFieldEditors::instance().editArea;
    if (factory) {
        if (QWidget* area = factory(inputs))
            return area;
    }
    return multiItemPlainEditArea(inputs);
}
