#include "widgets/pending_action/template_picker.h"

#include "services/http/api_http_client.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/fields/elegant_radio_row.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/figures/ridge.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/log_categories.h"
#include "utils/url_helpers.h"
#include "view_models/pending_action/approval_card_state.h"

#include <QVBoxLayout>

namespace {

constexpr int kTemplatePickerSlotMaxLength = 1024;

ThemedLabel* templatePickerLine(const QString& text, const QString& name)
{
    auto* label = new ThemedLabel(text, [](const QWidget*) { return AppTheme::bodySmall(); }, AppTheme::txtSecondary);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

} // namespace

TemplatePicker::TemplatePicker(TemplatePickerInputs inputs, QWidget* parent)
    : QWidget(parent)
    , in_(std::move(inputs))
    , layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("template-pick-") + in_.pendingActionId);
    layout_->setContentsMargins(0, 0, 0, 0);
    rebuild();
    QCoro::connect(load(), this, [] {});
}

TemplatePicker::~TemplatePicker() = default;

void TemplatePicker::setInputs(TemplatePickerInputs inputs)
{
    const bool enabledChanged = inputs.enabled != in_.enabled;
    in_ = std::move(inputs);
    if (enabledChanged) {
        rebuild();
        return;
    }
    refresh();
}

QCoro::Task<> TemplatePicker::load()
{
    QPointer<TemplatePicker> self(this);
    const QString id = in_.pendingActionId.trimmed();
    if (id.isEmpty()) {
        phase_ = Phase::failed;
        rebuild();
        co_return;
    }
    const QString path = QStringLiteral("/pending-actions/") + url::pathSegment(id) + QStringLiteral("/templates");
    const HttpResponse answer = co_await ApiHttpClient::http().get(ApiHttpClient::url(path));
    if (!self)
        co_return;
    if (!answer.isSuccess()) {
        phase_ = answer.status == 404 ? Phase::hidden : Phase::failed;
        if (phase_ == Phase::failed)
            qCWarning(lcHitl) << "templates of a pending action could not be read:" << answer.failureText();
    } else if (answer.object().value(u"status").toString() != QLatin1String("success")) {
        phase_ = Phase::failed;
    } else if (std::optional<QList<ApprovedTemplate>> list = template_pick::readList(answer.data())) {
        templates_ = std::move(*list);
        phase_ = Phase::loaded;
    } else {
        phase_ = Phase::failed;
    }
    rebuild();
}

int TemplatePicker::chosenIndex() const
{
    if (!in_.state)
        return -1;
    return template_pick::chosenIndex(templates_, in_.state->cardEdits(), in_.pick);
}

TextEditingController* TemplatePicker::controllerFor(int index, int slot)
{
    const ApprovedTemplate& tpl = templates_.at(index);
    const QString key = tpl.name + QLatin1Char('|') + tpl.language + QLatin1Char('|') + QString::number(slot);
    if (TextEditingController* existing = controllers_.value(key))
        return existing;
    QString start;
    const QString varKey = QStringLiteral("var%1").arg(slot + 1);
    if (in_.state && in_.state->cardEdits().contains(varKey))
        start = in_.state->cardEdits().value(varKey).value_or(QString());
    else if (template_pick::isHeld(tpl, in_.pick))
        start = in_.heldValues.value(slot);
    auto* controller = new TextEditingController(start, this);
    controllers_.insert(key, controller);
    return controller;
}

QStringList TemplatePicker::valuesOf(int index)
{
    QStringList values;
    for (int slot = 0; slot < templates_.at(index).slotCount; ++slot)
        values.append(controllerFor(index, slot)->text());
    return values;
}

void TemplatePicker::writeChoice(int index)
{
    if (!in_.state || index < 0 || index >= templates_.size() || writing_)
        return;
    writing_ = true;
    const EditsMap before = in_.state->cardEdits();
    const EditsMap after = template_pick::write(before, templates_.at(index), valuesOf(index), in_.pick, in_.heldValues);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!after.contains(it.key()))
            in_.state->removeCardEdit(it.key());
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!before.contains(it.key()) || before.value(it.key()) != it.value())
            in_.state->setCardEdit(it.key(), it.value());
    writing_ = false;
    refresh();
    if (in_.onChanged)
        in_.onChanged();
}

void TemplatePicker::choose(int index)
{
    if (in_.enabled)
        writeChoice(index);
}

