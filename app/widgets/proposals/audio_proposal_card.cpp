#include "widgets/proposals/audio_proposal_card.h"

#include "models/interrupts/media_proposal_items.h"
#include "theme/ui/elegant/buttons/elegant_dropdown_button.h"
#include "theme/ui/elegant/fields/elegant_select.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "widgets/interrupts/kinds/proposal_kind_views.h"
#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/proposal_field_controls.h"
#include "widgets/proposals/voice_sample_button.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int audioCardWordsPerMinute = 150;
constexpr int audioCardSampleGap = 8;
constexpr int audioCardDirectionLimit = 200;

QString audioCardSeconds(int seconds)
{
    return QString::number(seconds) + QStringLiteral(" seconds");
}

} // namespace

AudioProposalCard::AudioProposalCard(AudioProposalPayloadV1 payload, QString heading, QWidget* parent)
    : QWidget(parent)
    , edited_(std::move(payload))
    , heading_(std::move(heading))
    , words_(new TextEditingController(edited_.text, this))
    , direction_(new TextEditingController(edited_.direction.value_or(QString()), this))
{
    setObjectName(QStringLiteral("audioProposalCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // The proposal frame's boxed field, grown to the lines and the limit these two fields need.
    ProposalTextFieldParams words;
    words.controller = words_;
    words.hint = QStringLiteral("What should be said");
    words.maxLines = 14;
    words.sentenceCapitalisation = true;
    wordsField_ = proposal_controls::textField(words);
    ElegantTextFieldParams wordsShape = wordsField_->params();
    wordsShape.minLines = 3;
    wordsField_->setParams(wordsShape);
    wordsField_->setParent(this);
    wordsField_->setObjectName(QStringLiteral("audioWords"));

    ProposalTextFieldParams direction;
    direction.controller = direction_;
    direction.hint = QStringLiteral("e.g. softly, a little slower");
    direction.maxLines = 2;
    direction.sentenceCapitalisation = true;
    directionField_ = proposal_controls::textField(direction);
    // At most 200 characters, without the kit's counter under the box: an edit that would go past the
    // limit is not taken.
    ElegantTextFieldParams directionShape = directionField_->params();
    directionShape.inputFormatters.append([](const TextEditingValue& before, const TextEditingValue& after) {
        return ElegantTextField::characterCount(after.text) > audioCardDirectionLimit ? before : after;
    });
    directionField_->setParams(directionShape);
    directionField_->setParent(this);
    directionField_->setObjectName(QStringLiteral("audioDirection"));

    sample_ = new VoiceSampleButton(std::nullopt, QString(), this);

    connect(words_, &TextEditingController::changed, this, &AudioProposalCard::wordsChanged);
    connect(direction_, &TextEditingController::changed, this, [this] {
        if (edited_.direction.value_or(QString()) != direction_->text() || !edited_.direction)
            edited_ = edited_.copyWith({ .direction = direction_->text() });
    });
    draw();
}

AudioProposalCard::~AudioProposalCard() = default;

QJsonObject AudioProposalCard::editedJson() const
{
    return QJsonDocument::fromJson(edited_.toJson().toJson()).object();
}

int AudioProposalCard::estimateSeconds(const QString& text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QString trimmed = text.trimmed();
    const qsizetype words = trimmed.isEmpty() ? 0 : trimmed.split(space).size();
    return int(std::lround(double(words) / audioCardWordsPerMinute * 60.0));
}

QString AudioProposalCard::lengthLine(int seconds)
{
    if (seconds < 1)
        return QStringLiteral("Nothing to say yet.");
    if (seconds < 60)
        return QStringLiteral("About ") + audioCardSeconds(seconds) + QStringLiteral(" of speech.");
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    const QString minutePart = minutes == 1 ? QStringLiteral("1 minute") : QString::number(minutes) + QStringLiteral(" minutes");
    if (rest == 0)
        return QStringLiteral("About ") + minutePart + QStringLiteral(" of speech.");
    return QStringLiteral("About ") + minutePart + QLatin1Char(' ') + audioCardSeconds(rest) + QStringLiteral(" of speech.");
}

void AudioProposalCard::wordsChanged()
{
    const QString text = words_->text();
    if (text == edited_.text)
        return; // the caret moved
    const int before = estimateSeconds(edited_.text);
    edited_ = edited_.copyWith({ .text = text });
    if (estimateSeconds(text) != before)
        draw();
}

void AudioProposalCard::chooseVoice(const QString& voice)
{
    edited_ = edited_.copyWith({ .voice = voice });
    draw();
}

QWidget* AudioProposalCard::voiceRow(QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(audioCardSampleGap);

    ElegantSelectParams<QString> params;
    bool known = false;
    for (const AudioVoiceOptionV1& option : edited_.voiceOptions) {
        params.options.append({ option.id, option.label });
        known = known || option.id == edited_.voice;
    }
    if (!edited_.voice.isEmpty() && !known)
        params.options.append({ edited_.voice, QStringLiteral("The voice chosen for this clip") });
    params.value = edited_.voice;
    params.menuWidth = 240;
    params.searchable = false;
    const QPointer<AudioProposalCard> self(this);
    params.onChanged = [self](const QString& voice) {
        if (self)
            self->chooseVoice(voice);
    };
    auto* select = new ElegantSelect<QString>(params, row);
    select->setObjectName(QStringLiteral("audioVoice"));
    layout->addWidget(select);

    const AudioVoiceOptionV1* option = edited_.currentVoiceOption();
    sample_->setSample(option ? option->sampleUrl : std::nullopt, option ? option->label : QString());
    layout->addWidget(sample_, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return row;
}

void AudioProposalCard::draw()
{
    ++drawCount_;
    QWidget* focused = QApplication::focusWidget();
    const bool keepFocus = focused && (wordsField_->isAncestorOf(focused) || directionField_->isAncestorOf(focused));
    // The select is made afresh; a keyboard user who chose a voice stays on it.
    QWidget* voiceBlock = frame_ ? frame_->fieldBlock(QStringLiteral("voice")) : nullptr;
    const bool onSelect = focused && voiceBlock && voiceBlock->isAncestorOf(focused) && !sample_->isAncestorOf(focused);

    QList<ProposalFieldSchema> fields;
    fields.append({ QStringLiteral("text"), QStringLiteral("The words"), lengthLine(estimateSeconds(edited_.text)),
                    [this](QWidget*) -> QWidget* { return wordsField_; } });
    fields.append({ QStringLiteral("direction"), QStringLiteral("How it's said"),
                    QStringLiteral("Leave it empty to let Orlo say it the way the purpose asks."),
                    [this](QWidget*) -> QWidget* { return directionField_; } });
    if (!edited_.voiceOptions.isEmpty()) {
        const AudioVoiceOptionV1* option = edited_.currentVoiceOption();
        std::optional<QString> hint;
        if (option && !option->description.trimmed().isEmpty())
            hint = option->description.trimmed();
        fields.append({ QStringLiteral("voice"), QStringLiteral("Voice"), hint,
                        [this](QWidget* context) -> QWidget* { return voiceRow(context); } });
    } else {
        sample_->setSample(std::nullopt, QString());
        sample_->setParent(this);
    }

    InteractiveProposalCardParams params;
    params.fields = fields;
    params.heading = heading_;
    params.heroTitle = edited_.summary.isEmpty() ? QStringLiteral("Voice clip") : edited_.summary;
    auto* frame = new InteractiveProposalCard(params, this);
    if (frame_) {
        layout()->replaceWidget(frame_, frame);
        frame_->hide();
        frame_->deleteLater();
    } else {
        layout()->addWidget(frame);
    }
    frame_ = frame;
    if (keepFocus)
        focused->setFocus();
    if (auto* select = onSelect ? frame_->findChild<ElegantSelectBase*>(QStringLiteral("audioVoice")) : nullptr)
        select->trigger()->setFocus(Qt::OtherFocusReason);
}

QWidget* AudioProposalCard::forItem(const MediaProposalItem& item, const QString& heading, const ProposalCardKeyPtr& key)
{
    if (key) {
        if (auto* live = key->live<AudioProposalCard>())
            return live;
    }
    const auto payload = AudioProposalPayloadV1::fromJson(item.payload);
    if (!payload)
        return proposal_kind_views::apologyParagraph(
            QStringLiteral("I drafted a voice clip but couldn't load its details here. Please try again."));
    auto* card = new AudioProposalCard(*payload, heading);
    if (key)
        key->attach(card);
    return card;
}
