#include "widgets/proposals/proposal_field_controls.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/text/themed_label.h"

#include <algorithm>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

ThemedLabel* proposalControlLabel(const QString& text, ThemedLabel::StyleToken style, ThemedLabel::ColorToken color, const char* name)
{
    auto* label = new ThemedLabel(text, std::move(style), std::move(color));
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

const QString& proposalEmDash()
{
    static const QString dash = QString(QChar(0x2014));
    return dash;
}

} // namespace

namespace proposal_controls {

ElegantKeyboardType keyboardFor(int maxLines, std::optional<ElegantKeyboardType> given)
{
    if (given)
        return *given;
    return maxLines <= 1 ? ElegantKeyboardType::text : ElegantKeyboardType::multiline;
}

ElegantTextField* textField(const ProposalTextFieldParams& params)
{
    ElegantTextFieldParams field;
    field.controller = params.controller;
    field.hint = params.hint;
    field.label = params.label;
    field.maxLines = std::max(1, params.maxLines);
    field.minLines = std::clamp(params.minLines, 1, std::max(1, params.maxLines));
    field.maxLength = params.maxLength;
    field.keyboardType = keyboardFor(params.maxLines, params.keyboard);
    field.textCapitalization = params.sentenceCapitalisation ? ElegantCapitalization::sentences : ElegantCapitalization::none;
    const bool medium = params.mediumWeight;
    field.restyle = [medium](ElegantTextFieldLook& look, bool, bool, const QWidget* context) {
        look.fill = AppTheme::bgCard(context);
        QColor border = AppTheme::bdrNeutral(context);
        border.setAlphaF(border.alphaF() * 0.25);
        look.borderColor = border;
        look.borderWidth = 1;
        look.underline = false;
        look.textStyle = AppTheme::bodyMedium().withColor(AppTheme::txtPrimary(context));
        if (medium)
            look.textStyle = look.textStyle.withWeight(500);
        look.hintColor = AppTheme::txtTertiary(context);
    };
    auto* widget = new ElegantTextField(field);
    widget->setObjectName(QStringLiteral("proposalTextField"));
    return widget;
}

QStringList readOnlyLines(const QString& value)
{
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QStringList lines = trimmed.split(QLatin1Char('\n'));
    QStringList shown { lines.first().trimmed() };
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (!lines.at(i).trimmed().isEmpty())
            shown.append(lines.at(i));
    return shown;
}

QWidget* readOnlyValue(const QString& value, bool multiLine)
{
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return proposalControlLabel(proposalEmDash(), [](const QWidget*) { return AppTheme::bodyMedium(); },
                                    [](const QWidget* context) { return AppTheme::txtTertiary(context); }, "proposalReadOnlyValue");
    if (!multiLine)
        return proposalControlLabel(trimmed, [](const QWidget*) { return AppTheme::bodyMedium(); },
                                    [](const QWidget* context) { return AppTheme::txtPrimary(context); }, "proposalReadOnlyValue");
    const QStringList lines = readOnlyLines(value);
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("proposalReadOnlyLines"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kXxs);
    layout->addWidget(proposalControlLabel(lines.first(), [](const QWidget*) { return AppTheme::bodyMedium(); },
                                           [](const QWidget* context) { return AppTheme::txtPrimary(context); }, "proposalReadOnlyValue"));
    for (qsizetype i = 1; i < lines.size(); ++i)
        layout->addWidget(proposalControlLabel(lines.at(i), [](const QWidget*) { return AppTheme::bodySmall().withWeight(300); },
                                               [](const QWidget* context) { return AppTheme::txtSecondary(context); }, "proposalReadOnlyMore"));
    return column;
}

QWidget* supportingValue(const QString& value, bool dashWhenBlank)
{
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty() && dashWhenBlank)
        return proposalControlLabel(proposalEmDash(), [](const QWidget*) { return AppTheme::bodyMedium(); },
                                    [](const QWidget* context) { return AppTheme::txtTertiary(context); }, "proposalSupportingValue");
    return proposalControlLabel(trimmed, [](const QWidget*) { return AppTheme::bodyMedium(); },
                                [](const QWidget* context) { return AppTheme::txtSecondary(context); }, "proposalSupportingValue");
}

QString updateBadgeSentence(const std::optional<QString>& existingName, const QString& fallback, const QString& verb)
{
    const QString name = existingName.value_or(QString()).trimmed();
    if (name.isEmpty())
        return fallback;
    return QStringLiteral("I found \"%1\" already — I'll %2 it in place.").arg(name, verb);
}

QWidget* updateBadge(const std::optional<QString>& existingName, const QString& fallback, const QString& verb)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("proposalUpdateBadge"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kSm);
    auto* glyph = new ThemedLabel(QString(AppIcons::forActionIconKey(QStringLiteral("done"))), [](const QWidget*) {
        TextStyle style;
        style.family = AppIcons::glyphFont(14).family();
        style.size = 14;
        return style;
    }, [](const QWidget* context) { return AppTheme::txtPrimary(context); });
    glyph->setObjectName(QStringLiteral("proposalUpdateGlyph"));
    layout->addWidget(glyph, 0, Qt::AlignTop);
    layout->addWidget(proposalControlLabel(updateBadgeSentence(existingName, fallback, verb),
                                           [](const QWidget*) { return AppTheme::bodyMedium().withWeight(500); },
                                           [](const QWidget* context) { return AppTheme::txtSecondary(context); }, "proposalUpdateSentence"),
                      1);
    return row;
}

} // namespace proposal_controls

ProposalEditModeToggle::ProposalEditModeToggle(bool editing, std::function<void()> onToggle, QWidget* parent)
    : PressableWidget(parent)
    , onToggle_(std::move(onToggle))
{
    setObjectName(QStringLiteral("proposalEditToggle"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(OrloSpacing::kSm, OrloSpacing::kXs, OrloSpacing::kSm, OrloSpacing::kXs);
    label_ = proposalControlLabel(labelFor(editing), [](const QWidget*) { return AppTheme::bodySmall().withWeight(300); },
                                  [](const QWidget* context) { return AppTheme::txtSecondary(context); }, "proposalEditToggleLabel");
    label_->setWordWrap(false);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(label_);
    setAccessibleName(labelFor(editing));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString ProposalEditModeToggle::labelFor(bool editing)
{
    return editing ? QStringLiteral("Done editing") : QStringLiteral("Edit");
}

QString ProposalEditModeToggle::text() const
{
    return label_->text();
}

void ProposalEditModeToggle::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        paintPressWash(painter, OrloRadius::kXs);
    }
    PressableWidget::paintEvent(event);
}

void ProposalEditModeToggle::trigger()
{
    if (onToggle_)
        onToggle_();
}
