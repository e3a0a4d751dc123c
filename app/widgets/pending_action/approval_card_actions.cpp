#include "widgets/pending_action/approval_card.h"

#include "models/chat/chat_resume_event.h"
#include "services/questions/question_answer_api.h"
#include "view_models/pending_action/approval_card_state.h"

QCoro::Task<> ApprovalCard::approve(QString, std::optional<QJsonObject>) { co_return; }
QCoro::Task<> ApprovalCard::approveRunAll() { co_return; }
QCoro::Task<> ApprovalCard::approvePair(QString, QString, QString) { co_return; }
QCoro::Task<> ApprovalCard::approveChoice(QString, QString) { co_return; }
QCoro::Task<> ApprovalCard::markAsPosted() { co_return; }
QCoro::Task<> ApprovalCard::showRejectDialog() { co_return; }
QCoro::Task<> ApprovalCard::reject() { co_return; }
QCoro::Task<bool> ApprovalCard::postAnswer(QJsonObject) { co_return false; }
QCoro::Task<bool> ApprovalCard::submitQuestionAnswer(QuestionCardAnswer) { co_return false; }
void ApprovalCard::onQuestionAnswered(const QuestionAnswerResult&) { }
QCoro::Task<bool> ApprovalCard::regenerate(std::optional<QString>) { co_return false; }
QCoro::Task<> ApprovalCard::writeTake(bool) { co_return; }
void ApprovalCard::setBodyText(const QString&) { }
QCoro::Task<> ApprovalCard::handledOutside() { co_return; }
QCoro::Task<> ApprovalCard::openOwnPage() { co_return; }
QCoro::Task<> ApprovalCard::openConnectorReview() { co_return; }
QCoro::Task<> ApprovalCard::openDoor() { co_return; }
QCoro::Task<> ApprovalCard::openOutcome() { co_return; }
void ApprovalCard::copyHandedOffWords() { }
void ApprovalCard::startWriteDraft() { }
bool ApprovalCard::startRegenerate(const QString&) { return false; }
void ApprovalCard::setBody(const QString&) { }
