// Ties one text field to the process-wide dictation (TranscriptionService): the field's microphone
// button calls toggle(), and while the dictation this controller started runs, the field shows the text
// it held at the start followed by the live transcript.
//
//     auto* voice = new VoiceDictationController(inputController, this);   // the shared service
//     connect(voice, &ChangeNotifier::changed, this, [=] { button->setBusy(voice->isActive()); });
//     voice->toggle();   // starts, or stops a running dictation
//
// Rules:
// - toggle(): while the service is active (connecting, recording, stopping, transcribing) it asks it to
//   stop; otherwise the field's text becomes the prefix and the service starts.
// - On each change of the service: when the running dictation is this controller's own, the field's
//   text becomes the prefix when the transcript is empty, else the prefix, a joiner and the transcript
//   (the joiner is nothing when the prefix is empty or ends with a space, a line feed or a tab, else one
//   space), set only when it differs, with the caret at its end ("Hello" + "world" -> "Hello world").
//   A controller whose field did not start the running dictation leaves its field alone: other composers
//   keep what their users typed. Listeners are notified on every change either way.
// - dispose() stops listening without stopping the service; destroying the controller does the same.
#pragma once

#include "services/dictation/transcription_service.h"
#include "toolkit/change_notifier.h"

#include <QPointer>
#include <QString>

#include <optional>

class TextEditingController;

class VoiceDictationController : public ChangeNotifier {
    Q_OBJECT
public:
    explicit VoiceDictationController(TextEditingController* field, QObject* parent = nullptr);
    VoiceDictationController(TextEditingController* field, TranscriptionService& service, QObject* parent = nullptr);
    ~VoiceDictationController() override;

    TranscriptionState state() const { return service_->state(); }
    std::optional<QString> error() const { return service_->errorMessage(); }
    bool isActive() const { return service_->isActive(); }
    QString prefix() const { return prefix_; }

    void toggle();
    void dispose();

    // The prefix followed by the transcript, with a space between them when the prefix needs one.
    static QString joined(const QString& prefix, const QString& transcript);

private:
    void onServiceChanged();

    QPointer<TextEditingController> field_;
    QPointer<TranscriptionService> service_;
    QMetaObject::Connection subscription_;
    QString prefix_;
    std::optional<quint64> ownDictation_;
};
