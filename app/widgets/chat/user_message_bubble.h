// The user's own message in the transcript: a rounded bubble on the right with the attachments previewed
// above the text, handed to `EditableUserMessageBubble` for its action row and editor.
//
// `UserMessageRow(message, host)` is the whole row: nothing (zero size) for a message without text,
// reasoning, status, artifacts or attachments; otherwise the bubble with the time label (the sender's name
// first when someone else in a shared conversation sent it), and an edit control while the rule of
// `canEditUserMessage` holds. The row listens to the chat service so that the edit control follows its
// busy state. A row that fails to build shows "Error rendering message: " and the text.
//
// Attachments: one is a single preview (an image within 200 by 200 px, else a chip with the file's
// glyph, name and size); two or more are 80 by 80 px thumbnails in a wrap aligned to the right. Images
// come from the local file when it still exists and decodes, else from the URL (spinner while loading,
// the file glyph when that fails too). Pressing a preview opens its attachment: in the artifact panel when
// the window is wide and the panel hook takes it, else in the system's handler (web addresses only).
//
// Seams: `UserBubbleHooks::openInPanel` (the artifact panel, until it is wired), the edit callback of the
// host (the chat service's rewind-and-resume).
//
// Tests: `tests/chat_rows/`; gallery `chat_rows_gallery.cpp`.
#pragma once

#include "models/attachment.h"
#include "models/chat/message.h"
#include "theme/orlo_tokens.h"
#include "theme/pressable_widget.h"
#include "widgets/chat/editable_user_message_bubble.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class ChatService;
class ShadowCaster;

// The painted box of a user bubble and of its editor: the user bubble colour, corner radius 16, a thin
// warm border and a soft shadow, with the given padding.
class UserBubbleFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kRadius = 16;

    explicit UserBubbleFrame(QMargins padding, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ShadowCaster* shadow_;
};

// What a user row needs of its chat surface.
struct UserBubbleHost {
    QPointer<ChatService> chat;               // its busy state gates editing; may be null
    QString signedInUserId;
    std::optional<QString> conversationId;
    EditableUserMessageBubble::EditSubmit editAndResume; // empty: edits are refused
    Clock* clock = nullptr;                   // the copy control's clock
};

// Hooks filled in where the artifact panel is wired.
struct UserBubbleHooks {
    // Opens the attachment in the artifact panel; false when the panel does not take it (no format it
    // knows). Called only on the expanded layout and for attachments with a URL. A hook that throws gets the
    // error toast "Could not open attachment" and nothing is opened outside.
    std::function<bool(const Attachment& attachment, const std::optional<QString>& conversationId, QWidget* context)>
        openInPanel;
    static UserBubbleHooks& instance();
};

// The stored user message that may be edited now: a metadata role "user" (not one derived from the
// direction), an id that is not a local "temp-" one, a non-blank text, and no turn being sent or streamed.
bool canEditUserMessage(const Message& message, bool chatBusy);
// The time ("3:07 PM"), preceded by the sender's name and " · " when another member sent it.
QString userTimeLabel(const Message& message, const QString& signedInUserId);
// Nothing to show: no text, reasoning, status text, artifacts or attachments.
bool userMessageIsEmpty(const Message& message, const std::optional<QString>& statusMessage = std::nullopt);

// The glyph and colour of a file preview without a picture.
struct AttachmentLook {
    QChar glyph;
    std::optional<OrloColor> token; // none: the warm muted text colour
    bool operator==(const AttachmentLook&) const = default;
};
AttachmentLook attachmentLook(const Attachment& attachment);

// Opens an attachment as a press on its preview does.
void openMessageAttachment(const Attachment& attachment, const std::optional<QString>& conversationId, QWidget* context);

// One preview: `single` for the only attachment of a message, else an 80 by 80 px thumbnail.
class AttachmentPreview : public PressableWidget {
    Q_OBJECT
public:
    static constexpr int kThumbSize = 80;
    static constexpr int kImageMax = 200;

    AttachmentPreview(Attachment attachment, bool single, std::optional<QString> conversationId, QWidget* parent = nullptr);

    const Attachment& attachment() const { return attachment_; }
    // Whether a picture is shown (else the file glyph).
    bool showsPicture() const;

protected:
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;
    qreal focusRingRadius() const override { return 12; }

private:
    void showGlyph();

    Attachment attachment_;
    bool single_;
    std::optional<QString> conversationId_;
    QImage localImage_;
    QPointer<QWidget> picture_;
    bool glyphShown_ = false;
};

class UserMessageBubble : public UserBubbleFrame {
    Q_OBJECT
public:
    UserMessageBubble(const Message& message, std::optional<QString> conversationId, QWidget* parent = nullptr);
};

class UserMessageRow : public QWidget {
    Q_OBJECT
public:
    UserMessageRow(Message message, UserBubbleHost host, QWidget* parent = nullptr);

    void setMessage(const Message& message);
    EditableUserMessageBubble* editable() const { return editable_; }

private:
    void build();
    void refreshCanEdit();

    Message message_;
    UserBubbleHost host_;
    QPointer<EditableUserMessageBubble> editable_;
    QPointer<QWidget> content_;
};
