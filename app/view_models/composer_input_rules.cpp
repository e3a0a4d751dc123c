#include "view_models/composer_input_rules.h"

bool composerHasSendableContent(const ComposerInputState& state)
{
    return !state.text.trimmed().isEmpty() || !state.staged.isEmpty();
}

bool composerHasActiveUploads(const ComposerInputState& state)
{
    for (const Attachment& attachment : state.staged) {
        if (attachment.uploadStatus == UploadStatus::pending || attachment.uploadStatus == UploadStatus::uploading
            || attachment.uploadStatus == UploadStatus::duplicate)
            return true;
    }
    return false;
}

bool composerCanSend(const ComposerInputState& state)
{
    return composerHasSendableContent(state) && state.enabled && !state.busy && !composerHasActiveUploads(state);
}

bool composerDictationActive(TranscriptionState state)
{
    return state == TranscriptionState::connecting || state == TranscriptionState::recording
        || state == TranscriptionState::stopping || state == TranscriptionState::transcribing;
}

int composerFailedUploads(const QList<Attachment>& staged)
{
    int failed = 0;
    for (const Attachment& attachment : staged)
        failed += attachment.uploadStatus == UploadStatus::error ? 1 : 0;
    return failed;
}

ComposerTapAction composerTapAction(const ComposerInputState& state)
{
    if (state.streaming)
        return ComposerTapAction::stop;
    if (composerDictationActive(state.dictation))
        return ComposerTapAction::stopDictation;
    if (composerCanSend(state))
        return ComposerTapAction::send;
    if (!state.enabled || composerHasSendableContent(state))
        return ComposerTapAction::none;
    return ComposerTapAction::startDictation;
}

ComposerButtonContent composerButtonContent(const ComposerInputState& state)
{
    if (state.streaming)
        return ComposerButtonContent::stop;
    if (state.busy)
        return ComposerButtonContent::spinner;
    if (composerHasActiveUploads(state))
        return ComposerButtonContent::dimSpinner;
    if (state.dictation == TranscriptionState::connecting || state.dictation == TranscriptionState::stopping
        || state.dictation == TranscriptionState::transcribing)
        return ComposerButtonContent::spinner;
    if (state.dictation == TranscriptionState::recording)
        return ComposerButtonContent::stopDictation;
    return composerHasSendableContent(state) ? ComposerButtonContent::send : ComposerButtonContent::microphone;
}

bool composerHomeButtonLit(const ComposerInputState& state)
{
    return state.streaming || composerCanSend(state) || (!composerHasSendableContent(state) && state.enabled);
}

bool composerDesktopButtonLit(const ComposerInputState& state)
{
    return state.streaming || composerCanSend(state) || composerDictationActive(state.dictation)
        || (state.enabled && !composerHasSendableContent(state) && !composerHasActiveUploads(state));
}

std::optional<QString> composerDesktopTooltip(const ComposerInputState& state)
{
    if (state.streaming)
        return QStringLiteral("Stop");
    if (composerHasActiveUploads(state))
        return QStringLiteral("Waiting for uploads to complete...");
    if (state.dictation == TranscriptionState::recording)
        return QStringLiteral("Tap to stop dictating");
    return std::nullopt;
}
