#include "theme/ui/elegant/ask/ask_step_field_widget.h"

#include "theme/ui/elegant/ask/ask_control.h"
#include "theme/ui/elegant/ask/ask_widget_parts.h"
#include "theme/active_theme.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/ask/ask_file_hooks.h"
#include "theme/ui/elegant/ask/ask_review_field_widget.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/fields/elegant_choice_chips.h"
#include "theme/ui/elegant/fields/elegant_number_field.h"
#include "theme/ui/elegant/fields/elegant_radio_row.h"
#include "theme/ui/elegant/fields/elegant_segmented_control.h"
#include "theme/ui/elegant/fields/elegant_select.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/rating_marks.h"
#include "theme/ui/elegant/figures/elegant_tone.h"
#include "theme/ui/elegant/lists/page_table_parts.h"
#include "theme/ui/elegant/lists/rank_list.h"
#include "theme/ui/elegant/pickers/elegant_image_tile_choice.h"
#include "theme/ui/elegant/question_card/date_time_question.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/log_categories.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QSlider>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr char16_t kStepFileGlyph = 0xE0C0;   // file
constexpr char16_t kStepAttachGlyph = 0xE12D; // paperclip
constexpr int kStepNumberWidth = 260;
constexpr qreal kStepDropdownMenuWidth = 320;



QWidget* stepColumn(QWidget* parent, QVBoxLayout** layout, int spacing = OrloSpacing::kSm)
{
    auto* holder = new QWidget(parent);
    *layout = new QVBoxLayout(holder);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return holder;
}

QString stepFileNameOf(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return slash < 0 ? path : path.mid(slash + 1);
}

} // namespace

AskStepFieldWidget::AskStepFieldWidget(AskStep step, std::optional<AskAnswer> answer, OnChanged onChanged, AskStakes stakes,
                                       bool enabled, bool multiStep, std::optional<QString> submitLabel, QWidget* parent)
    : QWidget(parent)
    , step_(std::move(step))
    , answer_(std::move(answer))
    , onChanged_(std::move(onChanged))
    , stakes_(stakes)
    , enabled_(enabled)
    , multiStep_(multiStep)
    , submitLabel_(std::move(submitLabel))
{
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(OrloSpacing::kXs);

    const QString prompt = step_.prompt.trimmed();
    prompt_ = new ThemedLabel(QString(), [](const QWidget*) { return AppTheme::bodyLarge().withWeight(600); },
                              &AppTheme::txtPrimary, this);
    prompt_->setTextFormat(Qt::RichText);
    prompt_->setWordWrap(true);
    prompt_->setVisible(!prompt.isEmpty());
    column_->addWidget(prompt_);
    // "  optional" runs on in a smaller, fainter style; its colour follows the theme.
    const auto writePrompt = [this, prompt] {
        QString text = prompt.toHtmlEscaped();
        if (step_.optional)
            text += QStringLiteral("<span style=\"font-size:small; font-weight:400; color:%1\">&nbsp;&nbsp;optional</span>")
                        .arg(AppTheme::txtTertiary(this).name());
        prompt_->setText(text);
    };
    writePrompt();
    connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, writePrompt);

    const QString help = step_.help.value_or(QString()).trimmed();
    help_ = ask_widget_parts::plainLabel(help, [](const QWidget*) { return AppTheme::bodySmall(); }, &AppTheme::txtSecondary, this);
    help_->setVisible(!help.isEmpty());
    column_->addWidget(help_);
    if (!prompt.isEmpty() || !help.isEmpty())
        column_->addSpacing(OrloSpacing::kSm);

    const AskAnswer seed = currentAnswer();
    if (const auto* text = step_.field.as<AskTextField>())
        text_ = new TextEditingController(seed.text.value_or(text->initial.value_or(QString())), this);
    if (const auto* choice = step_.field.as<AskChoiceField>(); choice && choice->allowOther) {
        other_ = new TextEditingController(seed.other.value_or(QString()), this);
        otherOpen_ = !seed.other.value_or(QString()).trimmed().isEmpty();
    }
    buildControl();
    refresh();
}

