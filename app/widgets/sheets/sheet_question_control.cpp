#include "widgets/sheets/sheet_question_control.h"

#include "models/ask/question_card_date_time_v1.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/fields/elegant_choice_chips.h"
#include "theme/ui/elegant/fields/elegant_segmented_control.h"
#include "theme/ui/elegant/question_card/date_time_question.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/frame_scheduler.h"

#include <QDate>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

bool sheetQuestionIsDay(const SheetQuestion& question) { return question.control == QLatin1String("date"); }

} // namespace

SheetQuestionControl::SheetQuestionControl(SheetQuestion question, QVariantMap answers, OnChanged onChanged, bool allowLater,
                                           QWidget* parent)
    : QWidget(parent)
    , question_(std::move(question))
    , answers_(std::move(answers))
    , onChanged_(std::move(onChanged))
    , allowLater_(allowLater)
{
    setObjectName(QStringLiteral("sheetQuestionControl"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    rebuild();
    const QVariant stored = answers_.value(question_.answerKey);
    if (sheetQuestionIsDay(question_) && !stored.isValid() && !later()) {
        FrameScheduler::afterFrame(this, [this] {
            if (onChanged_)
                onChanged_(question_.answerKey, today());
        });
    }
}

QString SheetQuestionControl::today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

bool SheetQuestionControl::isAnswered(const SheetQuestion& question, const QVariantMap& answers)
{
    const QVariant value = answers.value(question.answerKey);
    if (sheetQuestionIsDay(question))
        return value.isValid() || answers.value(QLatin1String(kLaterKey)) == QVariant(true);
    return value.isValid() && !value.toString().isEmpty();
}

bool SheetQuestionControl::later() const { return answers_.value(QLatin1String(kLaterKey)) == QVariant(true); }

void SheetQuestionControl::setAnswers(QVariantMap answers)
{
    answers_ = std::move(answers);
    rebuild();
}

void SheetQuestionControl::reportDay(const std::optional<QString>& iso)
{
    static const QRegularExpression day(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}$)"));
    if (!onChanged_)
        return;
    const QString head = iso ? iso->left(10) : QString();
    onChanged_(question_.answerKey, day.match(head).hasMatch() ? QVariant(head) : QVariant());
}

void SheetQuestionControl::rebuild()
{
    const QVariant stored = answers_.value(question_.answerKey);
    const QString picked = stored.typeId() == QMetaType::QString ? stored.toString() : QString();
    if (sheetQuestionIsDay(question_)) {
        // The day view keeps its own state while it is shown: it is only made again when it comes back.
        const bool isLater = later();
        if (builtLater_ == isLater)
            return;
        builtLater_ = isLater;
        dayView_ = nullptr;
        while (QLayoutItem* item = column_->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        if (!isLater) {
            QuestionCardDateTimeV1 settings;
            settings.value = picked.isEmpty() ? today() : picked;
            settings.timeZone = QStringLiteral("UTC");
            settings.dateOnly = true;
            settings.hint = QStringLiteral("The day it started");
            QPointer<SheetQuestionControl> self(this);
            dayView_ = new DateTimeQuestion(QString(), settings, false, true, [self](std::optional<QString> iso) {
                if (self)
                    self->reportDay(iso);
            });
            column_->addWidget(dayView_);
        }
        if (!allowLater_)
            return;
        auto* action = new TextActionButton(TextActionButtonParams {});
        action->setObjectName(QStringLiteral("sheetQuestionLater"));
        const QString label = isLater ? QStringLiteral("Pick the day") : QStringLiteral("I don't know yet");
        action->setChild(new ThemedLabel(label, [](const QWidget*) { return AppTheme::labelMedium(); },
                                         [](const QWidget* c) { return AppTheme::txtSecondary(c); }));
        action->setAccessibleName(label);
        QPointer<SheetQuestionControl> self(this);
        TextActionButtonParams params;
        params.onPressed = [self, isLater] {
            if (!self || !self->onChanged_)
                return;
            const OnChanged report = self->onChanged_;
            const QString key = self->question_.answerKey;
            if (isLater) {
                report(QLatin1String(kLaterKey), QVariant());
            } else {
                report(key, QVariant());
                report(QLatin1String(kLaterKey), true);
            }
        };
        action->setParams(params);
        column_->addWidget(action, 0, Qt::AlignLeft);
        if (isLater) {
            auto* line = new ThemedLabel(QStringLiteral("The plan's dates wait until you tell me the day."),
                                         [](const QWidget*) { return AppTheme::bodySmall(); },
                                         [](const QWidget* c) { return AppTheme::txtTertiary(c); });
            line->setObjectName(QStringLiteral("sheetQuestionLaterLine"));
            column_->addWidget(line);
        }
        return;
    }

    while (QLayoutItem* item = column_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QString key = question_.answerKey;
    QPointer<SheetQuestionControl> self(this);
    if (question_.control == QLatin1String("segmented")) {
        ElegantSegmentedControlParams params;
        for (const SheetChoice& choice : question_.choices)
            params.options.append({choice.value, choice.label, true});
        if (!picked.isEmpty())
            params.value = picked;
        params.onChanged = [self, key](const QVariant& value) {
            if (self && self->onChanged_)
                self->onChanged_(key, value.toString());
        };
        auto* control = new ElegantSegmentedControl(params);
        control->setObjectName(QStringLiteral("sheetQuestionSegments"));
        column_->addWidget(control);
        return;
    }
    ElegantChoiceChipsParams<QString> params;
    for (const SheetChoice& choice : question_.choices) {
        ElegantChoiceOption<QString> option;
        option.value = choice.value;
        option.label = choice.label;
        params.options.append(option);
    }
    if (!picked.isEmpty())
        params.value = picked;
    params.onChanged = [self, key, picked](const QString& value) {
        // A pick can be changed but not cleared: the picked chip does nothing.
        if (!self || !self->onChanged_ || value == picked)
            return;
        self->onChanged_(key, value);
    };
    auto* chips = new ElegantChoiceChips<QString>(params);
    chips->setObjectName(QStringLiteral("sheetQuestionChips"));
    column_->addWidget(chips);
}
