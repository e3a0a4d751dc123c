// The earlier messages behind a pending action: read once through DecisionDraftActionApi::sourceThread
// when the block is first shown, then shown as a short conversation ("The message" or "The conversation ·
// N messages", one tile per message, the operator's own on a tile of their own colour, and "Showing the
// most recent N of M." for a cut thread). While it reads: a three-bar skeleton. With nothing to show (a
// thread that is not available or empty, an unreadable answer, a failed read) the host's fallback view
// when it gave one, else a quiet italic line: the thread's reason, or the failure's words.
//
// The block never reads again; a host that wants fresh messages shows a new block. An answer that comes
// after the block is gone is dropped.
//
// Tests: tests/approval_around/source_thread_test.cpp.
#pragma once

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <memory>
#include <optional>

struct SourceThread;
class QVBoxLayout;

class SourceThreadBlock : public QWidget {
    Q_OBJECT
public:
    // The block owns `fallback` (may be nullptr).
    explicit SourceThreadBlock(QString pendingActionId, QWidget* fallback = nullptr, QWidget* parent = nullptr);
    ~SourceThreadBlock() override;

    bool isLoading() const { return loading_; }
    const std::optional<QString>& error() const { return error_; }
    const SourceThread* thread() const { return thread_.get(); }
    // The text of the quiet line now on show (empty when none is).
    QString quietLine() const;

    // "The message" for one message, else "The conversation · <n> messages".
    static QString headingFor(int count);
    // "Showing the most recent <shown> of <total>."
    static QString truncatedLine(int shown, int total);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> load();
    void rebuild();
    QWidget* buildMessages();

    QString id_;
    QPointer<QWidget> fallback_;
    std::unique_ptr<SourceThread> thread_;
    bool loading_ = false;
    bool started_ = false;
    std::optional<QString> error_;
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
};
