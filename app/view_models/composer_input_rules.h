// What an input bar's send rules and action button decide from its state, without widgets: whether there
// is something to send, whether uploads hold the send, what a tap does, what the button shows, whether it
// is lit, and the desktop pill's tooltip. Both input bars (home-style and desktop) read these.
// Tests: tests/composer/composer_input_rules_test.cpp.
#pragma once

#include "models/attachment.h"
#include "services/dictation/transcription_service.h"

#include <QList>
#include <QString>

#include <optional>

struct ComposerInputState {
    QString text;
    QList<Attachment> staged;
    bool enabled = true;
    bool busy = false;      // a send is in flight
    bool streaming = false; // an answer is being generated
    TranscriptionState dictation = TranscriptionState::idle;
};

// The trimmed text is not empty, or something is staged (in any state).
bool composerHasSendableContent(const ComposerInputState& state);
// A staged attachment is pending, uploading, or waits for its duplicate to be resolved.
bool composerHasActiveUploads(const ComposerInputState& state);
bool composerCanSend(const ComposerInputState& state);
// Connecting, recording, stopping or transcribing.
bool composerDictationActive(TranscriptionState state);
int composerFailedUploads(const QList<Attachment>& staged);

enum class ComposerTapAction { stop, stopDictation, send, none, startDictation };
ComposerTapAction composerTapAction(const ComposerInputState& state);

enum class ComposerButtonContent { stop, spinner, dimSpinner, stopDictation, send, microphone };
ComposerButtonContent composerButtonContent(const ComposerInputState& state);

// The accent gradient (true) or the grey one. The home bar lights when streaming, when it can send, or
// when it is enabled with an empty field and nothing staged; the desktop pill also while dictating and
// when it is enabled with nothing to send and no upload running.
bool composerHomeButtonLit(const ComposerInputState& state);
bool composerDesktopButtonLit(const ComposerInputState& state);
// "Stop", "Waiting for uploads to complete...", "Tap to stop dictating", or none.
std::optional<QString> composerDesktopTooltip(const ComposerInputState& state);
