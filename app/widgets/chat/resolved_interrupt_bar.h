// What the transcript shows once one of the assistant's requests is over (answered, declined, expired,
// superseded, failed...): a one-line bar, an icon coloured by the outcome, a short label and a chevron.
// Pressing the bar (or Space/Enter on it) unfolds, over 180 ms, who ended the request and when, a summary
// of the answer or of the failure, what the request created (with links to the pages that hold it) and a
// quote of the request's text. A failed step the server can retry gets "Try again" under the bar; it is
// disabled while the chat service sends or streams and asks the chat surface to retry the step.
//
// Every decision is a plain function below (outcome view, summary, failed items, date text, entity rows,
// retry rule) tested headless; the widget only lays them out. Outcomes are read from the metadata's
// `resolutionKind` wire names; an unknown one counts as none ("Resolved", or "Expired" when the status is
// "EXPIRED").
//
// Seams (`ResolvedBarHooks`): the ask and question-card summaries (from the ask cards, once they exist;
// none until then), and the project lookup behind a story project's "Open studio" (none: "/projects").
// `ResolvedBarHost` carries the chat service (busy state) and the retry call.
//
// `InterruptRetryingRow` is the row shown while the server retries a failed step ("Trying again…").
//
// Tests: `tests/chat_rows/`; gallery `chat_rows_gallery.cpp`.
#pragma once

#include "models/chat/chat_payload_kind.h"

#include "models/chat/message.h"
#include "theme/pressable_widget.h"

#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class AnimatedValue;
class ChatService;
class QGraphicsOpacityEffect;
class TextActionButton;


// How the bar draws an outcome.
struct ResolvedBarLook {
    enum class Ink { secondary, primary, warning, error };
    QString label;
    QChar glyph;
    Ink ink = Ink::secondary;
    bool emphasised = false; // failed, or approved with failed items

    bool operator==(const ResolvedBarLook&) const = default;
};

struct ResolvedFailedItem {
    QString label;  // trimmed; empty when absent
    QString reason; // trimmed; empty when absent
};

// One line of what the request created or changed.
struct ResolvedEntityRow {
    enum class Kind { link, tag, plain, studio };
    QString name;
    Kind kind = Kind::plain;
    QString text;                    // link label, tag or plain text
    QString path;                    // for links
    std::optional<QString> projectId; // for the studio row

    bool operator==(const ResolvedEntityRow&) const = default;
};

// What a story project's studio link needs of the project.
struct StudioProjectInfo {
    bool hasManuscript = false;
    std::optional<QString> manuscriptFileUploadId;
};

struct ResolvedBarHooks {
    // The summary of an answered ask or question card; none when absent or when it says nothing.
    std::function<std::optional<QString>(const Message& message, const QJsonObject& resolutionPayload)> askSummary;
    std::function<std::optional<QString>(const Message& message, const QJsonObject& resolutionPayload)> questionSummary;
    // The project behind a story project row; throws or gives none when it cannot be read.
    std::function<QCoro::Task<std::optional<StudioProjectInfo>>(QString projectId)> fetchProject;
    static ResolvedBarHooks& instance();
};

struct ResolvedBarHost {
    QPointer<ChatService> chat;                          // busy state for "Try again"; may be null
    std::function<void(const QString& interruptId)> sendRetryResponse; // empty: no retry offered
};

QString resolvedInterruptStatus(const Message& message);
ResolvedBarLook resolvedBarLook(const Message& message);
QList<ResolvedFailedItem> resolvedFailedItems(const QJsonValue& resolutionPayload);
std::optional<QString> resolvedBarSummary(const Message& message, const ResolvedBarHooks& hooks = ResolvedBarHooks::instance());
// "5 Mar 2026 at 3:07 PM" in the operator's zone; empty when the text does not parse.
QString resolvedBarDate(const QString& isoText);
// The "<word> by <name>" line; none when it does not apply.
std::optional<QString> resolvedEndedByLine(const Message& message);
// None: no entity section. An empty list: the section's gap alone.
std::optional<QList<ResolvedEntityRow>> resolvedEntityRows(const Message& message);
// The quoted request text; none for empty text or a reminder ("⏰").
std::optional<QString> resolvedQuote(const Message& message);
// Failed, status "RESOLVED", `canRetry` true and an interrupt id.
bool resolvedCanRetry(const Message& message);

class ResolvedInterruptBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kToggleMs = 180;

    ResolvedInterruptBar(Message message, ResolvedBarHost host = {}, QWidget* parent = nullptr);

    const Message& message() const { return message_; }
    bool isOpen() const { return open_; }
    void setOpen(bool open);
    // The details' reveal (0 closed .. 1 open).
    qreal reveal() const;
    TextActionButton* retryButton() const { return retry_; }

private:
    QWidget* buildDetails();
    void refreshRetry();
    void applyReveal();

    Message message_;
    ResolvedBarHost host_;
    bool open_ = false;
    PressableWidget* header_;
    QWidget* details_;
    QGraphicsOpacityEffect* detailsEffect_;
    AnimatedValue* reveal_;
    TextActionButton* retry_ = nullptr;
};

class InterruptRetryingRow : public QWidget {
    Q_OBJECT
public:
    explicit InterruptRetryingRow(QWidget* parent = nullptr);
};
