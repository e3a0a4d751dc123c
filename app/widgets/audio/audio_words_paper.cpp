#include "widgets/audio/audio_words_paper.h"

#include "theme/app_theme.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr qreal kWordsFontSize = 20;
constexpr qreal kWordsLineHeight = 1.55;
constexpr qint64 kWordsEarlyMs = 300;
constexpr qint64 kWordsPauseMs = 700;

bool wordsEndsSentence(const QList<SpokenWord>& words, int k)
{
    QString text = words.at(k).text;
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char('!')) || text.endsWith(QLatin1Char('?'))
        || text.endsWith(QChar(0x0964)))
        return true;
    if (k == words.size() - 1)
        return false;
    return words.at(k + 1).startMs - words.at(k).endMs > kWordsPauseMs;
}

QFont wordsFont()
{
    return AppTheme::plainText(kWordsFontSize, 400, kWordsLineHeight).font();
}

} // namespace

QSet<int> audioWordsSentenceAt(const QList<SpokenWord>& words, qint64 positionMs)
{
    if (words.isEmpty() || positionMs < words.first().startMs - kWordsEarlyMs)
        return {};
    const int last = int(words.size()) - 1;
    int i = last;
    for (int k = 0; k <= last; ++k) {
        if (words.at(k).endMs > positionMs) {
            i = k;
            break;
        }
    }
    int j = i;
    while (j > 0 && !wordsEndsSentence(words, j - 1))
        --j;
    while (i < last && !wordsEndsSentence(words, i))
        ++i;
    QSet<int> out;
    for (int k = j; k <= i; ++k)
        out.insert(k);
    return out;
}

AudioWordsPaper::AudioWordsPaper(std::shared_ptr<const ClipWords> words, std::function<void(const SpokenWord&)> onWord, QWidget* parent)
    : QWidget(parent)
    , words_(std::move(words))
    , onWord_(std::move(onWord))
{
    setObjectName(QStringLiteral("audioWordsPaper"));
    setAccessibleName(QStringLiteral("The words of the clip"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    rebuildTaps();
}

void AudioWordsPaper::setWords(std::shared_ptr<const ClipWords> words)
{
    if (words == words_)
        return;
    words_ = std::move(words);
    rebuildTaps();
}

void AudioWordsPaper::setPosition(qint64 positionMs)
{
    positionMs_ = positionMs;
    QSet<int> next = words_ ? audioWordsSentenceAt(words_->words, positionMs_) : QSet<int>();
    if (next != highlighted_) {
        highlighted_ = std::move(next);
        update();
    }
}

void AudioWordsPaper::rebuildTaps()
{
    rects_.clear();
    focusWord_ = -1;
    ++tapBuilds_;
    if (words_)
        layoutWords(width(), &rects_);
    highlighted_ = words_ ? audioWordsSentenceAt(words_->words, positionMs_) : QSet<int>();
    updateGeometry();
    update();
}

qreal AudioWordsPaper::layoutWords(int width, QList<QRectF>* rects) const
{
    if (!words_ || words_->words.isEmpty())
        return 0;
    const QFontMetricsF metrics(wordsFont());
    const qreal lineHeight = kWordsFontSize * kWordsLineHeight;
    const qreal space = metrics.horizontalAdvance(QLatin1Char(' '));
    qreal x = 0;
    qreal y = 0;
    for (const SpokenWord& word : words_->words) {
        const qreal w = metrics.horizontalAdvance(word.text);
        if (x > 0 && x + w > width) {
            x = 0;
            y += lineHeight;
        }
        if (rects)
            rects->append(QRectF(x, y, w, lineHeight));
        x += w + space;
    }
    return y + lineHeight;
}

QRectF AudioWordsPaper::wordRect(int index) const
{
    return rects_.value(index);
}

int AudioWordsPaper::wordAt(const QPointF& point) const
{
    for (int i = 0; i < rects_.size(); ++i)
        if (rects_.at(i).contains(point))
            return i;
    return -1;
}

QSize AudioWordsPaper::sizeHint() const
{
    return { 480, heightForWidth(480) };
}

int AudioWordsPaper::heightForWidth(int width) const
{
    return int(std::ceil(layoutWords(width, nullptr)));
}

void AudioWordsPaper::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    rects_.clear();
    if (words_)
        layoutWords(width(), &rects_);
}

void AudioWordsPaper::paintEvent(QPaintEvent*)
{
    if (!words_ || words_->words.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont font = wordsFont();
    p.setFont(font);
    const QColor tint = AppTheme::accentTint();
    const QColor ink = AppTheme::txtPrimary(this);
    for (int i = 0; i < rects_.size(); ++i) {
        const QRectF box = rects_.at(i);
        const qreal bandTop = box.top() + (box.height() - kWordsFontSize * 1.25) / 2;
        const QRectF band(box.left(), bandTop, box.width(), kWordsFontSize * 1.25);
        if (highlighted_.contains(i)) {
            p.fillRect(band, tint);
            // The space after it joins the band when the next word is lit and on the same line.
            if (highlighted_.contains(i + 1) && i + 1 < rects_.size() && rects_.at(i + 1).top() == box.top())
                p.fillRect(QRectF(box.right(), bandTop, rects_.at(i + 1).left() - box.right(), band.height()), tint);
        }
        if (i == focusWord_ && hasFocus()) {
            p.setPen(QPen(AppTheme::focusBorder(this), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(band.adjusted(-2, -1, 2, 1), 3, 3);
        }
        p.setPen(ink);
        p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, words_->words.at(i).text);
    }
}

void AudioWordsPaper::mousePressEvent(QMouseEvent* event)
{
    const int index = event->button() == Qt::LeftButton ? wordAt(event->position()) : -1;
    if (index < 0 || !words_) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (onWord_)
        onWord_(words_->words.at(index));
    event->accept();
}

void AudioWordsPaper::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(wordAt(event->position()) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void AudioWordsPaper::keyPressEvent(QKeyEvent* event)
{
    const int count = words_ ? int(words_->words.size()) : 0;
    if (count > 0 && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        focusWord_ = std::clamp(focusWord_ + (event->key() == Qt::Key_Left ? -1 : 1), 0, count - 1);
        update();
        event->accept();
        return;
    }
    if (count > 0 && focusWord_ >= 0 && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        if (onWord_)
            onWord_(words_->words.at(focusWord_));
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
