// The handle of one embedded approval card: the page that embeds the card asks it, through this handle,
// to read its row again, to write its draft, to regenerate it or to take new body text, and reads the
// draft's body. A card attaches itself when it is made (or handed a new controller) and detaches when it
// goes, only if the controller still points at it; while none is attached every request answers false
// (or none) and does nothing.
#pragma once

#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <optional>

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
    // A plain read of the row; completes when it is applied (or dropped).
    virtual QCoro::Task<> reloadRow();
    // Has the draft written now, quietly, and completes when that is done.
    virtual QCoro::Task<> writeDraftNow();
    // The card's regenerate: true when the draft was replaced.
    virtual QCoro::Task<bool> regenerateDraft(QString guidance);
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

    // The attached card reads its row again; nothing when detached.
    QCoro::Task<> reload();
    // The draft body: the card edit under "body" when the edits hold that key (even as none), else the
    // value of the row card's "body" field; none when there is neither, or no card is attached.
    std::optional<QString> body() const;
    // False when detached; else waits for the quiet write of the draft and answers true.
    QCoro::Task<bool> writeTakeAndWait();
    // False when detached; else the card's regenerate.
    QCoro::Task<bool> regenerateAndWait(QString guidance);

private:
    ApprovalCardHandle* card_ = nullptr;
    QPointer<QObject> lifetime_;
};
