// The small controls of a message's action row. `CopyMessageButton` copies a text to the clipboard as
// plain text and shows a check mark (tooltip "Copied") until 1.5 s after the last successful copy, the
// icons cross-fading over 180 ms; a failed write changes nothing. `EditMessageButton` runs its action.
// Both are 16 px glyphs on a soft hover area, reached by Tab and pressed by Space or Enter.
//
// Seams: the clock (fake in tests) and `setClipboardWriter` (a writer that answers false reports a
// failed write; the default writes to the system clipboard).
//
// Tests: `tests/chat_rows/`.
#pragma once

#include "theme/pressable_widget.h"
#include "toolkit/clock.h"

#include <functional>

class AnimatedValue;

class MessageActionIcon : public PressableWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 26;
    static constexpr int kGlyph = 16;

    explicit MessageActionIcon(QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(kSize, kSize); }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Paints the glyph (or glyphs) centred in `box`.
    virtual void paintIcon(QPainter& painter, const QRectF& box) = 0;
    qreal focusRingRadius() const override { return 6; }
};

class EditMessageButton : public MessageActionIcon {
    Q_OBJECT
public:
    explicit EditMessageButton(std::function<void()> action, QWidget* parent = nullptr);

protected:
    void trigger() override;
    void paintIcon(QPainter& painter, const QRectF& box) override;

private:
    std::function<void()> action_;
};

class CopyMessageButton : public MessageActionIcon {
    Q_OBJECT
public:
    static constexpr qint64 kCopiedMs = 1500;
    static constexpr int kCrossFadeMs = 180;
    using ClipboardWriter = std::function<bool(const QString& text)>;

    explicit CopyMessageButton(QString text, Clock* clock = nullptr, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(QString text) { text_ = std::move(text); }
    bool isCopied() const { return copied_; }

    // Replaces the clipboard writer for every button; an empty writer restores the system clipboard.
    static void setClipboardWriter(ClipboardWriter writer);

protected:
    void trigger() override;
    void paintIcon(QPainter& painter, const QRectF& box) override;

private:
    void setCopied(bool copied);

    QString text_;
    Clock* clock_;
    bool copied_ = false;
    ClockTimer reset_;
    AnimatedValue* fade_; // 0 copy glyph .. 1 check mark
};
