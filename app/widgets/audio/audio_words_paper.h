// The read-along page in the middle of the studio audio editor: the clip's words as one paragraph (20 px,
// line height 1.55), the sentence being spoken tinted while the preview plays, and a tap on a word hands that
// word to the page (which seeks near it). The keyboard reaches the words too: Left/Right move a focus mark
// along them and Enter or Space acts like a tap.
//
// `audioWordsSentenceAt` picks the highlighted words: nothing until 300 ms before the first word, then the
// sentence around the first word that has not ended yet (the last sentence once all have). A sentence ends at
// a word whose text ends with ".", "!", "?" or "।", or at a pause of more than 700 ms.
//
// Tests: tests/audio_views/audio_words_paper_test.cpp; shots: AudioEditorPanelsGallery.
#pragma once

#include "models/clip_words.h"

#include <QList>
#include <QRectF>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>

QSet<int> audioWordsSentenceAt(const QList<SpokenWord>& words, qint64 positionMs);

class AudioWordsPaper : public QWidget {
    Q_OBJECT
public:
    AudioWordsPaper(std::shared_ptr<const ClipWords> words, std::function<void(const SpokenWord&)> onWord, QWidget* parent = nullptr);

    void setWords(std::shared_ptr<const ClipWords> words);
    // The play position in ms of the take.
    void setPosition(qint64 positionMs);
    const QSet<int>& highlighted() const { return highlighted_; }
    // How often the tap targets were made (once per distinct words value).
    int tapTargetBuilds() const { return tapBuilds_; }
    // The laid-out box of word `index` (empty before a layout).
    QRectF wordRect(int index) const;
    int wordAt(const QPointF& point) const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildTaps();
    qreal layoutWords(int width, QList<QRectF>* rects) const;

    std::shared_ptr<const ClipWords> words_;
    std::function<void(const SpokenWord&)> onWord_;
    QList<QRectF> rects_;
    QSet<int> highlighted_;
    qint64 positionMs_ = 0;
    int focusWord_ = -1;
    int tapBuilds_ = 0;
};
