// The pieces from which the approval card and the pending-action pages compose their review of one
// action: the status chip and word, the lines of a settled action and of its outcome (with the media it
// produced), the retry notice, the editable card block, the decision row, the verb and thing pairs of a
// payload, and the wording of a server's error. They keep no state of their own: edits go into the view
// model and presses run the caller's actions.
//
// Decision row: every button is disabled while the view model is busy or writing. The card's one-shot
// choices are offered only while the draft need not be written first; a press stores the choice in the
// view model and then approves. The primary is, in this order: "Open conversation", "Write my take", the
// approve under its label (enabled only while the edits are valid), or none when the row cannot be
// approved.
//
// Pairs: a payload's "pairs" list counts only with two or more good entries (verb, thing and label all
// present); a single good pair gives none.
//
// Tests: tests/approval_slots/ (parts and their presses, against real view models).
#pragma once

#include <QColor>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class ApprovalCardState;
class QWidget;
struct HttpResponse;

// The word for a status (compared upper-cased), told whether approving sends something.
QString approvalStatusWord(const QString& status, bool sends);
// A neutral pill with the status word (the same look for every status).
QWidget* approvalStatusChip(const QString& status, bool sends);
// True only for a RESOLVED row whose outcome was handed off.
bool approvalChipHidden(const QJsonObject& row, const QString& status);
// Whether approving sends something in the operator's name.
bool approvalSends(const QJsonObject& row);
// The sentence of a settled row when no line of its own applies.
QString approvalClosedSentence(const QString& status);
// The block of a settled row: an icon and a sentence (or the outcome's line); framed unless bare.
QWidget* approvalProcessedLines(const QJsonObject& row, const QString& status, bool bare = false);
// The icon and text of an outcome, then the note of a send-time render, the media the action produced and
// the outcome's open link (none while the row waits for a manual post).
QWidget* approvalOutcomeLines(const QJsonObject& row, QChar icon, std::function<QColor(const QWidget*)> color, const QString& text);
// A framed warning headed by the outcome's line, or "Not sent".
QWidget* approvalRetryNotice(const QJsonObject& row);
// The child with the retry notice above it while the view model is retrying; otherwise the child.
QWidget* withApprovalRetryNotice(const ApprovalCardState& state, QWidget* child);
// The editable part of the row's card (tag, headline, summary, notices, fields, times, batch items);
// nullptr when there is nothing to show. `onChanged` runs after every edit. Read-only fields whose key is
// in `hideFieldKeys` are left out; `wordsInWhy` leaves the tag and the summary to the caller's why box.
QWidget* approvalCardBlock(ApprovalCardState& state, bool withCard, std::function<void()> onChanged, bool withTitle,
                           const QSet<QString>& hideFieldKeys = {}, bool wordsInWhy = false);

struct ApprovalDecisionRowParams {
    bool approveEnabled = true;
    QString label;
    std::function<void()> approve;         // the default approve
    QList<QWidget*> leading;               // placed first, in order; the row takes them
    std::function<void()> primaryOverride; // replaces the approve and leaves the card's choices out
    std::function<void()> decline;
    std::function<void()> openConversation; // offered instead of the primary
    bool approvable = true;
    QString declineLabel = QStringLiteral("Decline");
    std::function<void()> onHandled;   // "I handled this" (not while retrying)
    std::function<void()> onWriteTake; // "Write my take" while the draft is still to be written
    bool plainDecline = false;         // the decline as a text button instead of a row action
};
// The right-aligned, wrapping decision controls: the leading views, the card's choices, "I handled
// this", the decline, and the primary.
QWidget* approvalDecisionRow(ApprovalCardState& state, const ApprovalDecisionRowParams& params);

// One verb and thing an action may be run for.
struct CardPair {
    QString label;
    QString thing;
    QString verb;
    friend bool operator==(const CardPair&, const CardPair&) = default;
};
// The good entries of the payload's "pairs" when there are at least two; else empty.
QList<CardPair> cardPairsOf(const QJsonObject& payload);
// The label, with " · <credits> credits" when the credits are above zero.
QString cardPairButtonLabel(const CardPair& pair, std::optional<double> credits);
// The "credits" number of the first entry with the pair's verb and thing that has one.
std::optional<double> cardPairCredits(const QJsonObject& payload, const CardPair& pair);

// Where a link the server gave leads: an in-app route or an https address.
struct ApprovalRouteTarget {
    std::optional<QString> route;
    std::optional<QString> url;
    friend bool operator==(const ApprovalRouteTarget&, const ApprovalRouteTarget&) = default;
};
// A server-given link made safe to follow: an in-app route under a known page prefix with at most one id
// segment (re-encoded as one segment; a plain query kept), or an https address with a host. Anything else
// (other schemes, "//host", unknown prefixes, deeper paths, dot segments, control characters) gives none.
std::optional<ApprovalRouteTarget> approvalSafeRoute(const QString& text);
// Pushes the route on the router above `context`, or opens the address in the browser.
void followApprovalRoute(QWidget* context, const ApprovalRouteTarget& target);

// For a failed answer with a body: its outcome line, else its trimmed "operatorMessage", else its
// trimmed "message"; none otherwise.
std::optional<QString> approvalServerErrorMessage(const HttpResponse& failure);
// The trimmed "message" of a successful answer's body when it is a non-blank text.
std::optional<QString> approvalSuccessDetailMessage(const QJsonValue& body);
