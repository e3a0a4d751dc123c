#include "test_registry.h"

#include "utils/manuscript_toc.h"

#include <QTest>

namespace {

QStringList tocTitles(const QList<ManuscriptChapterHeading>& entries)
{
    QStringList titles;
    for (const ManuscriptChapterHeading& entry : entries)
        titles.append(QString::number(entry.level) + QLatin1Char(':') + entry.title);
    return titles;
}

} // namespace

class ManuscriptTocTest : public QObject {
    Q_OBJECT
private slots:
    void theOutlineListsLevelsOneToThreeOutsideFences_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("levels") << QStringLiteral("# A\n## B\n### C\n#### D") << QStringList{"1:A", "2:B", "3:C"};
        QTest::newRow("no space, indented, blank title")
            << QStringLiteral("#A\n  # B\n #  C\n##   \n## Real") << QStringList{"2:Real"};
        QTest::newRow("backtick fence with info string")
            << QStringLiteral("## One\n```js\n## Hidden\n```\n## Two") << QStringList{"2:One", "2:Two"};
        QTest::newRow("tilde closes a backtick fence")
            << QStringLiteral("```\n## Hidden\n~~~\n## Shown") << QStringList{"2:Shown"};
        QTest::newRow("backticks after the fence do not fence")
            << QStringLiteral("``` a`b\n## Shown") << QStringList{"2:Shown"};
        QTest::newRow("tab after the marks") << QStringLiteral("##\tTabbed  ") << QStringList{"2:Tabbed"};
        // Line ends with CR LF read like LF ones, offsets counting the CR.
        QTest::newRow("crlf") << QStringLiteral("# A\r\n```\r\n# no\r\n~~~\r\n## B\r\n") << QStringList{"1:A", "2:B"};
    }
    void theOutlineListsLevelsOneToThreeOutsideFences()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(tocTitles(ManuscriptToc::parseOutline(text)), expected);
    }

    void offsetsCountLineEnds()
    {
        const auto entries = ManuscriptToc::parseOutline(QStringLiteral("intro\r\n## B\r\nx\n### C"));
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].offset, 7);
        QCOMPARE(entries[1].offset, 15);
        QCOMPARE(QStringLiteral("intro\r\n## B\r\nx\n### C").mid(entries[1].offset, 3), QStringLiteral("###"));
    }

    void chaptersAreExactlyLevelTwoWithOneSpace()
    {
        QCOMPARE(tocTitles(ManuscriptToc::parse(QStringLiteral("##Title\n### Title\n# T\n## Title "))), QStringList{"2:Title"});
        const auto chapters = ManuscriptToc::parse(QStringLiteral("intro\n## One\nbody\n## Two"));
        QCOMPARE(chapters.size(), 2);
        QCOMPARE(chapters[1].offset, 18);
    }

    void displayLabels_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("label");
        QTest::newRow("chapter and time code") << QStringLiteral("Chapter 3: The Storm (12:30)") << QStringLiteral("The Storm");
        QTest::newRow("bare enumeration stays") << QStringLiteral("Chapter 3") << QStringLiteral("Chapter 3");
        QTest::newRow("symbol prefix kept") << QStringLiteral("★ Part 1 — Beginnings") << QStringLiteral("★ Beginnings");
        QTest::newRow("only a time code") << QStringLiteral("(0:45)") << QStringLiteral("(0:45)");
        QTest::newRow("case-insensitive") << QStringLiteral("SCENE 12 - Night") << QStringLiteral("Night");
        QTest::newRow("emoji prefix") << QStringLiteral("🎬 Act 2: Rise (1:02:03 – 1:05)") << QStringLiteral("🎬 Rise");
        QTest::newRow("plain") << QStringLiteral("Budget") << QStringLiteral("Budget");
    }
    void displayLabels()
    {
        QFETCH(QString, title);
        QFETCH(QString, label);
        QCOMPARE(tocDisplayLabel(title), label);
    }
};

QUENBY_TEST(ManuscriptTocTest)
#include "manuscript_toc_test.moc"