AskStepFieldWidget::~AskStepFieldWidget() = default;

void AskStepFieldWidget::setAnswer(std::optional<AskAnswer> answer)
{
    answer_ = std::move(answer);
    refresh();
}

void AskStepFieldWidget::setCardEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    refresh();
}

void AskStepFieldWidget::refresh()
{
    if (refreshControl_)
        refreshControl_();
}

void AskStepFieldWidget::report(const AskAnswer& answer)
{
    if (onChanged_)
        onChanged_(answer);
}

int AskStepFieldWidget::rangeDivisions(double min, double max, std::optional<double> step)
{
    const double s = step && *step > 0 ? *step : 1.0;
    const double divisions = std::round((max - min) / s); // halves away from zero
    if (!std::isfinite(divisions))
        return 1;
    return int(std::clamp(divisions, 1.0, 1000.0));
}

double AskStepFieldWidget::rangeSnap(double value, double min, double max, std::optional<double> step)
{
    const double s = step && *step > 0 ? *step : 1.0;
    const double k = std::round((value - min) / s);
    const double snapped = std::clamp(min + k * s, min, max);
    // Written with six decimals and read back, so 0.30000000000000004 is 0.3.
    return QString::number(snapped, 'f', 6).toDouble();
}

QString AskStepFieldWidget::rangeValueText(double value)
{
    if (value == std::floor(value))
        return QString::number(qint64(value));
    return QString::number(value, 'f', 1);
}

QString AskStepFieldWidget::pickedCountText(int count, int max)
{
    if (count <= max)
        return QStringLiteral("%1 of %2 picked").arg(count).arg(max);
    return QStringLiteral("%1 picked · I suggested up to %2, your call").arg(count).arg(max);
}

QStringList AskStepFieldWidget::toggledValues(const QStringList& current, const QString& value, bool many)
{
    if (!many)
        return {value};
    QStringList next = current;
    if (next.contains(value))
        next.removeAll(value);
    else
        next.append(value);
    return next;
}

AskAnswer AskStepFieldWidget::withValues(const QStringList& values) const
{
    AskAnswer answer;
    answer.values = values;
    answer.other = currentAnswer().other;
    return answer;
}

void AskStepFieldWidget::pick(const QString& value)
{
    const auto* choice = step_.field.as<AskChoiceField>();
    if (!choice || !enabled_)
        return;
    const QStringList current = currentAnswer().values.value_or(QStringList());
    report(withValues(toggledValues(current, value, choice->mode == AskChoiceMode::many)));
}

void AskStepFieldWidget::openOther()
{
    if (!other_ || otherOpen_ || !enabled_)
        return;
    otherOpen_ = true;
    refresh();
}

QString AskStepFieldWidget::fileName(const QString& id) const
{
    return fileNames_.value(id, stepFileNameOf(id));
}

void AskStepFieldWidget::removeFile(const QString& id)
{
    if (!enabled_)
        return;
    QStringList files = currentAnswer().files.value_or(QStringList());
    files.removeAll(id);
    AskAnswer answer;
    answer.files = files;
    report(answer);
}

