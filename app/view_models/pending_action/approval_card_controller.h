// The handle of one embedded approval card: the page that embeds the card asks it, through this handle,
// to write its draft, to regenerate it or to take new body text. A card attaches itself when it is made
// and detaches when it goes; while none is attached every request answers false.
#pragma once

#include "toolkit/change_notifier.h"

#include <QPointer>
#include <QString>

class ApprovalCardState;

// What an approval card offers its controller.
class ApprovalCardHandle {
public:
    virtual ~ApprovalCardHandle() = default;
    virtual ApprovalCardState& cardState() = 0;
    // Starts the quiet write of the draft (the card ignores a second request while one runs).
    virtual void startWriteDraft() = 0;
    // Starts a regeneration with the trimmed guidance; false when the card cannot regenerate now.
    virtual bool startRegenerate(const QString& guidance) = 0;
    // Puts the text into the card's editable body (ignored while the card submits or writes).
    virtual void setBody(const QString& text) = 0;
};

class ApprovalCardController : public ChangeNotifier {
    Q_OBJECT
public:
    explicit ApprovalCardController(QObject* parent = nullptr);

    // `lifetime` is the card's object: the card counts as detached once it is destroyed.
    void attach(ApprovalCardHandle* card, QObject* lifetime);
    void detach(ApprovalCardHandle* card);
    ApprovalCardHandle* card() const;

    // False when no card is attached; otherwise the card starts writing its draft and the answer is true.
    bool writeTake();
    // False when no card is attached, the card is busy or writing, or its draft is unwritten.
    bool regenerate(const QString& guidance);
    bool takeUnwritten() const;
    void setBody(const QString& text);

private:
    ApprovalCardHandle* card_ = nullptr;
    QPointer<QObject> lifetime_;
};
