// The card of an interrupt that asks for a decision on several items at once: a heading with the item
// count, the rule it comes from, the header, the edit refusal notice, "Approve all" and "Decline all" for
// two or more items, the review-file banner in a wide window, one card per item (summary, posts or
// details, the Approve / Decline / Rework pills, the edit area of an item to approve, the feedback field
// of an item to rework) and "Submit decisions".
//
// What is decided lives in `MultiItemDecisions`; "Submit decisions" does something only while every item
// has a decision and every approved item's edits are valid, and then calls the submit operation with the
// interrupt id, "HITL_ACTION::MULTI_ITEM" and a `MultiItemDecisionsEventV1`. The card keeps no sent state:
// once the chat service accepts the answer the transcript replaces the card by the resolved bar, and a
// second press while the answer is on its way is refused by the service.
//
// The review file opens in the artifact side panel (`ArtifactPanelCalls::openFromUrl`); a failure is
// logged, the panel's load is ended when no newer one started, and the card shows the error toast
// "Could not open the review file".
//
// Tests: tests/interrupts/multi_item_hitl_card_test.cpp.
#pragma once

#include "models/chat/chat_resume_event.h"
#include "theme/pressable_widget.h"
#include "view_models/interrupts/multi_item_decisions.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class CleanButton;
class ChatService;
class QVBoxLayout;
class TextEditingController;
struct Message;

struct MultiItemHitlCardParams {
    using Submit = std::function<void(const QString& interruptId, const QString& command, ChatResumeEventPtr event)>;

    QString interruptId;
    QList<QJsonObject> items;
    QString header;
    std::optional<QJsonObject> mandateContext;
    std::optional<QString> editRefused;
    Submit submit;

    // The inputs of an interrupt message; `submit` answers through `chat` (none: the press does nothing).
    static MultiItemHitlCardParams fromMessage(const Message& message, ChatService* chat);
};

enum class MultiItemPillTone { primary, muted, outline };

// A small rounded decision pill.
class MultiItemPill : public PressableWidget {
    Q_OBJECT
public:
    MultiItemPill(const QString& text, MultiItemPillTone tone, bool selected, std::function<void()> onPressed, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    bool isSelected() const { return selected_; }
    QColor fillColor() const;
    QColor textColor() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void trigger() override;
    qreal focusRingRadius() const override { return height() / 2.0; }

private:
    QString text_;
    MultiItemPillTone tone_;
    bool selected_;
    std::function<void()> onPressed_;
};

class MultiItemHitlCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPostsShownBesideBanner = 2;

    explicit MultiItemHitlCard(MultiItemHitlCardParams params, QWidget* parent = nullptr);

    const MultiItemDecisions& decisions() const { return state_; }
    CleanButton* submitButton() const { return submit_; }
    bool showsReviewBanner() const { return bannerShown_; }
    bool isItemExpanded(const QString& id) const { return expanded_.contains(id); }

    // The controls' actions, as the pills and links run them.
    void setDecision(const QString& id, const QString& decision);
    void setBlanket(const QString& decision);
    void toggleExpanded(const QString& id);
    void submit();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuildHeader();
    void rebuildItems();
    void refreshSubmit();
    void refreshBanner();
    QWidget* buildItem(int index, const MultiItemEntry& entry);
    QWidget* buildPosts(const MultiItemEntry& entry);
    QWidget* buildBanner();
    TextEditingController* feedbackController(const QString& id);
    void openReviewFile();

    MultiItemHitlCardParams params_;
    MultiItemDecisions state_;
    QSet<QString> expanded_;
    QHash<QString, TextEditingController*> feedback_;
    bool bannerShown_ = false;
    QVBoxLayout* itemsColumn_ = nullptr;
    QWidget* header_ = nullptr;
    QWidget* items_ = nullptr;
    QWidget* banner_ = nullptr;
    CleanButton* submit_ = nullptr;
};
