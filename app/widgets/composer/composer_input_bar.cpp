#include "widgets/composer/composer_input_bar.h"

#include "services/attachments/attachment_staging_controller.h"
#include "services/attachments/clipboard_paste_service.h"
#include "services/uploads/file_upload_service.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/pressable_widget.h"
#include "theme/toast.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "widgets/chat/voice_dictation_controller.h"
#include "widgets/composer/attachment_preview_strip.h"
#include "widgets/composer/composer_action_button.h"
#include "widgets/composer/composer_text_field.h"
#include "widgets/composer/duplicate_upload_prompt.h"
#include "widgets/composer/voice_dictation_waveform.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMimeData>

#include <stdexcept>

namespace {

ComposerPickers composerDefaultPickers()
{
    ComposerPickers pickers;
    pickers.pickFiles = [](QWidget* parent, QString filter, int maximum) -> QCoro::Task<QStringList> {
        QStringList files = QFileDialog::getOpenFileNames(parent, QString(), QString(), filter);
        if (maximum > 0 && files.size() > maximum)
            files = files.mid(0, maximum);
        co_return files;
    };
    pickers.takePhoto = [](QWidget*) -> QCoro::Task<std::optional<QString>> {
        throw std::runtime_error("No camera capture is available on this computer");
        co_return std::nullopt;
    };
    return pickers;
}

} // namespace

ComposerPickers& ComposerInputBar::pickers()
{
    static ComposerPickers pickers = composerDefaultPickers();
    return pickers;
}

void ComposerInputBar::setPickers(ComposerPickers pickers)
{
    ComposerPickers defaults = composerDefaultPickers();
    ComposerInputBar::pickers().pickFiles = pickers.pickFiles ? std::move(pickers.pickFiles) : defaults.pickFiles;
    ComposerInputBar::pickers().takePhoto = pickers.takePhoto ? std::move(pickers.takePhoto) : defaults.takePhoto;
}

ComposerInputBar::ComposerInputBar(Look look, ComposerInputBarParams params, QWidget* parent)
    : QWidget(parent)
    , look_(std::move(look))
    , params_(std::move(params))
{
    controller_ = params_.controller ? params_.controller.data() : new TextEditingController(QString(), this);
    focusNode_ = params_.focusNode ? params_.focusNode.data() : new FocusNode(this);
    field_ = new ComposerTextField(controller_, focusNode_, look_.fieldMaxHeight, look_.fontPixels, this);
    field_->setAccessibleName(QStringLiteral("Message"));
    field_->setKeyHook([this](QKeyEvent* event) { return handleKey(event); });
    waveform_ = new VoiceDictationWaveform(look_.waveformHeight, this);
    waveform_->hide();
    strip_ = new AttachmentPreviewStrip(look_.homePreviews ? AttachmentPreviewStrip::Style::home
                                                           : AttachmentPreviewStrip::Style::desktop,
                                        this);
    strip_->setOnRemove([this](const QString& id) {
        if (staging_)
            staging_->remove(id);
    });
    strip_->setOnOpenDuplicate([this](const Attachment& attachment) { openDuplicatePrompt(attachment); });
    button_ = new ComposerActionButton(look_.pillButton ? ComposerActionButton::Shape::pill
                                                        : ComposerActionButton::Shape::circle,
                                       this);
    connect(button_, &QAbstractButton::clicked, this, &ComposerInputBar::onButtonClicked);
    connect(controller_, &TextEditingController::changed, this, [this] { refresh(); });
    voice_ = new VoiceDictationController(controller_, this);
    connect(voice_, &ChangeNotifier::changed, this, &ComposerInputBar::onVoiceChanged);
    takeStaging(params_.staging);
    if (params_.autofocus)
        field_->setFocus(Qt::OtherFocusReason);
}

ComposerInputBar::~ComposerInputBar()
{
    // The dictation keeps running in the shared service; this bar only stops listening.
    if (voice_)
        voice_->dispose();
    disconnect(stagingConnection_);
}

void ComposerInputBar::takeStaging(AttachmentStagingController* staging)
{
    if (staging && staging == staging_)
        return;
    disconnect(stagingConnection_);
    if (ownsStaging_ && staging_)
        staging_->deleteLater();
    ownsStaging_ = !staging;
    staging_ = staging ? staging : new AttachmentStagingController(this);
    stagingConnection_ = connect(staging_, &ChangeNotifier::changed, this, [this] { refresh(); });
}

void ComposerInputBar::setParams(ComposerInputBarParams params)
{
    const QPointer<AttachmentStagingController> staging = params.staging;
    // The text controller and focus node stay those the bar was built with.
    params.controller = params_.controller;
    params.focusNode = params_.focusNode;
    params_ = std::move(params);
    if (staging != (ownsStaging_ ? nullptr : staging_.data()))
        takeStaging(staging);
    refresh();
}

ComposerInputState ComposerInputBar::inputState() const
{
    ComposerInputState state;
    state.text = controller_ ? controller_->text() : QString();
    state.staged = staging_ ? staging_->attachments() : QList<Attachment>();
    state.enabled = params_.enabled;
    state.busy = params_.isSending;
    state.streaming = params_.isStreaming;
    state.dictation = voice_ ? voice_->state() : TranscriptionState::idle;
    return state;
}

