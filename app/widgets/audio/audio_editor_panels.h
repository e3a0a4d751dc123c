// The side panels of the studio audio editor that edit the `EditableAudioArtifact` directly, and the small
// controls they share. Each panel re-reads the artifact on every notification.
//
// - `AudioTrimControls`: "Starts at" / "Ends at" clock fields (a field with focus is never overwritten; a
//   submitted text that does not parse refills the fields and keeps the cut; the cut keeps at least 100 ms),
//   "The cut is … of …" and the buttons "Play the cut" and "Whole clip" (disabled while the cut is whole).
// - `AudioLevelsControls`: "Volume" (−20..+20 dB, live), "Fade in" / "Fade out" (0..half the cut, at most
//   10 s), the "Even out the volume" toggle and the note of what lands only when saving.
// - `AudioMusicControls`: without a bed the call to pick one from the files; with one its name, length, level
//   and fade and "Take the music off".
//
// Controls: `AudioClockField` (label over a 40 px field, hint "0:00.0"; Enter or leaving it submits),
// `AudioLevelSlider` (icon, 64 px label, a continuous slider, a 62 px value text), `AudioToggle` (a pill that
// is accent-tinted with a check while on), `AudioOutlinedButton`.
//
// Tests: tests/audio_views/audio_editor_panels_test.cpp; shots: AudioEditorPanelsGallery.
#pragma once

#include "theme/pressable_widget.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class CircularLoader;
class EditableAudioArtifact;
class QLineEdit;
class QVBoxLayout;
class TextActionButton;
class ThemedLabel;

// Items joined as "a", "a and b", "a, b and c".
QString audioJoinItems(const QStringList& items);

class AudioOutlinedButton : public PressableWidget {
    Q_OBJECT
public:
    AudioOutlinedButton(QString text, char16_t glyph, std::function<void()> onPressed, QWidget* parent = nullptr);
    void setText(const QString& text);
    void setGlyph(char16_t glyph);
    void setOnPressed(std::function<void()> onPressed);
    void setBusy(bool busy);
    QString text() const { return text_; }
    bool isEnabledButton() const { return bool(onPressed_); }
    QSize sizeHint() const override;

protected:
    bool acceptsPress() const override { return isEnabledButton(); }
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    char16_t glyph_;
    std::function<void()> onPressed_;
    CircularLoader* spinner_;
};

class AudioClockField : public QWidget {
    Q_OBJECT
public:
    AudioClockField(const QString& label, std::function<void(const QString&)> onSubmit, QWidget* parent = nullptr);
    QLineEdit* field() const { return field_; }
    // Sets the text unless the field has the focus.
    void fill(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* field_;
    std::function<void(const QString&)> onSubmit_;
};

class AudioLevelSlider : public QWidget {
    Q_OBJECT
public:
    AudioLevelSlider(char16_t glyph, QString label, QWidget* parent = nullptr);
    // The value is shown clamped into min..max.
    void setState(double value, double minimum, double maximum, QString valueText);
    void setOnChanged(std::function<void(double)> onChanged) { onChanged_ = std::move(onChanged); }
    double value() const { return value_; }
    double minimum() const { return min_; }
    double maximum() const { return max_; }
    QString valueText() const { return valueText_; }
    // A user's move to `value`.
    void moveTo(double value);
    QSize sizeHint() const override { return { 300, 32 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRectF track() const;
    double valueAt(qreal x) const;
    char16_t glyph_;
    QString label_;
    double value_ = 0;
    double min_ = 0;
    double max_ = 1;
    QString valueText_;
    bool dragging_ = false;
    std::function<void(double)> onChanged_;
};

class AudioToggle : public PressableWidget {
    Q_OBJECT
public:
    AudioToggle(QString label, std::function<void()> onTap, QWidget* parent = nullptr);
    void setOn(bool on);
    bool isOn() const { return on_; }
    QSize sizeHint() const override;

protected:
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
    bool on_ = false;
    std::function<void()> onTap_;
};

class AudioTrimControls : public QWidget {
    Q_OBJECT
public:
    explicit AudioTrimControls(EditableAudioArtifact* artifact, QWidget* parent = nullptr);
    AudioClockField* startField() const { return start_; }
    AudioClockField* endField() const { return end_; }
    QString summaryText() const;
    AudioOutlinedButton* playButton() const { return play_; }
    TextActionButton* wholeButton() const { return whole_; }
    void submitStart(const QString& text);
    void submitEnd(const QString& text);

private:
    void syncFields();
    QPointer<EditableAudioArtifact> artifact_;
    AudioClockField* start_;
    AudioClockField* end_;
    ThemedLabel* summary_;
    AudioOutlinedButton* play_;
    TextActionButton* whole_;
};

class AudioLevelsControls : public QWidget {
    Q_OBJECT
public:
    explicit AudioLevelsControls(EditableAudioArtifact* artifact, QWidget* parent = nullptr);
    AudioLevelSlider* volume() const { return volume_; }
    AudioLevelSlider* fadeIn() const { return fadeIn_; }
    AudioLevelSlider* fadeOut() const { return fadeOut_; }
    AudioToggle* evenOut() const { return evenOut_; }
    QString noteText() const;
    // The note under the controls for the artifact's current edit.
    static QString previewNote(bool fades, bool normalize, bool reverse);

private:
    void rebuild();
    QPointer<EditableAudioArtifact> artifact_;
    AudioLevelSlider* volume_;
    AudioLevelSlider* fadeIn_;
    AudioLevelSlider* fadeOut_;
    AudioToggle* evenOut_;
    ThemedLabel* note_;
};

class AudioMusicControls : public QWidget {
    Q_OBJECT
public:
    AudioMusicControls(EditableAudioArtifact* artifact, std::function<void()> onChoose, bool busy, QWidget* parent = nullptr);
    void setBusy(bool busy);
    AudioOutlinedButton* chooseButton() const { return choose_; }
    QWidget* bedRow() const { return bedRow_; }
    QString bedText() const;
    AudioLevelSlider* level() const { return level_; }
    AudioLevelSlider* fade() const { return fade_; }
    TextActionButton* takeOffButton() const { return takeOff_; }

private:
    void rebuild();
    QPointer<EditableAudioArtifact> artifact_;
    std::function<void()> onChoose_;
    bool busy_ = false;
    QWidget* empty_;
    AudioOutlinedButton* choose_;
    QWidget* bedRow_;
    ThemedLabel* bedName_;
    ThemedLabel* bedLength_;
    TextActionButton* change_;
    AudioLevelSlider* level_;
    AudioLevelSlider* fade_;
    TextActionButton* takeOff_;
};
