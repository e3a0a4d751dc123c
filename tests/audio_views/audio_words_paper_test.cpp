#include "test_registry.h"

#include "widgets/audio/audio_words_paper.h"

#include <QTest>

#include <memory>

namespace {

// Words of 200 ms each, 100 ms apart unless `gaps` says otherwise for the pause after word i.
QList<SpokenWord> wordsPaperMake(const QStringList& texts, qint64 firstStart = 0, QMap<int, qint64> gaps = {})
{
    QList<SpokenWord> out;
    qint64 at = firstStart;
    for (int i = 0; i < texts.size(); ++i) {
        out.append({ texts.at(i), at, at + 200 });
        at += 200 + gaps.value(i, 100);
    }
    return out;
}

QSet<int> wordsPaperRange(int from, int to)
{
    QSet<int> out;
    for (int i = from; i <= to; ++i)
        out.insert(i);
    return out;
}

} // namespace

class AudioWordsPaperTest : public QObject {
    Q_OBJECT
private slots:
    void startsJustBeforeTheVoice()
    {
        const auto early = wordsPaperMake({ "Hello", "there.", "Next", "one." }, 250);
        QCOMPARE(audioWordsSentenceAt(early, 0), wordsPaperRange(0, 1));
        const auto late = wordsPaperMake({ "Hello", "there.", "Next", "one." }, 400);
        QVERIFY(audioWordsSentenceAt(late, 0).isEmpty());
        QVERIFY(audioWordsSentenceAt(late, 99).isEmpty());
        QCOMPARE(audioWordsSentenceAt(late, 100), wordsPaperRange(0, 1));
        QVERIFY(audioWordsSentenceAt({}, 100).isEmpty());
    }

    void sentencesByPunctuationAndPauses()
    {
        const auto words = wordsPaperMake({ "One", "two.", "Three", "four", "five" });
        QCOMPARE(audioWordsSentenceAt(words, 650), wordsPaperRange(2, 4));
        QCOMPARE(audioWordsSentenceAt(words, 100000), wordsPaperRange(2, 4)); // after the end: the last sentence
        const auto flat = wordsPaperMake({ "no", "stops", "at", "all" });
        QCOMPARE(audioWordsSentenceAt(flat, 0), wordsPaperRange(0, 3));
        const auto split = wordsPaperMake({ "a", "b", "c", "d" }, 0, { { 1, 701 } });
        QCOMPARE(audioWordsSentenceAt(split, 0), wordsPaperRange(0, 1));
        const auto joined = wordsPaperMake({ "a", "b", "c", "d" }, 0, { { 1, 700 } });
        QCOMPARE(audioWordsSentenceAt(joined, 0), wordsPaperRange(0, 3));
        const auto hindi = wordsPaperMake({ "नमस्ते।", "फिर" });
        QCOMPARE(audioWordsSentenceAt(hindi, 0), wordsPaperRange(0, 0));
        // Only the last character counts: a quote after "?" does not end it; a long pause still does.
        const auto quoted = wordsPaperMake({ "\"Why?\"", "he", "asked", "later" }, 0, { { 2, 800 } });
        QCOMPARE(audioWordsSentenceAt(quoted, 0), wordsPaperRange(0, 2));
    }

    void tapsAndRebuilds()
    {
        auto words = std::make_shared<ClipWords>();
        words->words = wordsPaperMake({ "Tap", "a", "word." });
        QList<SpokenWord> tapped;
        AudioWordsPaper paper(words, [&tapped](const SpokenWord& word) { tapped.append(word); });
        paper.resize(400, 200);
        paper.show();
        QCOMPARE(paper.tapTargetBuilds(), 1);
        paper.setPosition(250);
        paper.setPosition(600);
        QCOMPARE(paper.tapTargetBuilds(), 1);
        QCOMPARE(paper.highlighted(), wordsPaperRange(0, 2));
        QTest::mouseClick(&paper, Qt::LeftButton, {}, paper.wordRect(2).center().toPoint());
        QCOMPARE(tapped.size(), 1);
        QCOMPARE(tapped.first().text, QString("word."));
        QTest::keyClick(&paper, Qt::Key_Right);
        QTest::keyClick(&paper, Qt::Key_Return);
        QCOMPARE(tapped.last().text, QString("Tap"));
        paper.setWords(words);
        QCOMPARE(paper.tapTargetBuilds(), 1);
        auto other = std::make_shared<ClipWords>(*words);
        paper.setWords(other);
        QCOMPARE(paper.tapTargetBuilds(), 2);
    }
};

QUENBY_TEST(AudioWordsPaperTest)

#include "audio_words_paper_test.moc"
