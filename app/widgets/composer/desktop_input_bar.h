// The input bar of a composer in wide windows: a rounded box (radius 16) whose border shows focus and the
// verbatim "you" mode, holding the strip of staged attachments and the input row (a compact attach
// button, the text field or dictation waveform, the action pill with its tooltip). Enter sends (refused
// while sending, streaming or disabled); Shift+Enter breaks the line. The attach button opens the system's
// file dialog, or a menu that also offers the user's library when the caller gives a library handler;
// files chosen in the dialog enter the intake one by one. Shared rules: composer_input_bar.h.
#pragma once

#include "widgets/composer/composer_input_bar.h"

class DesktopInputBar : public ComposerInputBar {
    Q_OBJECT
public:
    explicit DesktopInputBar(ComposerInputBarParams params, QWidget* parent = nullptr);

    // The system's file dialog, then each chosen file through the intake in turn.
    QCoro::Task<void> handleAttachment();
    // The border the box shows now (tests, galleries).
    QColor borderColor() const;
    qreal borderWidth() const;

protected:
    bool handleKey(QKeyEvent* event) override;
    void attachPressed() override;
    void refresh() override;
    void logBeforeSend() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF boxRect() const;
};
