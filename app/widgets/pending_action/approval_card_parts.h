// The pieces from which the pending-action pages compose their review of one action: the status chip and
// word, the lines of a settled action, the retry notice, the editable card block and the decision row,
// and the wording of a server's error. They keep no state of their own: edits go into the view model
// and presses run the caller's actions.
#pragma once

#include <QColor>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class ApprovalCardState;
class QWidget;
struct HttpResponse;

// The word for a status (compared upper-cased), told whether approving sends something.
QString approvalStatusWord(const QString& status, bool sends);
// A neutral pill with the status word.
QWidget* approvalStatusChip(const QString& status, bool sends);
// True only for a RESOLVED row whose outcome was handed off.
bool approvalChipHidden(const QJsonObject& row, const QString& status);
// Whether approving sends something in the operator's name.
bool approvalSends(const QJsonObject& row);
// The block of a settled row: an icon and a sentence (or the outcome's line); framed unless bare.
QWidget* approvalProcessedLines(const QJsonObject& row, const QString& status, bool bare = false);
// A framed warning headed by the outcome's line, or "Not sent".
QWidget* approvalRetryNotice(const QJsonObject& row);
// The child with the retry notice above it while the view model is retrying; otherwise the child.
QWidget* withApprovalRetryNotice(const ApprovalCardState& state, QWidget* child);
// The editable part of the row's card (headline, summary, notices, fields, times, batch items); nullptr
// when there is nothing to show. `onChanged` runs after every edit.
QWidget* approvalCardBlock(ApprovalCardState& state, bool withCard, std::function<void()> onChanged, bool withTitle);

struct ApprovalDecisionRowParams {
    bool approveEnabled = true;
    QString label;
    std::function<void()> approve;        // the default approve
    std::function<void()> primaryOverride; // replaces it and leaves the card's choices out
    std::function<void()> decline;
    std::function<void()> openConversation; // offered instead of the primary
    bool approvable = true;
    QString declineLabel = QStringLiteral("Decline");
};
// The right-aligned decision controls: the card's choices, the decline, and the primary.
QWidget* approvalDecisionRow(ApprovalCardState& state, const ApprovalDecisionRowParams& params);

// For a failed answer with a body: its outcome line, else its trimmed "operatorMessage", else its
// trimmed "message"; none otherwise.
std::optional<QString> approvalServerErrorMessage(const HttpResponse& failure);
// The trimmed "message" of a successful answer's body when it is a non-blank text.
std::optional<QString> approvalSuccessDetailMessage(const QJsonValue& body);
