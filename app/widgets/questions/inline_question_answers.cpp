#include "widgets/questions/inline_question_answers.h"

#include "services/questions/question_answer_api.h"
#include "theme/app_theme.h"
#include "theme/clean_button.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/error_hooks.h"

#include <QBoxLayout>
#include <QResizeEvent>
#include <QJsonArray>

namespace {

bool questionHasOptions(const QJsonObject& payload)
{
    for (const QJsonValue& entry : payload.value(QStringLiteral("options")).toArray()) {
        const QJsonObject option = entry.toObject();
        if (!option.value(QStringLiteral("id")).toString().isEmpty() && !option.value(QStringLiteral("label")).toString().isEmpty())
            return true;
    }
    return false;
}

bool questionConfirmsValues(const QJsonObject& payload)
{
    return payload.value(QStringLiteral("kind")).toString() == QLatin1String("confirm_values");
}

} // namespace

InlineQuestionAnswers::Factory& InlineQuestionAnswers::factory()
{
    static Factory instance;
    return instance;
}

QWidget* InlineQuestionAnswers::create(const InlineQuestionAnswersParams& params)
{
    if (factory())
        return factory()(params);
    if (!questionConfirmsValues(params.payload) && !questionHasOptions(params.payload))
        return nullptr;
    return new InlineQuestionAnswers(params);
}

InlineQuestionAnswers::InlineQuestionAnswers(InlineQuestionAnswersParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    auto* layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    layout_ = layout;
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    if (params_.alignEnd)
        layout->addStretch(1);
    if (questionConfirmsValues(params_.payload)) {
        auto* line = new ThemedLabel(QStringLiteral("Open this one to check the figures."), [](const QWidget*) { return AppTheme::bodyMedium(); },
            [](const QWidget* context) { return AppTheme::txtSecondary(context); });
        line->setWordWrap(true);
        layout->addWidget(line, 1);
        return;
    }
    for (const QJsonValue& entry : params_.payload.value(QStringLiteral("options")).toArray()) {
        const QJsonObject option = entry.toObject();
        const QString id = option.value(QStringLiteral("id")).toString();
        const QString label = option.value(QStringLiteral("label")).toString();
        if (id.isEmpty() || label.isEmpty())
            continue;
        QWidget* widget = nullptr;
        if (option.value(QStringLiteral("destructive")).toBool(false)) {
            PrimaryButtonParams button;
            button.text = label;
            button.destructive = true;
            auto* primary = new PrimaryButton(button);
            primary->setAccessibleName(label);
            widget = primary;
        } else {
            CleanButtonParams button;
            button.text = label;
            button.variant = CleanButtonVariant::outline;
            widget = new CleanButton(button);
        }
        options_.append({ id, widget });
        layout->addWidget(widget);
    }
    if (!params_.alignEnd)
        layout->addStretch(1);
    refresh();
}

QSize InlineQuestionAnswers::minimumSizeHint() const
{
    int widest = 0;
    for (QWidget* button : buttons())
        widest = std::max(widest, button->sizeHint().width());
    const QSize natural = layout_->minimumSize();
    return options_.isEmpty() ? natural : QSize(widest, natural.height());
}

void InlineQuestionAnswers::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (options_.isEmpty())
        return;
    int needed = layout_->spacing() * int(options_.size() - 1);
    for (QWidget* button : buttons())
        needed += button->sizeHint().width();
    const bool stack = width() < needed;
    const QBoxLayout::Direction direction = stack ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (layout_->direction() != direction)
        layout_->setDirection(direction);
}

QList<QWidget*> InlineQuestionAnswers::buttons() const
{
    QList<QWidget*> out;
    for (const auto& [id, button] : options_)
        if (button)
            out << button;
    return out;
}

void InlineQuestionAnswers::refresh()
{
    for (const auto& [id, button] : options_) {
        std::function<void()> press;
        if (!answering_)
            press = [this, optionId = id] { choose(optionId); };
        if (auto* clean = qobject_cast<CleanButton*>(button.data())) {
            CleanButtonParams params = clean->params();
            params.onPressed = press;
            clean->setParams(params);
        } else if (auto* primary = qobject_cast<PrimaryButton*>(button.data())) {
            PrimaryButtonParams params = primary->params();
            params.onPressed = press;
            primary->setParams(params);
        }
    }
}

QCoro::Task<> InlineQuestionAnswers::questionSendAnswer(QPointer<InlineQuestionAnswers> self, QString path, QString optionId,
    std::function<void(const QuestionAnswerResult&)> onResult)
{
    QJsonObject body;
    body.insert(QLatin1String("answer"), optionId);
    const QuestionAnswerResult result = co_await QuestionAnswerApi::answer(path, body);
    if (self) {
        self->answering_ = false;
        self->refresh();
    }
    if (onResult)
        onResult(result);
}

void InlineQuestionAnswers::choose(const QString& optionId)
{
    if (answering_)
        return;
    answering_ = true;
    refresh();
    ErrorHooks::guardDetached(questionSendAnswer(QPointer<InlineQuestionAnswers>(this), params_.answerPath, optionId, params_.onResult));
}
