#include "test_registry.h"

#include "widgets/artifact_panel/convert_targets.h"

#include <QTest>

Q_DECLARE_METATYPE(std::optional<QString>)

class ConvertActionTest : public QObject {
    Q_OBJECT

private slots:
    void instructions_data()
    {
        QTest::addColumn<ConvertTarget>("target");
        QTest::addColumn<std::optional<QString>>("chapter");
        QTest::addColumn<QString>("instruction");
        const std::optional<QString> whole;
        const std::optional<QString> plan = QStringLiteral("Launch plan");
        QTest::newRow("illustration whole") << ConvertTarget::illustration << whole << "Create an illustration for this document.";
        QTest::newRow("narration whole") << ConvertTarget::narration << whole << "Narrate this document as audio.";
        QTest::newRow("slides whole") << ConvertTarget::slides << whole << "Turn this document into a slide deck.";
        QTest::newRow("illustration chapter")
                << ConvertTarget::illustration << plan << "Create an illustration for the chapter \"Launch plan\" of this document.";
        QTest::newRow("narration chapter")
                << ConvertTarget::narration << plan << "Narrate the chapter \"Launch plan\" of this document as audio.";
        QTest::newRow("slides chapter")
                << ConvertTarget::slides << plan << "Turn the chapter \"Launch plan\" of this document into a slide deck.";
        QTest::newRow("title unchanged") << ConvertTarget::slides << std::optional<QString>(QStringLiteral("  \"Q3\" · plan "))
                                         << "Turn the chapter \"  \"Q3\" · plan \" of this document into a slide deck.";
    }
    void instructions()
    {
        QFETCH(ConvertTarget, target);
        QFETCH(std::optional<QString>, chapter);
        QFETCH(QString, instruction);
        QCOMPARE(composeConvertInstruction(target, chapter), instruction);
    }

    void rowsInOrder()
    {
        QStringList labels;
        for (const ConvertTargetText& row : convertTargetRows())
            labels << row.label;
        QCOMPARE(labels, (QStringList {"Illustration", "Narration", "Slides"}));
    }

    void chapters_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("none") << "# Title\n### Deep\ntext" << QStringList {};
        QTest::newRow("two, trimmed, empty skipped") << "## One  \ntext\n##  \n## Two\n#### Not" << QStringList {"One", "Two"};
        QTest::newRow("backtick fence") << "## In\n```md\n## Code\n```\n## Out" << QStringList {"In", "Out"};
        QTest::newRow("tilde fence") << "~~~\n## Code\n~~~~\n## After" << QStringList {"After"};
        QTest::newRow("indented four is no fence") << "    ```\n## Seen" << QStringList {"Seen"};
        QTest::newRow("inline backticks do not fence") << "```code``` here\n## Seen" << QStringList {"Seen"};
        QTest::newRow("crlf lines") << "## A\r\n## B\r\n" << QStringList {"A", "B"};
        QTest::newRow("heading needs a space") << "##Tight\n## Loose" << QStringList {"Loose"};
    }
    void chapters()
    {
        QFETCH(QString, markdown);
        QFETCH(QStringList, titles);
        QStringList seen;
        for (const ManuscriptChapterHeading& heading : ManuscriptToc::parse(markdown))
            seen << heading.title;
        QCOMPARE(seen, titles);
    }

    void chapterOffsets()
    {
        const QList<ManuscriptChapterHeading> chapters = ManuscriptToc::parse(QStringLiteral("intro\n## One\nbody\n## Two"));
        QCOMPARE(chapters.size(), 2);
        QCOMPARE(chapters.at(0).offset, 6);
        QCOMPARE(chapters.at(1).offset, 18);
    }
};

QUENBY_TEST(ConvertActionTest)
#include "convert_action_test.moc"
