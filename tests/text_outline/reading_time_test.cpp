#include "test_registry.h"

#include "utils/reading_time.h"

#include <QTest>

namespace {

QString readingTimeWords(int count)
{
    QStringList words;
    for (int i = 0; i < count; ++i)
        words.append(QStringLiteral("word"));
    return words.join(QLatin1Char(' '));
}

} // namespace

class ReadingTimeTest : public QObject {
    Q_OBJECT
private slots:
    void minutesRoundUpFromTheWordCount_data()
    {
        QTest::addColumn<int>("words");
        QTest::addColumn<int>("minutes");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("150") << 150 << 1;
        QTest::newRow("151") << 151 << 2;
        QTest::newRow("200") << 200 << 2;
    }
    void minutesRoundUpFromTheWordCount()
    {
        QFETCH(int, words);
        QFETCH(int, minutes);
        const ReadingTime time = ReadingTime::estimate(readingTimeWords(words));
        QCOMPARE(time.words, words);
        QCOMPARE(time.minutes, minutes);
    }

    void theLabelGroupsWordsOnly()
    {
        QCOMPARE(ReadingTime::estimate(readingTimeWords(200)).label(), QStringLiteral("≈ 2 min read · 200 words"));
        QCOMPARE(ReadingTime::forWords(1234567).label(), QStringLiteral("≈ 8231 min read · 1,234,567 words"));
        QCOMPARE(ReadingTime::withThousands(999), QStringLiteral("999"));
        QCOMPARE(ReadingTime::withThousands(1000), QStringLiteral("1,000"));
    }

    void whatCountsAsWords_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<int>("words");
        QTest::newRow("link text counts, address not") << QStringLiteral("see [the plan](https://x.y/z) now") << 4;
        QTest::newRow("image alt and bare urls do not") << QStringLiteral("a ![alt text](p.png) https://x.y <https://q.r> b") << 2;
        QTest::newRow("fenced code does not") << QStringLiteral("before\n```\ncode words here\n```\nafter") << 2;
        QTest::newRow("tilde fence does not") << QStringLiteral("x\n~~~\none two\n~~~") << 1;
        QTest::newRow("inline code does") << QStringLiteral("run `make all` now") << 4;
        QTest::newRow("marks") << QStringLiteral("# Title\n> quoted **bold** _it_\n- item\n1. first\n---\n| a | b |\n|---|:-:|") << 8;
        QTest::newRow("tags") << QStringLiteral("<b>hi</b> there") << 2;
        QTest::newRow("blank") << QStringLiteral("  \n\t ") << 0;
    }
    void whatCountsAsWords()
    {
        QFETCH(QString, markdown);
        QFETCH(int, words);
        QCOMPARE(ReadingTime::estimate(markdown).words, words);
    }
};

QUENBY_TEST(ReadingTimeTest)
#include "reading_time_test.moc"