QCoro::Task<void> AskStepFieldWidget::attachFiles()
{
    const auto* field = step_.field.as<AskFileField>();
    AskFileHooks& hooks = AskFileHooks::instance();
    if (!field || !enabled_ || uploading_ || !hooks.pickFiles)
        co_return;
    const std::optional<int> max = field->max;
    QPointer<AskStepFieldWidget> self(this);
    const QStringList picked = co_await hooks.pickFiles(this, !(max && *max <= 1), field->accept);
    if (!self || picked.isEmpty())
        co_return;
    // Already attached paths add nothing; every other one is uploaded and answered by its id.
    QStringList fresh;
    {
        const QStringList attached = self->currentAnswer().files.value_or(QStringList());
        for (const QString& path : picked) {
            bool known = fresh.contains(path);
            for (const QString& id : attached)
                known = known || self->filePaths_.value(id) == path;
            if (!known)
                fresh.append(path);
        }
    }
    if (max) {
        const qsizetype room = std::max<qsizetype>(0, *max - self->currentAnswer().files.value_or(QStringList()).size());
        fresh = fresh.mid(0, room);
    }
    if (fresh.isEmpty())
        co_return;
    self->uploading_ = true;
    self->uploadFailures_.clear();
    self->refresh();
    QStringList uploaded;
    for (const QString& path : fresh) {
        std::optional<AskUploadedFile> file;
        if (hooks.upload)
            file = co_await hooks.upload(path);
        if (!self)
            co_return;
        if (!file) {
            qCInfo(lcHitl).noquote() << QStringLiteral("[AskStepFieldWidget] a picked file could not be uploaded");
            self->uploadFailures_.append(stepFileNameOf(path));
            continue;
        }
        self->fileNames_.insert(file->id, file->name.isEmpty() ? stepFileNameOf(path) : file->name);
        self->filePaths_.insert(file->id, path);
        uploaded.append(file->id);
    }
    self->uploading_ = false;
    // Merged into the answer held now, not the one held when the dialog opened.
    QStringList files = self->currentAnswer().files.value_or(QStringList());
    for (const QString& id : uploaded) {
        if (!files.contains(id))
            files.append(id);
    }
    if (max)
        files = files.mid(0, std::max(0, *max));
    self->refresh();
    if (uploaded.isEmpty())
        co_return;
    AskAnswer answer;
    answer.files = files;
    self->report(answer);
}

QWidget* AskStepFieldWidget::buildOtherEntry(QWidget* parent, bool asAction)
{
    QVBoxLayout* layout = nullptr;
    QWidget* holder = stepColumn(parent, &layout, OrloSpacing::kXs);
    ElegantRowAction* action = nullptr;
    if (asAction) {
        action = ElegantRowAction::quiet({QStringLiteral("Something else…")}, holder);
        layout->addWidget(action, 0, Qt::AlignLeft);
    }
    ElegantTextFieldParams params;
    params.controller = other_;
    params.hint = QStringLiteral("Say it in your own words");
    params.textCapitalization = ElegantCapitalization::sentences;
    params.onChanged = [this](const QString& text) {
        if (!enabled_)
            return;
        AskAnswer answer;
        answer.values = currentAnswer().values;
        answer.other = text;
        report(answer);
    };
    auto* field = new ElegantTextField(params, holder);
    field->setAccessibleName(QStringLiteral("Something else"));
    layout->addWidget(field);
    auto previous = refreshControl_;
    refreshControl_ = [this, previous, action, field, params]() mutable {
        if (previous)
            previous();
        if (action) {
            ElegantRowActionParams actionParams {QStringLiteral("Something else…")};
            if (enabled_)
                actionParams.onPressed = [this] { openOther(); };
            action->setParams(actionParams);
            action->setVisible(!otherOpen_);
        }
        const bool wasHidden = field->isHidden();
        field->setVisible(otherOpen_);
        if (params.enabled != enabled_) {
            params.enabled = enabled_;
            field->setParams(params);
        }
        if (wasHidden && otherOpen_ && other_->text().isEmpty()) {
            QPointer<ElegantTextField> guarded(field);
            FrameScheduler::afterFrame(field, [guarded] {
                if (guarded && guarded->editor())
                    guarded->editor()->setFocus(Qt::OtherFocusReason);
            });
        }
    };
    return holder;
}

