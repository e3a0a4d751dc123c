// The "broadcast-batch-approval-v1" kind of the interrupt card host: the assistant holds a batch of posts
// or messages for several channels until the user has looked at it.
//
// Body (BroadcastBatchApprovalCardBody): the batch title with a chip of its review state, a summary line
// ("3 posts · 1 message — 2 need a fix"), then either a full-width "Review 4 items →" button that opens
// the batch's review grid in the artifact panel (ArtifactPanelCalls::openSagaReview), or, for a batch of
// one post with a preview, the post itself (platform, recipient, text, media chips) and a quiet
// "Review & edit". An unreadable payload gives one apologetic paragraph instead.
//
// Answers: approve releases the rest of the batch (ReleaseBroadcastEventV1, scope "remainder"), decline
// holds it (CancelBroadcastEventV1); both carry the payload's saga id, empty when it names none. The host
// shows its buttons ("Send", "Hold") only for a single-post batch: a larger batch is answered from the
// review grid.
//
// registerBroadcastPayloadKinds adds the entry to the registry (called from registerDefaultPayloadKinds).
// Tests: tests/interrupts/broadcast_batch_kind_test.cpp; gallery tests/screens/hitl_card_gallery.cpp.
#pragma once

#include "models/interrupts/broadcast_batch_approval_payload_v1.h"
#include "theme/ui/elegant/figures/elegant_tone.h"
#include "widgets/interrupts/payload_kind_registry.h"

#include <QChar>
#include <QWidget>

class NetworkPicture;

void registerBroadcastPayloadKinds(PayloadKindRegistry& registry);

ChatResumeEventPtr composeBroadcastBatchApprovalConfirmEvent(QWidget* context, const Message& message, HitlPayloadController& controller);
ChatResumeEventPtr composeBroadcastBatchApprovalCancelEvent(QWidget* context, const Message& message, HitlPayloadController& controller);
QWidget* renderBroadcastBatchApprovalBody(QWidget* context, const Message& message, HitlPayloadController& controller);

// The chip of a review state: "Waiting for your review" (warning), "Partly sent" and "Sending" (info),
// "Done" (success), "Held back" (neutral), "Needs a look" (neutral) for anything else.
struct BroadcastStateChip {
    QString label;
    ElegantTone tone;
    friend bool operator==(const BroadcastStateChip&, const BroadcastStateChip&) = default;
};
BroadcastStateChip broadcastStateChip(const QString& reviewState);
// The placeholder glyph of a medium's type: video, audio ("audio", "voice"), document ("document", "doc",
// "pdf"), image for anything else.
QChar broadcastPlaceholderGlyph(const QString& type);

class BroadcastBatchApprovalCardBody : public QWidget {
    Q_OBJECT
public:
    static inline const QString kUnreadableText =
        QStringLiteral("I put a batch together for you to review but couldn't load its details here. Please try again.");

    BroadcastBatchApprovalCardBody(BroadcastBatchApprovalPayloadV1 payload, QString conversationId, QString interruptId,
                                   QWidget* parent = nullptr);

    const BroadcastBatchApprovalPayloadV1& payload() const { return payload_; }
    // Opens the batch's review grid in the artifact panel.
    void openSagaReview() const;
    // "Review 4 items →" for a batch reviewed in the grid; empty for a single-post preview.
    static QString reviewButtonLabel(const BroadcastBatchApprovalPayloadV1& payload);

private:
    BroadcastBatchApprovalPayloadV1 payload_;
    QString conversationId_;
    QString interruptId_;
};

// A 56 by 56 tile of one medium: the picture (cropped to fill) for an image or video with an address,
// with a play sign on videos; the placeholder glyph otherwise, and when the picture fails to load.
class BroadcastMediaChip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 56;

    explicit BroadcastMediaChip(BroadcastSingleItemMedia media, QWidget* parent = nullptr);

    const BroadcastSingleItemMedia& media() const { return media_; }
    // Whether the placeholder is drawn now (no picture to show, or the picture failed).
    bool showsPlaceholder() const;
    bool showsPlaySign() const;
    QSize sizeHint() const override { return { kSize, kSize }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BroadcastSingleItemMedia media_;
    NetworkPicture* picture_ = nullptr;
};