void ComposerInputBar::refresh()
{
    const ComposerInputState state = inputState();
    field_->setPlaceholderText(params_.hintText);
    field_->setReadOnly(!params_.enabled);
    field_->setEnabled(params_.enabled);
    const bool recording = state.dictation == TranscriptionState::recording;
    field_->setVisible(!recording);
    waveform_->setVisible(recording);
    strip_->setAttachments(state.staged);
    strip_->setVisible(!state.staged.isEmpty());
    const ComposerTapAction action = composerTapAction(state);
    button_->setLook(composerButtonContent(state), look_.pillButton ? composerDesktopButtonLit(state) : composerHomeButtonLit(state),
                     action != ComposerTapAction::none);
    if (attachButton_) {
        attachButton_->setVisible(params_.showAttach);
        attachButton_->update();
    }
    update();
}

void ComposerInputBar::onButtonClicked()
{
    switch (composerTapAction(inputState())) {
    case ComposerTapAction::stop:
        if (params_.onStop)
            params_.onStop();
        break;
    case ComposerTapAction::stopDictation:
    case ComposerTapAction::startDictation:
        voice_->toggle();
        break;
    case ComposerTapAction::send:
        handleSend();
        break;
    case ComposerTapAction::none:
        break;
    }
}

void ComposerInputBar::handleSend()
{
    const ComposerInputState state = inputState();
    const QString text = state.text.trimmed();
    // Never while a send is in flight, an answer streams or the bar is off: the chat would refuse it
    // and the words would be lost with the cleared field.
    if (!composerHasSendableContent(state) || state.busy || state.streaming || !state.enabled)
        return;
    if (composerHasActiveUploads(state))
        return;
    logBeforeSend();
    const int failed = composerFailedUploads(state.staged);
    if (failed > 0) {
        showWarning(this, QStringLiteral("%1 file(s) failed to upload").arg(failed),
                    QStringLiteral("Remove them and try again."));
        return;
    }
    const std::optional<QList<Attachment>> attachments
        = state.staged.isEmpty() ? std::nullopt : std::optional<QList<Attachment>>(state.staged);
    const QPointer<ComposerInputBar> self(this);
    const bool accepted = params_.onSubmit ? params_.onSubmit(text, attachments) : false;
    if (!self)
        return;
    if (!accepted) {
        qCInfo(lcComposer).noquote() << look_.tag << "The send was not taken; the text and the files stay.";
        return;
    }
    if (params_.clearOnSend) {
        controller_->clear();
        if (staging_)
            staging_->clear();
    }
}

void ComposerInputBar::showMaxFilesError()
{
    if (isShown())
        showWarning(this, QStringLiteral("Maximum 10 files allowed"));
}

bool ComposerInputBar::attachFromClipboard(bool tell)
{
    const int staged = staging_ ? staging_->count() : 0;
    if (staged >= AttachmentIntake::kMaxFiles) {
        showMaxFilesError();
        return false;
    }
    QList<PastedFile> pasted;
    try {
        pasted = ClipboardPasteService().read(AttachmentIntake::kMaxFiles - staged);
    } catch (const std::exception& error) {
        qCInfo(lcComposer).noquote() << look_.tag << "Clipboard read failed:" << error.what();
    }
    if (!pasted.isEmpty()) {
        QList<AttachmentIntakeFile> files;
        for (const PastedFile& file : pasted)
            files << AttachmentIntakeFile::fromPasted(file);
        ErrorHooks::guardDetached(addLocalFiles(files));
        return true;
    }
    if (tell && isShown())
        showInfo(this, QStringLiteral("No image in the clipboard"));
    return false;
}

void ComposerInputBar::pasteTextAtCursor()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty() || !isShown())
        return;
    field_->insertAtSelection(text);
}

void ComposerInputBar::handlePaste()
{
    if (!params_.enabled)
        return;
    if (!attachFromClipboard(false))
        pasteTextAtCursor();
}

QCoro::Task<void> ComposerInputBar::addLocalFiles(QList<AttachmentIntakeFile> files)
{
    const QPointer<ComposerInputBar> self(this);
    const QPointer<AttachmentStagingController> staging = staging_;
    const bool owned = ownsStaging_;
    AttachmentIntake::Callbacks callbacks;
    callbacks.onError = [self](const QString& message) {
        if (self && self->isShown())
            showError(self, message);
    };
    callbacks.onWarning = [self](const QString& title, const std::optional<QString>& message) {
        if (self && self->isShown())
            showWarning(self, title, message);
    };
    callbacks.onDuplicate = [self](const Attachment& attachment) {
        if (self)
            self->openDuplicatePrompt(attachment);
    };
    // An own staging controller goes with the bar; a shared one still hears late results.
    callbacks.canWriteBack = [self, owned] { return !owned || (self && self->isShown()); };
    const QString tag = look_.tag.mid(1, look_.tag.size() - 2);
    try {
        co_await AttachmentIntake::addFiles(std::move(files), tag, staging, FileUploadService::uploader(), callbacks);
    } catch (const std::exception& error) {
        qCWarning(lcComposer).noquote() << "[ComposerInputBar] Adding files failed:" << error.what();
    }
}

void ComposerInputBar::openDuplicatePrompt(const Attachment& attachment)
{
    if (!isShown())
        return;
    ErrorHooks::guardDetached(showDuplicateUploadPrompt(this, attachment, staging_));
}

void ComposerInputBar::onVoiceChanged()
{
    const TranscriptionState state = voice_->state();
    if (state == TranscriptionState::error) {
        const std::optional<QString> message = voice_->error();
        if (message && message != lastVoiceError_) {
            lastVoiceError_ = message;
            if (isShown())
                showError(this, *message);
        }
    } else {
        lastVoiceError_.reset();
    }
    refresh();
}
