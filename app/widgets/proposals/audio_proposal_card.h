// The card of a spoken clip the assistant intends to record ("Here's the clip I'd record"): the words
// with how long they take to say, how they are said, and the voice with its sample. The user's edits go
// into an edited copy of the payload at once; the host reads it through `editedJson` on confirm.
//
// The words and the direction are typed into controllers the card owns; each keystroke is written into
// the copy as typed (no trimming) without redrawing, except that a change of the length estimate redraws
// the card so that the length line stays current. The editors, and the sample button, live across
// redraws: a redraw never takes the caret away or stops a sample. Nothing is validated: empty words go as
// they are. The card is seeded once, from the payload it is made with.
//
// Object names: "audioWords", "audioDirection", "audioVoice" (the select) inside the frame's blocks.
#pragma once

#include "widgets/interrupts/kinds/proposal_card_key.h"
#include "widgets/proposals/audio_proposal_payload_v1.h"

#include <QPointer>
#include <QWidget>

class ElegantTextField;
class InteractiveProposalCard;
class TextEditingController;
class VoiceSampleButton;
struct MediaProposalItem;

class AudioProposalCard : public QWidget, public EditedProposalCard {
    Q_OBJECT
public:
    AudioProposalCard(AudioProposalPayloadV1 payload, QString heading, QWidget* parent = nullptr);
    ~AudioProposalCard() override;

    const AudioProposalPayloadV1& edited() const { return edited_; }
    QJsonObject editedJson() const override;

    // Seconds of speech at 150 words a minute, rounded; 0 for blank text.
    static int estimateSeconds(const QString& text);
    // "Nothing to say yet.", "About 40 seconds of speech.", "About 1 minute 30 seconds of speech."...
    static QString lengthLine(int seconds);

    InteractiveProposalCard* frame() const { return frame_; }
    VoiceSampleButton* sampleButton() const { return sample_; }
    TextEditingController* wordsController() const { return words_; }
    TextEditingController* directionController() const { return direction_; }
    // How many times the card has been drawn (1 after it is made).
    int drawCount() const { return drawCount_; }
    // Sets the voice as choosing it in the select does.
    void chooseVoice(const QString& voice);

    // The card for an item of the host (or the live card its key already holds); the host's apology line
    // when the payload does not read.
    static QWidget* forItem(const MediaProposalItem& item, const QString& heading, const ProposalCardKeyPtr& key);

private:
    void draw();
    void wordsChanged();
    QWidget* voiceRow(QWidget* parent);

    AudioProposalPayloadV1 edited_;
    QString heading_;
    TextEditingController* words_;
    TextEditingController* direction_;
    ElegantTextField* wordsField_ = nullptr;
    ElegantTextField* directionField_ = nullptr;
    VoiceSampleButton* sample_ = nullptr;
    InteractiveProposalCard* frame_ = nullptr;
    int drawCount_ = 0;
};
