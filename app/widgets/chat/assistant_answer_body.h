// The assistant's answer in the transcript, top to bottom: the reasoning timeline (while the answer is
// produced, or whenever it carries reasoning); the answer itself, a content card for answers that carry
// source, relevance or decision data and the markdown view otherwise, with the execution receipts and the
// artifacts under it; "Stopped" and the turn-failed note; and a footer with the copy control and the time,
// shown while the pointer is over the answer. Nothing at all for an empty answer.
//
// With receipts, the "What actually happened" section is cut out of the text (the card shows it). The
// answer fades and slides in over 220 ms whenever its key ("content_" + id, or "empty") changes, so an
// optimistic answer replaced by the stored one comes in once more. A body that fails to build shows the
// friendly error sentence instead. New text alone (same id, metadata and status, no card) goes into the
// shown markdown without a rebuild, as it does token by token while a turn streams.
//
// Seams: `AnswerBodyHooks::artifactStack` (the artifact cards; a plain list of file names until then),
// the timeline factory of `interim_reasoning_view.h`.
//
// Tests: `tests/chat_rows/`; gallery `chat_rows_gallery.cpp`.
#pragma once

#include "models/bound_artifact.h"
#include "models/chat/message.h"
#include "toolkit/clock.h"

#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AnimatedValue;
class QGraphicsOpacityEffect;
class QVBoxLayout;

// The card metadata of an answer: the extraction's source name, source URL and why-text (as
// `relevanceReason`), overlaid by the message metadata.
QJsonObject answerCardMetadata(const Message& message);
// Whether the answer is drawn as a content card.
bool answerHasCardData(const Message& message);
// Nothing to show: no text, reasoning, status text, artifacts or card data.
bool answerIsEmpty(const Message& message, const std::optional<QString>& statusMessage);
// Whether the reasoning timeline is shown.
bool answerShowsTimeline(const Message& message, bool pending, const std::optional<QString>& statusMessage);
// "Didn't finish. <error>" or "Didn't finish".
QString turnFailedNoteText(const Message& message);
// The text the answer shows (card text or markdown), with the receipt section cut when there are receipts.
QString answerDisplayText(const Message& message);

struct AnswerBodyHooks {
    // The artifact cards of an answer; empty: a plain list of the files.
    std::function<QWidget*(const Message& message, const QList<BoundArtifact>& artifacts, QWidget* parent)> artifactStack;
    static AnswerBodyHooks& instance();
};

class AssistantAnswerBody : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSwitchMs = 220;
    static constexpr qreal kSlideFraction = 0.015;

    AssistantAnswerBody(Message message, bool pending, std::optional<QString> statusMessage, Clock* clock = nullptr,
                        QWidget* parent = nullptr);

    void setMessage(const Message& message, bool pending, std::optional<QString> statusMessage);
    const Message& message() const { return message_; }
    // "content_" + id while an answer is shown, else "empty".
    QString answerKey() const;
    // Progress of the answer's entrance (1 when settled).
    qreal entrance() const;

private:
    void rebuild();
    QWidget* buildAnswer();
    QWidget* buildFooter();
    void startEntrance();

    Message message_;
    bool pending_;
    std::optional<QString> statusMessage_;
    Clock* clock_;
    QString shownKey_;
    QVBoxLayout* column_;
    QPointer<QWidget> content_;
    QPointer<QWidget> answer_;
    QPointer<QGraphicsOpacityEffect> answerEffect_;
    AnimatedValue* entrance_;
};
