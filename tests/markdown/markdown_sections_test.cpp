#include "test_registry.h"

#include "widgets/markdown/markdown_sections.h"

#include <QTest>

namespace {

using Kind = MarkdownSection::Kind;

const QString kStats = QStringLiteral(R"([{"label":"Revenue","value":"$12k"},{"label":"Orders","value":"48"}])");

QString kindsOf(const ProcessedMarkdown& processed)
{
    QStringList out;
    for (const MarkdownSection& s : processed.sections) {
        switch (s.kind) {
        case Kind::markdown: out << QStringLiteral("md"); break;
        case Kind::viz: out << QStringLiteral("viz"); break;
        case Kind::relevance: out << QStringLiteral("relevance"); break;
        case Kind::whyThisMatters: out << QStringLiteral("why"); break;
        case Kind::linkCard: out << QStringLiteral("card"); break;
        case Kind::urlBox: out << QStringLiteral("url"); break;
        }
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

class MarkdownSectionsTest : public QObject {
    Q_OBJECT
private slots:
    void sectionPass_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("kinds");
        QTest::addColumn<bool>("special");
        const QString zw = QString(QChar(0x200B));
        QTest::newRow("plain text") << "Hello **there**\n\nSecond paragraph" << "md" << false;
        QTest::newRow("blank") << " \n\t\n" << "" << false;
        QTest::newRow("viz fence") << "Intro\n```viz:stats\n" + kStats + "\n```\nAfter" << "md viz md" << true;
        QTest::newRow("unknown viz kind is code") << "```viz:nope\n" + kStats + "\n```" << "md" << false;
        QTest::newRow("invalid viz json is code") << "```viz:stats\n{not json\n```" << "md" << false;
        QTest::newRow("unclosed viz fence") << "```viz:stats\n" + kStats << "md" << false;
        QTest::newRow("four backticks not closed by three") << "````viz:stats\n" + kStats + "\n```\n````" << "md" << false;
        QTest::newRow("four backticks closed by five") << "````viz:stats\n" + kStats + "\n`````" << "viz" << true;
        QTest::newRow("zero-width space before fence") << zw + "```viz:stats\n" + kStats + "\n```" << "viz" << true;
        QTest::newRow("relevance inside code stays code") << "```\n**Relevance to goals**: 7/10\n```" << "md" << false;
        QTest::newRow("relevance inside tilde fence") << "~~~\n**Source**: x\n~~~\nText" << "md" << false;
        QTest::newRow("relevance line") << "Intro\n**Relevance to goals**: 7/10\nMore" << "md relevance md" << true;
        QTest::newRow("source line") << "**Source**: Weekly report" << "relevance" << true;
        QTest::newRow("relevance any case") << "**relevance**: 9" << "relevance" << true;
        QTest::newRow("why passage ends at blank") << "**Why This Matters**: a\nb\nc\n\nAfter" << "why md" << true;
        QTest::newRow("why passage ends at relevance") << "**Why This Matters**\nb\n**Source**: s" << "why relevance" << true;
        QTest::newRow("entity link card between blanks") << "Text\n\n[Task](/tasks/42)\n\nMore" << "md card md" << true;
        QTest::newRow("link in paragraph stays inline") << "See [Task](/tasks/42) now" << "md" << false;
        QTest::newRow("link right under text stays inline") << "Text\n[Task](/tasks/42)\n\nMore" << "md" << false;
        QTest::newRow("link with text right after stays inline") << "[Task](/tasks/42)\nMore" << "md" << false;
        QTest::newRow("external link alone becomes url box") << "Text\n\n[Site](https://example.com/page)\n" << "md url" << true;
        QTest::newRow("bare address") << "Read this:\nhttps://example.com/a." << "md url" << true;
        QTest::newRow("bold url label") << "**URL**: https://example.com/a" << "url" << true;
        QTest::newRow("address inside text is markdown") << "Go to https://example.com now" << "md" << false;
        QTest::newRow("javascript is no url box") << "javascript:alert(1)" << "md" << false;
    }
    void sectionPass()
    {
        QFETCH(QString, content);
        QFETCH(QString, kinds);
        QFETCH(bool, special);
        const ProcessedMarkdown processed = processSpecialSections(content);
        QCOMPARE(kindsOf(processed), kinds);
        QCOMPARE(processed.special, special);
    }

    void sectionTexts()
    {
        const ProcessedMarkdown why = processSpecialSections(QStringLiteral("**Why This Matters**: a\nb\nc\n\nAfter"));
        QCOMPARE(why.sections[0].text, QStringLiteral("**Why This Matters**: a\nb\nc\n"));
        QCOMPARE(why.sections[1].text, QStringLiteral("\nAfter\n"));

        const ProcessedMarkdown card = processSpecialSections(QStringLiteral("[ Open task ]( /tasks/42 )"));
        QCOMPARE(card.sections[0].text, QStringLiteral("Open task"));
        QCOMPARE(card.sections[0].url, QStringLiteral("/tasks/42"));

        // The box shows the address, not the label.
        const ProcessedMarkdown url = processSpecialSections(QStringLiteral("  [Site](https://example.com/page)  "));
        QCOMPARE(url.sections[0].url, QStringLiteral("https://example.com/page"));

        // Fenced lines go to the markdown section unchanged, fences included.
        const ProcessedMarkdown code = processSpecialSections(QStringLiteral("```\n**Source**: x\n```\n**Source**: y"));
        QCOMPARE(code.sections[0].text, QStringLiteral("```\n**Source**: x\n```\n"));
        QCOMPARE(code.sections[1].kind, Kind::relevance);
    }

    void suppressedCardUrlStaysInline()
    {
        const QString content = QStringLiteral("Text\n\n[Report](/files/report.pdf)\n\nMore");
        QCOMPARE(kindsOf(processSpecialSections(content)), QStringLiteral("md card md"));
        const ProcessedMarkdown kept = processSpecialSections(content, {QStringLiteral("/files/report.pdf")});
        QCOMPARE(kindsOf(kept), QStringLiteral("md"));
        QVERIFY(kept.sections[0].text.contains(QStringLiteral("[Report](/files/report.pdf)")));
    }

    void displayUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("shown");
        const QString fifty = QStringLiteral("https://example.com/") + QString(30, QLatin1Char('a'));
        QTest::newRow("50 whole") << fifty << fifty;
        const QString fiftyOne = QStringLiteral("https://example.com/abcdefghijklmnopqrstuvwxyz0123");
        QCOMPARE(fiftyOne.size(), 50);
        const QString long51 = fiftyOne + QLatin1Char('4');
        QTest::newRow("51 cut") << long51 << long51.left(27) + QStringLiteral("...") + long51.right(20);
        QTest::newRow("short") << "https://a.io" << "https://a.io";
    }
    void displayUrl()
    {
        QFETCH(QString, url);
        QFETCH(QString, shown);
        QCOMPARE(MarkdownLines::formatDisplayUrl(url), shown);
        if (url.size() > 50)
            QCOMPARE(MarkdownLines::formatDisplayUrl(url).size(), 50);
    }

    void extractUrl()
    {
        QCOMPARE(MarkdownLines::extractUrl(QStringLiteral("**URL**: [x](https://a.io/p)")), QStringLiteral("https://a.io/p"));
        QCOMPARE(MarkdownLines::extractUrl(QStringLiteral("no address")), QStringLiteral("no address"));
    }
};

QUENBY_TEST(MarkdownSectionsTest)
#include "markdown_sections_test.moc"
