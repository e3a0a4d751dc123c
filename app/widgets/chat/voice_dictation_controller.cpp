#include "widgets/chat/voice_dictation_controller.h"

#include "theme/ui/elegant/fields/elegant_text_field_controller.h"

VoiceDictationController::VoiceDictationController(TextEditingController* field, QObject* parent)
    : VoiceDictationController(field, TranscriptionService::instance(), parent)
{
}

VoiceDictationController::VoiceDictationController(TextEditingController* field, TranscriptionService& service,
                                                   QObject* parent)
    : ChangeNotifier(parent)
    , field_(field)
    , service_(&service)
{
    subscription_ = connect(&service, &ChangeNotifier::changed, this, &VoiceDictationController::onServiceChanged);
}

VoiceDictationController::~VoiceDictationController()
{
    dispose();
}

void VoiceDictationController::dispose()
{
    disconnect(subscription_);
}

void VoiceDictationController::toggle()
{
    if (!service_)
        return;
    if (service_->isActive()) {
        service_->stop();
        return;
    }
    prefix_ = field_ ? field_->text() : QString();
    // Nothing of the transcript exists before start() returns, so the field needs nothing until then.
    const quint64 dictation = service_->start();
    ownDictation_ = dictation ? std::optional<quint64>(dictation) : std::nullopt;
}

QString VoiceDictationController::joined(const QString& prefix, const QString& transcript)
{
    if (transcript.isEmpty())
        return prefix;
    const bool needsSpace = !prefix.isEmpty() && !prefix.endsWith(QLatin1Char(' '))
                         && !prefix.endsWith(QLatin1Char('\n')) && !prefix.endsWith(QLatin1Char('\t'));
    return needsSpace ? prefix + QLatin1Char(' ') + transcript : prefix + transcript;
}

void VoiceDictationController::onServiceChanged()
{
    if (field_ && service_ && ownDictation_ && *ownDictation_ == service_->dictationId()) {
        const QString next = joined(prefix_, service_->liveTranscript());
        if (field_->text() != next)
            field_->setText(next);
    }
    notifyListeners();
}
