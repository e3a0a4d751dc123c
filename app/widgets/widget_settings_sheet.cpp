#include "widgets/widget_settings_sheet.h"

#include "services/dashboard/widget_instance_api.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/dialogs/elegant_sheet.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"

#include <QJsonValue>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// The sheet around `body` sized itself when it opened; after the body's content changed (an answer came,
// a mode switched) it is asked to lay itself out again, so it grows or shrinks with the content.
void widgetSettingsRefit(QWidget* body)
{
    for (QWidget* up = body; up; up = up->parentWidget()) {
        if (up->layout())
            up->layout()->invalidate();
        QCoreApplication::postEvent(up, new QEvent(QEvent::LayoutRequest));
    }
}

const QString kSettingsSaveFailure = QStringLiteral("Couldn't save just now — try again");

ThemedLabel* settingsLabel(const QString& text, QWidget* parent)
{
    auto* label = new ThemedLabel(text, [](const QWidget*) { return AppTheme::plainText(14, 600); },
                                  [](const QWidget* context) { return AppTheme::txtPrimary(context); }, parent);
    label->setWordWrap(true);
    return label;
}

// The filled, borderless box of the sheet's fields: black at 2.5 %, 12 inside, 16-pixel text.
void settingsFieldLook(ElegantTextFieldLook& look, bool, bool, const QWidget* context)
{
    look.fill = QColor(0, 0, 0, qRound(255 * 0.025));
    look.borderColor = Qt::transparent;
    look.borderWidth = 0;
    look.padding = QMargins(12, 12, 12, 12);
    look.textStyle = AppTheme::plainText(16, 400).withColor(AppTheme::txtPrimary(context));
    QColor hint = AppTheme::txtTertiary(context);
    hint.setAlphaF(hint.alphaF() * 0.6);
    look.hintColor = hint;
}

// The two instruction fields: `lines` high, at most 500 characters, with the counter.
ElegantTextField* settingsArea(TextEditingController* text, const QString& label, const QString& hint, int lines)
{
    ElegantTextFieldParams params;
    params.controller = text;
    params.hint = hint;
    params.accessibleName = label;
    params.minLines = lines;
    params.maxLines = lines;
    params.maxLength = WidgetSettingsSheet::kMaxLength;
    params.keyboardType = lines == 1 ? ElegantKeyboardType::text : ElegantKeyboardType::multiline;
    params.restyle = settingsFieldLook;
    return new ElegantTextField(params);
}

} // namespace

