#include "theme/ui/elegant/question_card/prose_question.h"

#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/question_card/question_card_shell.h"

#include <QPointer>
#include <QVBoxLayout>

ProseQuestion::ProseQuestion(ProseQuestionArgs args, QWidget* parent)
    : QWidget(parent)
    , args_(std::move(args))
    , controller_(new TextEditingController(QString(), this))
{
    setObjectName(QStringLiteral("proseQuestion"));
    controller_->setText(args_.draft);
    ElegantTextFieldParams field;
    field.controller = controller_;
    field.hint = args_.placeholder;
    field.minLines = args_.minLines;
    field.maxLines = args_.maxLines;
    field.keyboardType = ElegantKeyboardType::multiline;
    field.textCapitalization = ElegantCapitalization::sentences;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    shell_ = new QuestionCardShell({args_.question, args_.rationale, new ElegantTextField(field), {}, QStringLiteral("Continue"), false, true});
    layout->addWidget(shell_);
    connect(controller_, &TextEditingController::changed, this, &ProseQuestion::refresh);
    refresh();
}

void ProseQuestion::refresh()
{
    const QString text = controller_->text().trimmed();
    if (text.isEmpty()) {
        shell_->setSubmit({}, false);
        return;
    }
    QPointer<ProseQuestion> self(this);
    shell_->setSubmit(
        [self] {
            if (!self || !self->args_.onSubmit)
                return;
            QuestionResponse response;
            response.freeText = self->controller_->text().trimmed();
            self->args_.onSubmit(response);
        },
        false);
}
