// Follow-up prompts offered above the floating composer: one row of chips from the newest assistant answer.
//
// `LiveSuggestionStrip` follows a ChatService: nothing while it loads, sends or streams, else a
// `SuggestionStrip` of `SuggestionStrip::resolveChips` (the first three non-blank `suggestedPrompts` of the
// last message when it is an assistant answer). Tapping a chip hands its prompt to the selection handler;
// nothing is sent. The chip row scrolls sideways and fades its edges (28 px, page ground to transparent)
// only where there is more to scroll to: `SuggestionChipRow::fadesFor` decides, within 0.5 px of an end.
//
// Tests: tests/chat_body/live_suggestion_strip_test.cpp.
#pragma once

#include "theme/pressable_widget.h"

#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <functional>

class ChatService;

struct SuggestionChip {
    QString label;
    QString prompt;
    bool operator==(const SuggestionChip&) const = default;
};

// One chip: a pill (radius 22) in the card colour with a subtle warm border.
class SuggestionChipPill : public PressableWidget {
    Q_OBJECT
public:
    SuggestionChipPill(SuggestionChip chip, std::function<void(const QString&)> onSelected, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    const SuggestionChip& chip() const { return chip_; }

protected:
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;
    qreal focusRingRadius() const override { return 22; }

private:
    SuggestionChip chip_;
    std::function<void(const QString&)> onSelected_;
};

// The sideways-scrolling row of chips with fading edges.
class SuggestionChipRow : public QScrollArea {
    Q_OBJECT
public:
    struct Fades {
        bool left = false;
        bool right = false;
        bool operator==(const Fades&) const = default;
    };
    static Fades fadesFor(qreal offset, qreal minimum, qreal maximum);

    SuggestionChipRow(QList<SuggestionChip> chips, std::function<void(const QString&)> onSelected, QWidget* parent = nullptr);
    Fades fades() const { return fades_; }
    QList<SuggestionChipPill*> pills() const { return pills_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateFades();
    QList<SuggestionChipPill*> pills_;
    Fades fades_;
    QWidget* overlay_ = nullptr;
};

class SuggestionStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxChips = 3;
    static QList<SuggestionChip> resolveChips(const ChatService& chat);

    SuggestionStrip(QList<SuggestionChip> chips, std::function<void(const QString&)> onSelected, bool divider = false,
                    QWidget* parent = nullptr);
    SuggestionChipRow* row() const { return row_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool divider_;
    SuggestionChipRow* row_ = nullptr;
};

class LiveSuggestionStrip : public QWidget {
    Q_OBJECT
public:
    LiveSuggestionStrip(ChatService* chat, std::function<void(const QString&)> onSelected, QWidget* parent = nullptr);
    // The strip shown now; null while nothing is offered.
    SuggestionStrip* strip() const { return strip_; }

private:
    void rebuild();
    QPointer<ChatService> chat_;
    std::function<void(const QString&)> onSelected_;
    SuggestionStrip* strip_ = nullptr;
    QList<SuggestionChip> shown_;
};
