// The plain card a host page embeds while no review card is registered with ApprovalCardHook: the row's
// card headline, summary and field values, read-only, with the host's extra actions. It attaches itself
// to the host's controller so that the host can still have the draft written: the write goes out
// quietly (POST /pending-actions/<id>/write-draft, 90 s), then the row is read again through the host's
// reader; a 409 whose outcome is "writing" reads again at once and once more 8 s later.
#pragma once

#include "view_models/pending_action/approval_card_controller.h"
#include "widgets/pending_action/approval_card_hook.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class ApprovalCardState;
class QVBoxLayout;

class ApprovalCardStandIn : public QWidget, public ApprovalCardHandle {
    Q_OBJECT
public:
    static constexpr int kWriteTimeoutMs = 90000;
    static constexpr int kWritingRereadMs = 8000;

    explicit ApprovalCardStandIn(ApprovalCardInputs inputs, QWidget* parent = nullptr);
    ~ApprovalCardStandIn() override;

    ApprovalCardState& cardState() override { return *state_; }
    void startWriteDraft() override;
    bool startRegenerate(const QString& guidance) override;
    void setBody(const QString& text) override;

private:
    QCoro::Task<> writeDraft();
    QCoro::Task<> reread();
    void rebuild();

    ApprovalCardInputs inputs_;
    QPointer<ApprovalCardController> controller_;
    ApprovalCardState* state_;
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
};
