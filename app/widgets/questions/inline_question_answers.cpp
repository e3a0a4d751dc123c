#include "widgets/questions/inline_question_answers.h"

#include "services/questions/question_answer_api.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/lists/list_controls.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/buttons/elegant_dropdown_button.h"
#include "theme/ui/elegant/fields/elegant_segmented_control.h"
#include "theme/ui/elegant/fields/elegant_select.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/error_hooks.h"

#include <QApplication>
#include <QBoxLayout>
#include <QJsonArray>
#include <QLayout>

namespace {

constexpr int kQuestionAnswerGap = 8;
constexpr int kQuestionSegmentLimit = 4;
const QString kQuestionRemember = QStringLiteral("remember");

QString questionText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble() || value.isBool())
        return value.toVariant().toString();
    return {};
}

// A row of widgets side by side at the end or the start of the line.
QWidget* questionAlignedRow(const QList<QWidget*>& widgets, bool alignEnd)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kQuestionAnswerGap);
    if (alignEnd)
        layout->addStretch(1);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    if (!alignEnd)
        layout->addStretch(1);
    return row;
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
    if (optionsOf(params.payload).isEmpty())
        return nullptr;
    return new InlineQuestionAnswers(params);
}

bool InlineQuestionAnswers::answeredOnItsPage(const QJsonObject& payload)
{
    return payload.value(QStringLiteral("kind")).toString() == QLatin1String("confirm_values");
}

QList<QuestionAnswerOption> InlineQuestionAnswers::optionsOf(const QJsonObject& payload)
{
    QList<QuestionAnswerOption> options;
    for (const QJsonValue& entry : payload.value(QStringLiteral("options")).toArray()) {
        if (!entry.isObject())
            continue;
        const QJsonObject option = entry.toObject();
        QuestionAnswerOption read;
        read.id = questionText(option.value(QStringLiteral("id")));
        read.label = questionText(option.value(QStringLiteral("label")));
        read.destructive = option.value(QStringLiteral("destructive")) == QJsonValue(true);
        if (!read.id.isEmpty() && !read.label.isEmpty())
            options.append(read);
    }
    return options;
}

QStringList InlineQuestionAnswers::knownWordsOf(const QJsonObject& payload)
{
    QStringList words;
    for (const QJsonValue& entry : payload.value(QStringLiteral("knownWords")).toArray()) {
        const QString word = questionText(entry);
        if (!word.trimmed().isEmpty())
            words.append(word);
    }
    return words;
}

InlineQuestionAnswers::InlineQuestionAnswers(InlineQuestionAnswersParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , options_(optionsOf(params_.payload))
    , knownWords_(knownWordsOf(params_.payload))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    rebuild();
}

QList<ElegantRowAction*> InlineQuestionAnswers::buttons() const
{
    QList<ElegantRowAction*> out;
    for (const QPointer<ElegantRowAction>& button : buttons_)
        if (button)
            out << button;
    return out;
}

ElegantRowAction* InlineQuestionAnswers::backAction() const
{
    return back_.data();
}

ElegantRowAction* InlineQuestionAnswers::rememberAction() const
{
    return remember_.data();
}

void InlineQuestionAnswers::chooseWord(const QString& word)
{
    if (!knownWords_.contains(word))
        return;
    templateWord_ = word;
    rebuild();
}

void InlineQuestionAnswers::rebuild()
{
    // A keyboard user keeps the focus inside: it moves to the first control of the new content that can
    // take it (after an answer comes back when nothing can while it is sent).
    const QWidget* focused = QApplication::focusWidget();
    if (content_ && focused && content_->isAncestorOf(focused))
        refocus_ = true;
    // The old content may be the sender of the press that led here: it goes after this turn.
    if (content_) {
        content_->hide();
        layout()->removeWidget(content_);
        content_->deleteLater();
    }
    buttons_.clear();
    wordChoice_ = nullptr;
    back_ = nullptr;
    remember_ = nullptr;
    QWidget* content = nullptr;
    if (options_.isEmpty())
        content = new QWidget;
    else if (!params_.extraAnswerFields && answeredOnItsPage(params_.payload))
        content = buildChecksLine();
    else if (pickerOpen_)
        content = buildWordPicker();
    else
        content = buildButtons();
    content_ = content;
    layout()->addWidget(content);
    updateGeometry();
    if (refocus_) {
        for (QWidget* child : content->findChildren<QWidget*>()) {
            if ((child->focusPolicy() & Qt::TabFocus) && child->isEnabled()) {
                child->setFocus(Qt::OtherFocusReason);
                refocus_ = false;
                break;
            }
        }
    }
}

QWidget* InlineQuestionAnswers::buildChecksLine()
{
    if (params_.openAction) {
        ElegantRowActionParams check;
        check.label = QStringLiteral("Check the figures");
        check.onPressed = params_.openAction;
        auto* action = ElegantRowAction::quiet(check);
        action->setObjectName(QStringLiteral("questionCheckFigures"));
        return questionAlignedRow({ action }, params_.alignEnd);
    }
    auto* line = new ThemedLabel(QStringLiteral("Open this one to check the figures."), [](const QWidget*) { return AppTheme::bodyMedium(); },
                                 [](const QWidget* context) { return AppTheme::txtSecondary(context); });
    line->setWordWrap(true);
    line->setAlignment(params_.alignEnd ? Qt::AlignRight : Qt::AlignLeft);
    return line;
}

