// The small play button beside a voice choice: plays the voice's short sample, and stops it again. Only
// one sample plays at a time in the whole application: pressing a button while another one plays tells
// that one to stop first.
//
// Shown only with a sample address (otherwise it takes no space). While playing it is drawn active with a
// stop glyph and the tooltip "Stop"; otherwise a play glyph and "Hear <name>" ("Hear this voice" without a
// name), the name being the voice label cut before " — ". A sample that cannot be loaded ends in the error
// toast "Couldn't play the sample" and the button is idle again.
//
// Every step that resumes after the player answers checks a generation counter, so a load that completes
// after a stop, a second press or a new address starts nothing. Changing the address stops the sample, and
// so does deleting the button.
//
// The player comes from `playerFactory()` (the media library's player by default); tests set their own.
// It is made on the first press, so a card that is only shown never loads the media framework.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ElegantIconButton;
class EmbeddedAudioPlayer;

class VoiceSampleButton : public QWidget {
    Q_OBJECT
public:
    using PlayerFactory = std::function<EmbeddedAudioPlayer*(QObject* parent)>;

    VoiceSampleButton(std::optional<QString> sampleUrl, QString voiceLabel, QWidget* parent = nullptr);
    ~VoiceSampleButton() override;

    // A rebuild with new values; a different address stops the sample.
    void setSample(std::optional<QString> sampleUrl, QString voiceLabel);

    bool isPlaying() const { return playing_; }
    const std::optional<QString>& sampleUrl() const { return sampleUrl_; }
    ElegantIconButton* iconButton() const { return button_; }
    // The label cut before the first " — " and trimmed.
    static QString voiceName(const QString& voiceLabel);
    // The button that holds the process-wide slot, or null.
    static VoiceSampleButton* playingNow();

    // Where players come from; set by tests, null or empty: the media library's player.
    static PlayerFactory& playerFactory();

    void press();
    void stop();

private:
    void start();
    void setPlaying(bool playing);
    void refresh();
    void freeSlot();
    EmbeddedAudioPlayer* player();

    std::optional<QString> sampleUrl_;
    QString voiceLabel_;
    ElegantIconButton* button_;
    QPointer<EmbeddedAudioPlayer> player_;
    bool playing_ = false;
    int generation_ = 0;
    int stopGeneration_ = -1;
    int loadGeneration_ = -1;
};