void AskStepFieldWidget::buildControl()
{
    const std::optional<AskControl> kind = askControlFor(step_.field);
    if (!kind)
        return;
    QVBoxLayout* layout = nullptr;
    control_ = stepColumn(this, &layout);
    column_->addWidget(control_);

    const auto* choice = step_.field.as<AskChoiceField>();
    const bool many = choice && choice->mode == AskChoiceMode::many;
    const auto counterLine = [this, choice, many, layout]() {
        if (!many || !choice->max)
            return;
        auto* counter = ask_widget_parts::plainLabel({}, [](const QWidget*) { return AppTheme::caption(); }, &AppTheme::txtSecondary, control_);
        layout->addWidget(counter);
        const int max = *choice->max;
        auto previous = refreshControl_;
        refreshControl_ = [this, previous, counter, max] {
            if (previous)
                previous();
            counter->setText(pickedCountText(int(currentAnswer().values.value_or(QStringList()).size()), max));
        };
    };

    switch (*kind) {
    case AskControl::chips: {
        auto* chips = new ElegantChoiceChips<QString>({}, control_);
        layout->addWidget(chips);
        refreshControl_ = [this, chips, choice, many] {
            ElegantChoiceChipsParams<QString> params;
            params.inlineChips = true;
            for (const AskOption& option : choice->options) {
                ElegantChoiceOption<QString> chip;
                chip.value = option.value;
                chip.label = option.label;
                if (option.icon)
                    chip.icon = AppIcons::forActionIconKey(*option.icon);
                params.options.append(chip);
            }
            const QStringList values = currentAnswer().values.value_or(QStringList());
            if (many) {
                params.values = QSet<QString>(values.begin(), values.end());
                params.onChangedMulti = [this](const QSet<QString>& next) {
                    const QStringList current = currentAnswer().values.value_or(QStringList());
                    for (const QString& value : current) {
                        if (!next.contains(value))
                            return pick(value);
                    }
                    for (const QString& value : next) {
                        if (!current.contains(value))
                            return pick(value);
                    }
                };
            } else {
                if (values.size() == 1)
                    params.value = values.first();
                params.onChanged = [this](const QString& value) { pick(value); };
            }
            if (other_ && !otherOpen_) {
                params.actionLabel = QStringLiteral("Something else…");
                params.onAction = [this] { openOther(); };
            }
            params.enabled = enabled_;
            chips->setParams(params);
        };
        counterLine();
        if (other_)
            layout->addWidget(buildOtherEntry(control_, false));
        break;
    }
    case AskControl::dropdown: {
        auto* select = new ElegantSelect<QString>({}, control_);
        layout->addWidget(select, 0, Qt::AlignLeft);
        refreshControl_ = [this, select, choice] {
            ElegantSelectParams<QString> params;
            for (const AskOption& option : choice->options)
                params.options.append({option.value, option.label, option.icon ? AppIcons::forActionIconKey(*option.icon) : QChar()});
            const QStringList values = currentAnswer().values.value_or(QStringList());
            if (!values.isEmpty())
                params.value = values.first();
            params.onChanged = [this](const QString& value) {
                if (enabled_)
                    report(withValues({value}));
            };
            params.enabled = enabled_;
            params.placeholder = QStringLiteral("Choose");
            params.menuWidth = kStepDropdownMenuWidth;
            params.compact = true;
            select->setParams(params);
        };
        if (other_)
            layout->addWidget(buildOtherEntry(control_, true));
        break;
    }
    case AskControl::segmented: {
        auto* segmented = new ElegantSegmentedControl({}, control_);
        layout->addWidget(segmented, 0, Qt::AlignLeft);
        refreshControl_ = [this, segmented, choice] {
            ElegantSegmentedControlParams params;
            for (const AskOption& option : choice->options)
                params.options.append({option.value, option.label, true});
            const QStringList values = currentAnswer().values.value_or(QStringList());
            if (!values.isEmpty())
                params.value = values.first();
            params.onChanged = [this](const QVariant& value) {
                if (enabled_)
                    report(withValues({value.toString()}));
            };
            params.dense = true;
            segmented->setParams(params);
        };
        break;
    }
    case AskControl::list: {
        // Groups in the order their first option appears; options without a group form one group too.
        QList<std::optional<QString>> groups;
        for (const AskOption& option : choice->options) {
            if (!groups.contains(option.group))
                groups.append(option.group);
        }
        QList<std::pair<ElegantRadioRow*, AskOption>> rows;
        for (const std::optional<QString>& group : groups) {
            if (group)
                layout->addWidget(new ElegantSectionLabel(*group, false, control_));
            for (const AskOption& option : choice->options) {
                if (option.group != group)
                    continue;
                auto* row = new ElegantRadioRow({}, control_);
                layout->addWidget(row);
                rows.append({row, option});
            }
        }
        refreshControl_ = [this, rows, many] {
            const QStringList values = currentAnswer().values.value_or(QStringList());
            for (const auto& [row, option] : rows) {
                ElegantRadioRowParams params;
                params.label = option.label;
                params.description = option.description;
                params.badge = option.badge;
                if (option.icon)
                    params.icon = AppIcons::forActionIconKey(*option.icon);
                params.selected = values.contains(option.value);
                params.checkbox = many;
                params.enabled = enabled_;
                if (option.tone == AskOptionTone::destructive)
                    params.toneColor = [](const QWidget* context) { return ElegantToneColors::resolve(context, ElegantTone::critical); };
                else if (option.tone == AskOptionTone::caution)
                    params.toneColor = [](const QWidget* context) { return ElegantToneColors::resolve(context, ElegantTone::warning); };
                const QString value = option.value;
                params.onTap = [this, value] { pick(value); };
                row->setParams(params);
            }
        };
        counterLine();
        if (other_)
            layout->addWidget(buildOtherEntry(control_, true));
        break;
    }
    case AskControl::tiles: {
        auto* tiles = new ElegantImageTileChoice({}, control_);
        layout->addWidget(tiles);
        refreshControl_ = [this, tiles, choice, many] {
            ElegantImageTileChoiceParams params;
            for (const AskOption& option : choice->options) {
                ElegantImageTile tile;
                tile.value = option.value;
                tile.label = option.label;
                if (option.image && option.image->url)
                    tile.image = QUrl(*option.image->url);
                if (option.image && !option.image->alt.isEmpty())
                    tile.alt = option.image->alt;
                tile.description = option.description;
                tile.badge = option.badge;
                params.tiles.append(tile);
            }
            for (const QString& value : currentAnswer().values.value_or(QStringList()))
                params.selected.append(value);
            params.multiple = many;
            params.enabled = enabled_;
            params.onChanged = [this](const QVariantList& next) {
                const QStringList current = currentAnswer().values.value_or(QStringList());
                QStringList nextValues;
                for (const QVariant& value : next)
                    nextValues.append(value.toString());
                for (const QString& value : current) {
                    if (!nextValues.contains(value))
                        return pick(value);
                }
                for (const QString& value : nextValues) {
                    if (!current.contains(value))
                        return pick(value);
                }
            };
            tiles->setParams(params);
        };
        if (other_)
            layout->addWidget(buildOtherEntry(control_, true));
        break;
    }
    case AskControl::text: {
        const auto* field = step_.field.as<AskTextField>();
        ElegantTextFieldParams params;
        params.controller = text_;
        params.hint = field->placeholder ? field->placeholder
                                         : (field->multiline ? std::optional<QString>(QStringLiteral("Tell me in your own words…")) : std::nullopt);
        params.minLines = field->multiline ? 3 : 1;
        params.maxLines = field->multiline ? 8 : 1;
        params.keyboardType = field->multiline ? ElegantKeyboardType::multiline : ElegantKeyboardType::text;
        params.textCapitalization = ElegantCapitalization::sentences;
        params.onChanged = [this](const QString& text) {
            if (!enabled_)
                return;
            AskAnswer answer;
            answer.text = text;
            report(answer);
        };
        auto* input = new ElegantTextField(params, control_);
        input->setAccessibleName(step_.prompt.trimmed().isEmpty() ? QStringLiteral("Answer") : step_.prompt.trimmed());
        layout->addWidget(input);
        refreshControl_ = [this, input, params]() mutable {
            if (params.enabled == enabled_)
                return;
            params.enabled = enabled_;
            input->setParams(params);
        };
        break;
    }
    case AskControl::number: {
        const auto* field = step_.field.as<AskNumberField>();
        auto* number = new ElegantNumberField({}, control_);
        number->setMaximumWidth(kStepNumberWidth);
        layout->addWidget(number, 0, Qt::AlignLeft);
        refreshControl_ = [this, number, field] {
            ElegantNumberFieldParams params;
            const AskAnswer answer = currentAnswer();
            params.value = ask_widget_parts::numberFieldValue(answer.number ? answer.number : field->initial);
            params.unit = field->unit;
            params.currency = field->currency;
            params.min = ask_widget_parts::numberFieldValue(field->min);
            params.max = ask_widget_parts::numberFieldValue(field->max);
            params.step = ask_widget_parts::numberFieldValue(field->step);
            params.enabled = enabled_;
            params.dense = true;
            params.onChanged = [this](std::optional<ElegantNumber> value) {
                if (!enabled_)
                    return;
                AskAnswer next;
                if (value)
                    next.number = value->toDouble();
                report(next);
            };
            number->setParams(params);
        };
        break;
    }
    case AskControl::range: {
        const auto* field = step_.field.as<AskRangeField>();
        auto* value = ask_widget_parts::plainLabel({}, [](const QWidget*) { return AppTheme::headingMedium(); }, &AppTheme::txtPrimary, control_);
        layout->addWidget(value);
        auto* slider = new QSlider(Qt::Horizontal, control_);
        const int divisions = rangeDivisions(field->min, field->max, field->step);
        slider->setRange(0, divisions);
        slider->setAccessibleName(step_.prompt.trimmed().isEmpty() ? QStringLiteral("Value") : step_.prompt.trimmed());
        layout->addWidget(slider);
        if (field->labels) {
            auto* ends = new QHBoxLayout;
            ends->addWidget(ask_widget_parts::plainLabel(field->labels->first, [](const QWidget*) { return AppTheme::caption(); }, &AppTheme::txtSecondary, control_));
            ends->addStretch(1);
            auto* high = ask_widget_parts::plainLabel(field->labels->second, [](const QWidget*) { return AppTheme::caption(); }, &AppTheme::txtSecondary, control_);
            high->setAlignment(Qt::AlignRight);
            ends->addWidget(high);
            layout->addLayout(ends);
        }
        const double min = field->min;
        const double max = field->max;
        const std::optional<double> step = field->step;
        QObject::connect(slider, &QSlider::valueChanged, this, [this, slider, divisions, min, max, step](int position) {
            if (!enabled_ || slider->signalsBlocked())
                return;
            const double raw = min + (max - min) * double(position) / double(divisions);
            AskAnswer answer;
            answer.number = rangeSnap(raw, min, max, step);
            report(answer);
        });
        refreshControl_ = [this, value, slider, divisions, min, max, field] {
            const AskAnswer answer = currentAnswer();
            const double current = std::clamp(answer.number.value_or(field->initial.value_or(min)), min, max);
            value->setText(rangeValueText(current));
            const QSignalBlocker block(slider);
            slider->setValue(int(std::lround((current - min) / (max - min) * divisions)));
            slider->setEnabled(enabled_);
        };
        break;
    }
    case AskControl::rating: {
        const auto* field = step_.field.as<AskRatingField>();
        auto* marks = new ElegantRatingMarks({}, control_);
        layout->addWidget(marks, 0, Qt::AlignLeft);
        refreshControl_ = [this, marks, field] {
            ElegantRatingMarksParams params;
            params.count = field->scale;
            if (const auto number = currentAnswer().number)
                params.value = int(*number);
            params.endLabels = field->labels;
            params.enabled = enabled_;
            params.onChanged = [this](int mark) {
                if (!enabled_)
                    return;
                AskAnswer answer;
                answer.number = mark;
                report(answer);
            };
            marks->setParams(params);
        };
        break;
    }
    case AskControl::rank: {
        const auto* field = step_.field.as<AskRankField>();
        auto* rank = new ElegantRankList({}, control_);
        layout->addWidget(rank);
        refreshControl_ = [this, rank, field] {
            ElegantRankListParams params;
            for (const AskOption& option : field->options)
                params.items.append({option.value, option.label, option.description});
            const auto order = currentAnswer().order;
            if (order && !order->isEmpty()) {
                for (const QString& value : *order)
                    params.order.append(value);
            } else {
                for (const AskOption& option : field->options)
                    params.order.append(option.value);
            }
            params.enabled = enabled_;
            params.onChanged = [this](const QVariantList& next) {
                if (!enabled_)
                    return;
                AskAnswer answer;
                QStringList values;
                for (const QVariant& value : next)
                    values.append(value.toString());
                answer.order = values;
                report(answer);
            };
            rank->setParams(params);
        };
        break;
    }
    case AskControl::datetime: {
        const auto* field = step_.field.as<AskDateTimeField>();
        // Made once: the answer's moment, else the field's, in the field's zone and bounds.
        dateSettings_ = field->settings;
        if (const auto chosen = currentAnswer().dateTime)
            dateSettings_->value = *chosen;
        auto* view = new DateTimeQuestion(QString(), *dateSettings_, !enabled_, true,
            [this](std::optional<QString> iso) {
                AskAnswer answer;
                answer.dateTime = iso;
                report(answer);
            },
            control_);
        layout->addWidget(view);
        refreshControl_ = [this, view] { view->setReadOnly(!enabled_); };
        break;
    }
    case AskControl::yesno: {
        const auto* field = step_.field.as<AskYesNoField>();
        const QString yes = field->yesLabel.value_or(QStringLiteral("Yes"));
        const QString no = field->noLabel.value_or(QStringLiteral("No"));
        if (multiStep_) {
            auto* chips = new ElegantChoiceChips<QString>({}, control_);
            layout->addWidget(chips, 0, Qt::AlignLeft);
            refreshControl_ = [this, chips, yes, no] {
                ElegantChoiceChipsParams<QString> params;
                params.inlineChips = true;
                params.options = {ElegantChoiceOption<QString> {QStringLiteral("yes"), true, yes},
                                  ElegantChoiceOption<QString> {QStringLiteral("no"), true, no}};
                if (const auto picked = currentAnswer().yes)
                    params.value = *picked ? QStringLiteral("yes") : QStringLiteral("no");
                params.onChanged = [this](const QString& value) {
                    if (!enabled_)
                        return;
                    AskAnswer answer;
                    answer.yes = value == QLatin1String("yes");
                    report(answer);
                };
                params.enabled = enabled_;
                chips->setParams(params);
            };
        } else {
            auto* row = new QHBoxLayout;
            row->setSpacing(OrloSpacing::kSm);
            row->addStretch(1);
            auto* noButton = ElegantRowAction::quiet({no}, control_);
            auto* yesButton = field->destructive ? ElegantRowAction::irreversible({yes}, control_) : ElegantRowAction::primary({yes}, control_);
            row->addWidget(noButton);
            row->addWidget(yesButton);
            layout->addLayout(row);
            refreshControl_ = [this, noButton, yesButton, yes, no] {
                const auto answerWith = [this](bool value) {
                    return [this, value] {
                        if (!enabled_)
                            return;
                        AskAnswer answer;
                        answer.yes = value;
                        report(answer);
                    };
                };
                ElegantRowActionParams noParams {no};
                ElegantRowActionParams yesParams {yes};
                if (enabled_) {
                    noParams.onPressed = answerWith(false);
                    yesParams.onPressed = answerWith(true);
                }
                noButton->setParams(noParams);
                yesButton->setParams(yesParams);
            };
        }
        break;
    }
    case AskControl::file: {
        const auto* field = step_.field.as<AskFileField>();
        QVBoxLayout* rowsLayout = nullptr;
        QWidget* rows = stepColumn(control_, &rowsLayout, OrloSpacing::kXs);
        layout->addWidget(rows);
        auto* attachRow = new QHBoxLayout;
        attachRow->setSpacing(OrloSpacing::kXs);
        auto* attach = ElegantRowAction::quiet({QStringLiteral("Attach a file"), kStepAttachGlyph}, control_);
        attachRow->addWidget(attach);
        QStringList extensions;
        for (const QString& extension : field->accept)
            extensions.append(QStringLiteral(".") + extension);
        if (!extensions.isEmpty())
            attachRow->addWidget(ask_widget_parts::plainLabel(extensions.join(QStringLiteral(", ")), [](const QWidget*) { return AppTheme::caption(); },
                                           &AppTheme::txtTertiary, control_));
        attachRow->addStretch(1);
        layout->addLayout(attachRow);
        auto* failures = ask_widget_parts::plainLabel({}, [](const QWidget*) { return AppTheme::caption(); }, &AppTheme::warningClr, control_);
        layout->addWidget(failures);
        refreshControl_ = [this, rows, rowsLayout, attach, failures, field] {
            while (QLayoutItem* item = rowsLayout->takeAt(0)) {
                if (QWidget* widget = item->widget()) {
                    widget->hide();
                    widget->deleteLater();
                }
                delete item;
            }
            const QStringList files = currentAnswer().files.value_or(QStringList());
            for (const QString& id : files) {
                auto* row = new QWidget(rows);
                auto* line = new QHBoxLayout(row);
                line->setContentsMargins(0, 0, 0, 0);
                line->setSpacing(OrloSpacing::kSm);
                line->addWidget(new ElegantGlyphBox(QChar(kStepFileGlyph), 14, QSize(16, 16), &AppTheme::txtSecondary, row));
                auto* name = new ThemedLabel(fileName(id), [](const QWidget*) { return AppTheme::bodySmall(); }, &AppTheme::txtPrimary, row);
                name->setTextFormat(Qt::PlainText);
                name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                line->addWidget(name, 1);
                ElegantRowActionParams remove {QStringLiteral("Remove")};
                remove.tooltip = QStringLiteral("Remove ") + fileName(id);
                if (enabled_)
                    remove.onPressed = [this, id] { removeFile(id); };
                line->addWidget(ElegantRowAction::quiet(remove, row));
                rowsLayout->addWidget(row);
            }
            ElegantRowActionParams params {files.isEmpty() ? QStringLiteral("Attach a file") : QStringLiteral("Attach another"),
                                           kStepAttachGlyph};
            params.busy = uploading_;
            if (enabled_ && !(field->max && files.size() >= *field->max))
                params.onPressed = [this] { attachFiles(); };
            attach->setParams(params);
            failures->setVisible(!uploadFailures_.isEmpty());
            failures->setText(QStringLiteral("I couldn't upload ") + uploadFailures_.join(QStringLiteral(", ")) + QLatin1Char('.'));
        };
        break;
    }
    case AskControl::review: {
        const auto* field = step_.field.as<AskReviewField>();
        auto* review = new AskReviewFieldWidget(*field, answer_, [this](const AskAnswer& answer) { report(answer); }, stakes_,
                                                enabled_, multiStep_, submitLabel_, control_);
        layout->addWidget(review);
        refreshControl_ = [this, review] {
            review->setAnswer(answer_);
            review->setCardEnabled(enabled_);
        };
        break;
    }
    }
}