void TemplatePicker::rebuild()
{
    delete content_;
    preview_ = nullptr;
    slotFields_ = nullptr;
    slotFieldsFor_ = -2;
    heading_ = nullptr;
    rows_.clear();
    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    layout_->addWidget(content_);
    setVisible(phase_ != Phase::hidden);
    switch (phase_) {
    case Phase::hidden:
        return;
    case Phase::failed:
        column->addWidget(templatePickerLine(QStringLiteral("I could not read your WhatsApp templates just now."),
                                             QStringLiteral("templatePickerError")));
        return;
    case Phase::loading:
        column->addWidget(templatePickerLine(QStringLiteral("Reading your WhatsApp templates…"), QStringLiteral("templatePickerLoading")));
        return;
    case Phase::loaded:
        break;
    }
    if (templates_.isEmpty()) {
        column->addWidget(templatePickerLine(
            QStringLiteral("You have no approved WhatsApp templates that fit yet. Add one under Configurations, WhatsApp templates, then come back."),
            QStringLiteral("templatePickerEmpty")));
        return;
    }
    const std::optional<TextStyle> style = in_.bodyStyle;
    preview_ = new ThemedLabel(QString(), [style](const QWidget*) { return style.value_or(AppTheme::bodyMedium()); },
                               AppTheme::txtPrimary);
    preview_->setObjectName(QStringLiteral("templatePickerPreview"));
    preview_->setWordWrap(true);
    preview_->setTextFormat(Qt::PlainText);
    column->addWidget(preview_);
    slotFields_ = new QWidget;
    auto* fields = new QVBoxLayout(slotFields_);
    fields->setContentsMargins(0, OrloSpacing::kMd, 0, 0);
    fields->setSpacing(OrloSpacing::kSm);
    column->addWidget(slotFields_);
    column->addSpacing(OrloSpacing::kLg);
    heading_ = templatePickerLine(QString(), QStringLiteral("templatePickerHeading"));
    column->addWidget(heading_);
    column->addSpacing(OrloSpacing::kSm);
    for (int i = 0; i < templates_.size(); ++i) {
        if (i > 0)
            column->addWidget(new ElegantRidge);
        ElegantRadioRowParams params;
        params.label = template_pick::title(templates_.at(i).name);
        params.description = templates_.at(i).bodyText;
        params.enabled = in_.enabled;
        params.onTap = [this, i] { choose(i); };
        auto* row = new ElegantRadioRow(params);
        row->setObjectName(QStringLiteral("templatePickerRow-") + QString::number(i));
        rows_.append(row);
        column->addWidget(row);
    }
    refresh();
}

void TemplatePicker::refresh()
{
    if (phase_ != Phase::loaded || templates_.isEmpty() || !preview_)
        return;
    const int chosen = chosenIndex();
    preview_->setVisible(chosen >= 0);
    if (chosen >= 0)
        preview_->setText(template_pick::fill(templates_.at(chosen).bodyText, valuesOf(chosen)));
    if (chosen != slotFieldsFor_) {
        slotFieldsFor_ = chosen;
        QLayout* fields = slotFields_->layout();
        while (QLayoutItem* item = fields->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        if (chosen >= 0) {
            const ApprovedTemplate& tpl = templates_.at(chosen);
            for (int slot = 0; slot < tpl.slotCount; ++slot) {
                ElegantTextFieldParams params;
                params.controller = controllerFor(chosen, slot);
                params.label = QStringLiteral("Value %1").arg(slot + 1);
                params.maxLength = kTemplatePickerSlotMaxLength;
                params.textCapitalization = ElegantCapitalization::none;
                params.enabled = in_.enabled;
                params.onChanged = [this, chosen](const QString&) { writeChoice(chosen); };
                auto* field = new ElegantTextField(params);
                field->setObjectName(QStringLiteral("tpl-%1-%2-%3").arg(tpl.name, tpl.language).arg(slot));
                fields->addWidget(field);
            }
        }
    }
    slotFields_->setVisible(chosen >= 0 && templates_.at(chosen).slotCount > 0);
    if (chosen >= 0)
        heading_->setText(QStringLiteral("Or choose another template"));
    else if (in_.pick && in_.pick->proposal)
        heading_->setText(QStringLiteral("These words go to WhatsApp for review as a new template. Or choose one of your approved templates:"));
    else
        heading_->setText(QStringLiteral("Choose the template it goes out as"));
    for (int i = 0; i < rows_.size(); ++i) {
        ElegantRadioRowParams params = rows_.at(i)->params();
        if (params.selected != (i == chosen)) {
            params.selected = i == chosen;
            rows_.at(i)->setParams(params);
        }
    }
}
