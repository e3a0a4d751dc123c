// The card of one reply the assistant drafted for a direct-message thread, as a row of the thread's transcript.
// It keeps no state of its own: it draws the `PendingActionSnapshot` it is given and its buttons run the
// actions it is given; the host turns failures of those actions into toasts and hands over the next snapshot.
//
// Forms: a PENDING draft, or a FAILED one whose retry flag is set, is the pending form; every other status is
// the resolved form.
// - Pending: a card toned with the accent: "Proposed reply" with a neutral chip "<recipient> · <channel>",
//   the trimmed draft text as a quote (left out when blank), for a retryable draft the outcome line (else
//   "Not sent") in the warning colour, and two pills of equal width: "Approve"/"Decline", or "Try again"/
//   "Dismiss" for a retryable draft. While the snapshot is changed locally (an answer the server has not
//   confirmed yet) both pills are disabled and "Sending…" shows under them with a small ring. Dimmed (the
//   user types a reply of their own), the pending form fades to 55 % over 180 ms; the resolved form never dims.
// - Resolved: one compact row, the status glyph and label (`statusVisual`), that expands to the proposed text
//   (at most five lines) when there is one.
//
// A thread page builds one per cell of its transcript with `forCell` and turns the pills into the source's
// `handleHitlAction` (approve / reject).
//
// Tests: tests/conversation_refs/dm_reply_hitl_card_test.cpp; shots in the conversation page gallery.
#pragma once

#include "models/pending_action_snapshot.h"
#include "services/chat/conversation_data_source.h"
#include "theme/orlo_tokens.h"
#include "theme/pressable_widget.h"

#include <QWidget>

#include <functional>

class AnimatedValue;
class QGraphicsOpacityEffect;
class QLabel;
class ThemedLabel;

struct DmReplyStatusVisual {
    QString glyph;
    QString label;
    friend bool operator==(const DmReplyStatusVisual&, const DmReplyStatusVisual&) = default;
};

// One of the two buttons of a pending draft: a pill, filled with the accent (primary) or outlined.
class DmReplyActionPill : public PressableWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;
    static constexpr int kPadding = OrloSpacing::kLg;
    static constexpr qreal kDisabledFillAlpha = 0.45;
    static constexpr qreal kDisabledTextAlpha = 0.55;

    DmReplyActionPill(QString text, bool primary, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    bool isPrimary() const { return primary_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void trigger() override { }
    qreal focusRingRadius() const override { return height() / 2.0; }
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    bool primary_;
};

class DmReplyHitlCard : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    static inline const QString kSectionLabel = QStringLiteral("Proposed reply");
    static inline const QString kSendingText = QStringLiteral("Sending…");
    static inline const QString kNotSentText = QStringLiteral("Not sent");
    static constexpr qreal kDimmedOpacity = 0.55;
    static constexpr int kDimMs = 180;
    static constexpr int kResolvedLines = 5;

    DmReplyHitlCard(PendingActionSnapshot snapshot, Action approve, Action decline, bool dimmed = false,
        QWidget* parent = nullptr);

    // The card of a thread transcript's cell (its "snapshot" and "dimmed"); null for a cell that carries no
    // draft.
    static DmReplyHitlCard* forCell(const HitlInterruptCell& cell, Action approve, Action decline, QWidget* parent = nullptr);

    // Pure decisions of the card.
    static bool showsPendingForm(const PendingActionSnapshot& snapshot);
    // The failure line of a retryable draft: the outcome's line, else "Not sent"; none for other drafts.
    static std::optional<QString> failureText(const PendingActionSnapshot& snapshot);
    static DmReplyStatusVisual statusVisual(const PendingActionSnapshot& snapshot);

    const PendingActionSnapshot& snapshot() const { return snapshot_; }
    bool isPendingForm() const { return showsPendingForm(snapshot_); }
    bool isDimmed() const { return dimmed_; }
    void setDimmed(bool dimmed);
    // The opacity the pending form is drawn at now (1 for the resolved form).
    qreal opacity() const;

    // Pending form parts (null in the resolved form).
    DmReplyActionPill* primaryPill() const { return primary_; }
    DmReplyActionPill* secondaryPill() const { return secondary_; }
    // The quoted draft text, the failure line and the "Sending…" footer; null when not shown.
    QLabel* quoteLabel() const { return quote_; }
    QLabel* failureLabel() const { return failure_; }
    QWidget* sendingFooter() const { return footer_; }
    // Resolved form parts (null in the pending form).
    PressableWidget* resolvedRow() const { return resolvedRow_; }
    bool isExpanded() const;

private:
    void buildPending();
    void buildResolved();

    PendingActionSnapshot snapshot_;
    Action approve_;
    Action decline_;
    bool dimmed_;
    QWidget* bubble_ = nullptr;
    QGraphicsOpacityEffect* fade_ = nullptr;
    AnimatedValue* dim_ = nullptr;
    DmReplyActionPill* primary_ = nullptr;
    DmReplyActionPill* secondary_ = nullptr;
    QLabel* quote_ = nullptr;
    QLabel* failure_ = nullptr;
    QWidget* footer_ = nullptr;
    PressableWidget* resolvedRow_ = nullptr;
    QWidget* resolvedBody_ = nullptr;
};
