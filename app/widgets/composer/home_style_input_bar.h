// The input bar of a composer in narrow windows: a panel with rounded top corners holding an optional
// addressee row, the strip of staged attachments, the input row (attach button, text field or dictation
// waveform, the round action button) and an optional notice line. Enter breaks the line; only the button
// sends. The attach button offers a sheet: "Choose from library", "Take photo", "Choose document"; the
// field's context menu adds "Paste image". Shared rules: composer_input_bar.h.
#pragma once

#include "widgets/composer/composer_input_bar.h"

class ComposerAttachButton;
class QLabel;
class QVBoxLayout;

class HomeStyleInputBar : public ComposerInputBar {
    Q_OBJECT
public:
    explicit HomeStyleInputBar(ComposerInputBarParams params, QWidget* parent = nullptr);

    QLabel* notice() const { return notice_; }
    QCoro::Task<void> pickFromGallery();
    QCoro::Task<void> takePhoto();
    QCoro::Task<void> pickDocument();

protected:
    bool handleKey(QKeyEvent* event) override;
    void attachPressed() override;
    void refresh() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<void> chooseAttachment();

    QVBoxLayout* layout_ = nullptr;
    QPointer<QWidget> addressee_;
    QLabel* notice_ = nullptr;
};
