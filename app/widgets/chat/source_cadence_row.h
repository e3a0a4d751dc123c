// One source a proposed plan will watch (or one calendar it will follow), with how often it is looked
// at. The cadence text opens the preset menu ("How often I check"); a pick is sent to the server at once
// (updateInputStreamCadence) and shown before the answer comes: the row then shows the cadence the server
// applied and, when it wrote one, its note under the row. A failed change puts the previous cadence back
// and says why in an error toast. While its request runs the row shows a spinner and ignores picks; a
// row removed meanwhile changes nothing when the answer comes.
//
// The cadence starts at the stream's own (a day without one) and lives as long as the row.
//
// Tests: tests/strategy_draft/ (against the stand-in service).
#pragma once

#include "models/connection_stream_settings.h"
#include "models/interrupts/strategy_draft_payload_v2.h"
#include "theme/pressable_widget.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class CircularLoader;
class QLabel;
class ThemedLabel;

// A cadence the preset menu offers.
struct CadencePreset {
    QString label;
    int minutes = 0;
};

// The cadence text: the words in the accent colour and a small chevron, or a spinner while busy.
class SourceCadenceButton : public PressableWidget {
    Q_OBJECT
public:
    explicit SourceCadenceButton(QWidget* parent = nullptr);

    void setWords(const QString& words);
    QString words() const { return words_; }
    void setBusy(bool busy);
    bool isBusy() const { return busy_; }
    std::function<void()> onPressed;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool acceptsPress() const override { return !busy_ && bool(onPressed); }
    void trigger() override;

private:
    QString words_;
    bool busy_ = false;
    CircularLoader* spinner_;
};

class SourceCadenceRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultMinutes = 1440;

    explicit SourceCadenceRow(CommittedStreamRef stream, QWidget* parent = nullptr);

    // "Every 15 minutes", "Hourly", "A few times a day", "Once a day", in this order.
    static const QList<CadencePreset>& presets();
    // The words for a cadence: a preset's label, else "Every n hours" / "Every n minutes".
    static QString displayLabelForMinutes(int minutes);

    const CommittedStreamRef& stream() const { return stream_; }
    int cadenceMinutes() const { return cadenceMinutes_; }
    bool isBusy() const { return busy_; }
    const std::optional<CadenceAdjustment>& adjustment() const { return adjustment_; }
    SourceCadenceButton* cadenceButton() const { return cadenceButton_; }
    // The note under the row ("" when hidden).
    QString noteText() const;

    // Opens the preset menu at the cadence text.
    void openPresets();
    // Changes the cadence to `minutes` (the menu's pick).
    QCoro::Task<> pickCadence(int minutes);

private:
    void refresh();

    CommittedStreamRef stream_;
    int cadenceMinutes_;
    bool busy_ = false;
    std::optional<CadenceAdjustment> adjustment_;
    SourceCadenceButton* cadenceButton_;
    QWidget* noteLine_;
    ThemedLabel* note_;
};
