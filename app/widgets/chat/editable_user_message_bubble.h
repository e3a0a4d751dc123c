// A user message in the transcript with its action row (copy, edit when allowed, the time) and its
// in-place editor. Edit puts the message's text in a growing field (1 to 6 lines) with "Cancel" and
// "Send": Enter sends, Shift+Enter breaks the line, the keypad's Enter is left to the field, Escape cancels
// (and is swallowed, doing nothing, while a send runs). Sending trims the text; a blank text is not sent.
// One send runs at a time: a second Enter while the first waits does nothing. The send goes through the
// `EditSubmit` callback (rewind the conversation to this message and run a new turn); true closes the
// editor, false leaves it open with the user's text and the controls enabled again (the chat service
// words the reason). A view removed while a send waits is left alone when the answer comes.
//
// New message values (`setMessage`) refresh the text the next edit starts from; an edit in progress is
// never overwritten. `setCanEdit` shows or hides the edit control; an open editor stays open.
//
// Tests: `tests/chat_rows/`.
#pragma once

#include "models/chat/message.h"
#include "toolkit/clock.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>

class CopyMessageButton;
class EditMessageButton;
class MessageHoverActions;
class PrimaryButton;
class QHBoxLayout;
class QPlainTextEdit;
class TextActionButton;

class EditableUserMessageBubble : public QWidget {
    Q_OBJECT
public:
    // Rewinds to `messageId` and runs a new turn from `text`; true when that started.
    using EditSubmit = std::function<QCoro::Task<bool>(QString messageId, QString text)>;

    static constexpr int kEditorMinWidth = 220;
    static constexpr int kEditorMaxWidth = 480;
    static constexpr int kEditorMaxLines = 6;

    EditableUserMessageBubble(Message message, bool canEdit, QWidget* bubble, QString timeLabel, EditSubmit submit,
                              Clock* clock = nullptr, QWidget* parent = nullptr);
    ~EditableUserMessageBubble() override;

    void setMessage(const Message& message);
    void setCanEdit(bool canEdit);
    void setTimeLabel(const QString& label);

    bool isEditing() const { return editing_; }
    bool isSubmitting() const { return submitting_; }
    bool canEdit() const { return canEdit_; }
    QPlainTextEdit* editor() const { return editor_; }

    void startEdit();
    void cancelEdit();
    void submit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildEditor();
    void rebuildActions();
    void refreshEditorState();
    void fitEditorHeight();
    QCoro::Task<> runSubmit(QString text);

    Message message_;
    bool canEdit_;
    QString timeLabel_;
    EditSubmit submit_;
    Clock* clock_;
    bool editing_ = false;
    bool submitting_ = false;
    std::shared_ptr<bool> alive_;

    MessageHoverActions* display_;
    QWidget* actions_;
    QHBoxLayout* actionsLayout_;
    QWidget* editorBox_;
    QPlainTextEdit* editor_;
    TextActionButton* cancel_;
    PrimaryButton* send_;
};