ElegantRowAction* InlineQuestionAnswers::answerButton(const QuestionAnswerOption& option)
{
    ElegantRowActionParams button;
    button.label = option.label;
    button.busy = sending_ == option.id;
    if (!sending_) {
        QPointer<InlineQuestionAnswers> self(this);
        if (option.id == kQuestionRemember) {
            if (!knownWords_.isEmpty())
                button.onPressed = [self] {
                    if (self && !self->sending_) {
                        self->pickerOpen_ = true;
                        self->rebuild();
                    }
                };
        } else {
            button.onPressed = [self, id = option.id] {
                if (self)
                    self->send(id);
            };
        }
    }
    ElegantRowAction* action = option.destructive ? ElegantRowAction::irreversible(button) : ElegantRowAction::quiet(button);
    action->setObjectName(QStringLiteral("questionAnswer-") + option.id);
    return action;
}

QWidget* InlineQuestionAnswers::buildButtons()
{
    auto* box = new QWidget;
    auto* wrap = new ElegantWrapLayout(box, kQuestionAnswerGap, kQuestionAnswerGap);
    wrap->setCentredLines(false);
    wrap->setEndAlignedLines(params_.alignEnd);
    for (const QuestionAnswerOption& option : options_) {
        ElegantRowAction* button = answerButton(option);
        buttons_.append(button);
        wrap->addWidget(button);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    box->setSizePolicy(policy);
    return box;
}

QWidget* InlineQuestionAnswers::buildWordPicker()
{
    auto* picker = new QWidget;
    picker->setObjectName(QStringLiteral("questionWordPicker"));
    auto* column = new QVBoxLayout(picker);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kQuestionAnswerGap);

    const QString cell = questionText(params_.payload.value(QStringLiteral("cell")));
    auto* means = new ThemedLabel(cell.isEmpty() ? QStringLiteral("It means") : QStringLiteral("\"") + cell + QStringLiteral("\" means"),
                                  [](const QWidget*) { return AppTheme::bodyMedium(); },
                                  [](const QWidget* context) { return AppTheme::txtSecondary(context); });
    means->setObjectName(QStringLiteral("questionWordPickerLine"));
    means->setWordWrap(true);
    means->setAlignment(params_.alignEnd ? Qt::AlignRight : Qt::AlignLeft);
    column->addWidget(means);

    const bool chosen = templateWord_ && knownWords_.contains(*templateWord_);
    QPointer<InlineQuestionAnswers> self(this);
    auto choose = [self](const QString& word) {
        if (!self)
            return;
        // The choice control reports from inside its own handler: rebuild after it returns.
        QMetaObject::invokeMethod(
            self.data(), [self, word] {
                if (self)
                    self->chooseWord(word);
            },
            Qt::QueuedConnection);
    };
    QWidget* choice = nullptr;
    if (knownWords_.size() <= kQuestionSegmentLimit) {
        ElegantSegmentedControlParams segments;
        for (const QString& word : knownWords_)
            segments.options.append({ word, word, true });
        if (chosen)
            segments.value = *templateWord_;
        segments.onChanged = [choose](const QVariant& value) { choose(value.toString()); };
        choice = new ElegantSegmentedControl(segments);
    } else {
        ElegantSelectParams<QString> select;
        for (const QString& word : knownWords_)
            select.options.append({ word, word });
        if (chosen)
            select.value = *templateWord_;
        select.onChanged = choose;
        select.placeholder = QStringLiteral("Choose a word");
        select.menuWidth = 240;
        select.searchable = false;
        select.enabled = !sending_;
        choice = new ElegantSelect<QString>(select);
    }
    choice->setObjectName(QStringLiteral("questionWordChoice"));
    choice->setAccessibleName(QStringLiteral("Word"));
    wordChoice_ = choice;
    column->addWidget(questionAlignedRow({ choice }, params_.alignEnd));

    ElegantRowActionParams back;
    back.label = QStringLiteral("Back");
    if (!sending_)
        back.onPressed = [self] {
            if (!self)
                return;
            self->pickerOpen_ = false;
            self->templateWord_.reset();
            self->rebuild();
        };
    back_ = ElegantRowAction::quiet(back);
    back_->setObjectName(QStringLiteral("questionWordBack"));
    ElegantRowActionParams remember;
    remember.label = QStringLiteral("Remember it");
    remember.busy = sending_ == kQuestionRemember;
    if (chosen && !sending_)
        remember.onPressed = [self] {
            if (self)
                self->send(kQuestionRemember);
        };
    remember_ = ElegantRowAction::primary(remember);
    remember_->setObjectName(QStringLiteral("questionWordRemember"));
    column->addWidget(questionAlignedRow({ back_, remember_ }, params_.alignEnd));
    return picker;
}

void InlineQuestionAnswers::send(const QString& answerId)
{
    if (sending_)
        return;
    sending_ = answerId;
    QJsonObject body { { QStringLiteral("answer"), answerId } };
    if (params_.extraAnswerFields) {
        if (const std::optional<QJsonObject> extra = params_.extraAnswerFields(answerId))
            for (auto it = extra->begin(); it != extra->end(); ++it)
                body.insert(it.key(), it.value());
    }
    if (answerId == kQuestionRemember) {
        body.insert(QStringLiteral("templateWord"), templateWord_.value_or(QString()));
        body.insert(QStringLiteral("shownCell"), questionText(params_.payload.value(QStringLiteral("cell"))));
    }
    rebuild();
    ErrorHooks::guardDetached(runSend(QPointer<InlineQuestionAnswers>(this), params_, body));
}

QCoro::Task<> InlineQuestionAnswers::runSend(QPointer<InlineQuestionAnswers> self, InlineQuestionAnswersParams params, QJsonObject body)
{
    const QuestionAnswerResult result = co_await QuestionAnswerApi::answer(params.answerPath, body);
    if (params.onResult)
        params.onResult(result);
    if (!self)
        co_return;
    self->sending_.reset();
    if (result.ok)
        self->pickerOpen_ = false;
    self->rebuild();
}
