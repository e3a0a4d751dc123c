// What the home-style and the desktop input bar share: the caller's text controller and focus node, the
// staging controller (the caller's, or the bar's own), dictation into the field through a
// VoiceDictationController, the send rules, Ctrl+V of files, an image or text, the attachment intake with
// the duplicate prompt, and the action button. The bars differ in layout, keys and attach choices.
//
// Send (handleSend): nothing without sendable content, while busy, streaming or disabled, or while an
// upload is active; failed uploads give "<n> file(s) failed to upload" / "Remove them and try again.".
// The send callback answers whether it took the message; only then, and only with clearOnSend, does the
// bar empty the field and the staging controller.
// Paste: with 10 staged, "Maximum 10 files allowed" and the text is pasted; else the clipboard's files or
// image are staged, else its text replaces the selection.
// Seams: setPickers (the system's file dialog and camera; tests pass their own).
// Tests: tests/composer/input_bars_test.cpp.
#pragma once

#include "models/attachment.h"
#include "services/attachments/attachment_intake.h"
#include "services/attachments/attachment_staging_controller.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "view_models/composer_input_rules.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class AttachmentPreviewStrip;
class ComposerActionButton;
class ComposerTextField;
class FocusNode;
class TextEditingController;
class VoiceDictationController;
class VoiceDictationWaveform;

enum class ComposerMode; // state/floating_composer_session.h

struct ComposerInputBarParams {
    QString hintText;
    // Gets the trimmed text and the staged attachments (none when nothing is staged); answers whether it
    // took the message.
    std::function<bool(const QString& text, const std::optional<QList<Attachment>>& attachments)> onSubmit;
    bool clearOnSend = true;
    bool enabled = true;
    bool isSending = false;
    bool isStreaming = false;
    std::function<void()> onStop;
    bool showAttach = true;
    QPointer<TextEditingController> controller; // the caller's; the bar makes its own when absent
    QPointer<FocusNode> focusNode;
    bool autofocus = false;
    QPointer<AttachmentStagingController> staging; // shared; the bar makes and owns its own when absent
    // Home-style bar only.
    bool showNotice = false;
    QString noticeText;
    QPointer<QWidget> addresseeRow;
    // Desktop bar only.
    int horizontalPadding = 0;
    std::function<void()> onPickFromLibrary;
    std::optional<ComposerMode> mode; // only `you` changes anything: the border
};

// The platform's pickers behind the attach choices.
struct ComposerPickers {
    // Files chosen in the system's open dialog (empty: cancelled). `filter` as QFileDialog takes it.
    std::function<QCoro::Task<QStringList>(QWidget* parent, QString filter, int maximum)> pickFiles;
    // One photo from the camera (none: cancelled); throws when there is no camera.
    std::function<QCoro::Task<std::optional<QString>>(QWidget* parent)> takePhoto;
};

class ComposerInputBar : public QWidget {
    Q_OBJECT
public:
    ~ComposerInputBar() override;

    static void setPickers(ComposerPickers pickers);
    static ComposerPickers& pickers();

    void setParams(ComposerInputBarParams params);
    const ComposerInputBarParams& params() const { return params_; }

    ComposerInputState inputState() const;
    AttachmentStagingController* staging() const { return staging_; }
    TextEditingController* controller() const { return controller_; }
    ComposerTextField* field() const { return field_; }
    ComposerActionButton* actionButton() const { return button_; }
    QWidget* attachButton() const { return attachButton_; }
    AttachmentPreviewStrip* previews() const { return strip_; }
    VoiceDictationWaveform* waveform() const { return waveform_; }

    // The actions behind the controls (the tests drive them directly too).
    void handleSend();
    void handlePaste();
    QCoro::Task<void> addLocalFiles(QList<AttachmentIntakeFile> files);

protected:
    struct Look {
        QString tag;          // "[HomeStyleInputBar]" / "[DesktopInputBar]" in the debug lines
        int fieldMaxHeight;
        qreal fontPixels;
        int waveformHeight;
        bool homePreviews;
        bool pillButton;
    };
    ComposerInputBar(Look look, ComposerInputBarParams params, QWidget* parent);

    // Called by the key hook before the field sees a key; true consumes it.
    virtual bool handleKey(QKeyEvent* event) = 0;
    virtual void attachPressed() = 0;
    // Re-reads the state into the controls; the bars add their own parts.
    virtual void refresh();
    virtual void logBeforeSend() { }
    // Whether toasts and prompts may be shown now.
    bool isShown() const { return isVisible(); }
    void showMaxFilesError();
    // Stages the clipboard's files or image; false when nothing was attached. With `tell`, an empty
    // clipboard gives "No image in the clipboard".
    bool attachFromClipboard(bool tell);
    void pasteTextAtCursor();
    void openDuplicatePrompt(const Attachment& attachment);

    Look look_;
    ComposerInputBarParams params_;
    QPointer<TextEditingController> controller_;
    QPointer<FocusNode> focusNode_;
    QPointer<AttachmentStagingController> staging_;
    bool ownsStaging_ = false;
    VoiceDictationController* voice_ = nullptr;
    std::optional<QString> lastVoiceError_;
    ComposerTextField* field_ = nullptr;
    VoiceDictationWaveform* waveform_ = nullptr;
    AttachmentPreviewStrip* strip_ = nullptr;
    ComposerActionButton* button_ = nullptr;
    QWidget* attachButton_ = nullptr;

private:
    void takeStaging(AttachmentStagingController* staging);
    void onVoiceChanged();
    void onButtonClicked();
    QMetaObject::Connection stagingConnection_;
};