WidgetSettingsSheet::WidgetSettingsSheet(WidgetSettingsParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , subject_(params_.subject)
{
    setObjectName(QStringLiteral("WidgetSettingsSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    column->addWidget(settingsLabel(QStringLiteral("What is this watching?"), this));
    column->addSpacing(6);
    subjectText_ = new TextEditingController(QString(), this);
    ElegantTextFieldParams subject;
    subject.controller = subjectText_;
    subject.hint = QStringLiteral("Nothing in particular yet");
    subject.accessibleName = QStringLiteral("What is this watching?");
    subject.readOnly = true;
    subject.restyle = settingsFieldLook;
    if (subject_) {
        clearButton_ = new ElegantIconButton({ .icon = AppIcons::kClose,
                                               .tooltip = QStringLiteral("Stop watching this"),
                                               .onPressed = [this] { clearSubject(); },
                                               .color = AppTheme::txtSecondary(this),
                                               .size = 18,
                                               .filled = false,
                                               .compact = true });
        clearButton_->setObjectName(QStringLiteral("WidgetSettingsClearSubject"));
        subject.suffix = clearButton_;
    }
    subjectBox_ = new ElegantTextField(subject);
    subjectBox_->setObjectName(QStringLiteral("WidgetSettingsSubject"));
    column->addWidget(subjectBox_);

    column->addSpacing(20);
    column->addWidget(settingsLabel(QStringLiteral("What I'm watching for"), this));
    column->addSpacing(6);
    focusText_ = new TextEditingController(params_.synthesisFocus.value_or(QString()), this);
    focusField_ = settingsArea(focusText_, QStringLiteral("What I'm watching for"),
                               QStringLiteral("e.g. spikes in mortality, anything off-trend at peak hour"), 4);
    focusField_->setObjectName(QStringLiteral("WidgetSettingsFocus"));
    column->addWidget(focusField_);

    column->addSpacing(20);
    column->addWidget(settingsLabel(QStringLiteral("How I should help"), this));
    column->addSpacing(6);
    policyText_ = new TextEditingController(params_.actionPolicy.value_or(QString()), this);
    policyField_ = settingsArea(policyText_, QStringLiteral("How I should help"),
                                QStringLiteral("e.g. ping me on WhatsApp when anything looks wrong"), 3);
    policyField_->setObjectName(QStringLiteral("WidgetSettingsPolicy"));
    column->addWidget(policyField_);

    errorLabel_ = new ThemedLabel(QString(), [](const QWidget*) { return AppTheme::plainText(14, 300); },
                                  [](const QWidget* context) { return AppTheme::errorTextClr(context); }, this);
    errorLabel_->setObjectName(QStringLiteral("WidgetSettingsError"));
    errorLabel_->setWordWrap(true);
    errorLabel_->setContentsMargins(0, 12, 0, 0);
    column->addWidget(errorLabel_);
    savingLabel_ = new ThemedLabel(QStringLiteral("Saving…"), [](const QWidget*) { return AppTheme::plainText(14, 300); },
                                   [](const QWidget* context) { return AppTheme::txtSecondary(context); }, this);
    savingLabel_->setObjectName(QStringLiteral("WidgetSettingsSaving"));
    savingLabel_->setContentsMargins(0, 12, 0, 0);
    column->addWidget(savingLabel_);
    column->addSpacing(8);
    refresh();
}

WidgetSettingsSheet::~WidgetSettingsSheet() = default;

QCoro::Task<> WidgetSettingsSheet::show(QWidget* context, WidgetSettingsParams params)
{
    if (!context || params.widgetInstanceId.isEmpty()) {
        qCWarning(lcDashboard) << "[WidgetSettingsSheet] nothing to tune: no widget instance";
        co_return;
    }
    auto* sheet = new WidgetSettingsSheet(std::move(params));
    const QPointer<WidgetSettingsSheet> state(sheet);
    ElegantSheetOptions options;
    options.scrollable = true;
    options.footer = new ElegantSheetActions({ .primaryLabel = QStringLiteral("Save"),
                                               .onPrimary = [state] {
                                                   if (state)
                                                       ErrorHooks::guardDetached(state->save());
                                               },
                                               .secondaryLabel = QStringLiteral("Cancel"),
                                               .onSecondary = [state] {
                                                   if (state)
                                                       state->cancel();
                                               } });
    co_await showElegantSheet(sheet, context, QStringLiteral("Tune this widget"), options);
}

std::optional<QString> WidgetSettingsSheet::normalized(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

QJsonObject WidgetSettingsSheet::buildPatch() const
{
    QJsonObject patch;
    const auto putText = [&patch](const char* key, const QString& field, const std::optional<QString>& was) {
        const std::optional<QString> now = normalized(field);
        if (now != normalized(was.value_or(QString())))
            patch.insert(QLatin1String(key), now ? QJsonValue(*now) : QJsonValue(QJsonValue::Null));
    };
    putText("synthesisFocus", focusText_->text(), params_.synthesisFocus);
    putText("actionPolicy", policyText_->text(), params_.actionPolicy);
    const std::optional<QString> chosenId = subject_ ? std::optional<QString>(subject_->id) : std::nullopt;
    const std::optional<QString> givenId = params_.subject ? std::optional<QString>(params_.subject->id) : std::nullopt;
    if (chosenId != givenId)
        patch.insert(QStringLiteral("subjectId"), chosenId ? QJsonValue(*chosenId) : QJsonValue(QJsonValue::Null));
    return patch;
}

QCoro::Task<> WidgetSettingsSheet::save()
{
    if (saving_)
        co_return;
    const QJsonObject patch = buildPatch();
    if (patch.isEmpty()) {
        closeElegantSheet(this, QVariant());
        co_return;
    }
    saving_ = true;
    error_.reset();
    refresh();
    const QPointer<WidgetSettingsSheet> self(this);
    const WidgetInstanceSaveOutcome outcome = co_await WidgetInstanceApi().patch(params_.widgetInstanceId, patch);
    if (!self)
        co_return;
    if (outcome.ok) {
        showSuccess(window(), QStringLiteral("Saved."));
        closeElegantSheet(this, QVariant(true));
        co_return;
    }
    saving_ = false;
    error_ = outcome.message.value_or(kSettingsSaveFailure);
    refresh();
}

void WidgetSettingsSheet::cancel()
{
    if (saving_)
        return;
    dismissElegantSheet(this);
}

void WidgetSettingsSheet::clearSubject()
{
    if (saving_)
        return;
    subject_.reset();
    refresh();
}

void WidgetSettingsSheet::refresh()
{
    const auto refit = qScopeGuard([this] { widgetSettingsRefit(this); });
    subjectText_->setText(subject_ ? subject_->name : QString());
    if (clearButton_) {
        clearButton_->setVisible(subject_.has_value());
        ElegantIconButtonParams clear = clearButton_->params();
        clear.onPressed = saving_ ? std::function<void()>() : [this] { clearSubject(); };
        clearButton_->setParams(clear);
    }
    for (ElegantTextField* field : { subjectBox_, focusField_, policyField_ }) {
        ElegantTextFieldParams params = field->params();
        if (params.enabled != !saving_) {
            params.enabled = !saving_;
            field->setParams(params);
        }
    }
    errorLabel_->setText(error_.value_or(QString()));
    errorLabel_->setVisible(error_.has_value());
    savingLabel_->setVisible(saving_);
}
