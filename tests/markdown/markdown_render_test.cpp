#include "test_registry.h"

#include "widgets/markdown/markdown_render.h"
#include "widgets/markdown/markdown_style.h"

#include <QTest>
#include <QTextDocument>
#include <QTextList>
#include <QWidget>

namespace {

using PieceKind = MarkdownPiece::Kind;

MarkdownStyle renderStyle(bool paper = false, MarkdownWidgetVariant variant = MarkdownWidgetVariant::conversation)
{
    return MarkdownStyle::build(nullptr, variant, paper, std::nullopt);
}

} // namespace

class MarkdownRenderTest : public QObject {
    Q_OBJECT
private slots:
    void onePiecePerTopLevelBlock()
    {
        const QList<MarkdownPiece> pieces = renderMarkdownPieces(
            QStringLiteral("# Title\n\nBody *text*\n\n- a\n- b\n\n```json\n{\"a\": 1}\n\n\n```\n\n---\n\n> quoted"), renderStyle());
        QList<PieceKind> kinds;
        for (const MarkdownPiece& p : pieces)
            kinds << p.kind;
        QCOMPARE(kinds, (QList<PieceKind>{PieceKind::text, PieceKind::text, PieceKind::text, PieceKind::code, PieceKind::rule,
                                          PieceKind::quote}));
        QCOMPARE(pieces[0].plain, QStringLiteral("Title"));
        QCOMPARE(pieces[1].plain, QStringLiteral("Body text"));
        QCOMPARE(pieces[3].language, QStringLiteral("json"));
        QCOMPARE(pieces[3].code, QStringLiteral("{\"a\": 1}\n\n\n"));
    }

    void orderedListKeepsItsStart()
    {
        const QList<MarkdownPiece> pieces = renderMarkdownPieces(QStringLiteral("5. five\n6. six\n7. seven"), renderStyle());
        QCOMPARE(pieces.size(), 1);
        QCOMPARE(pieces[0].plain, QStringLiteral("5. five\n6. six\n7. seven"));
        QTextDocument doc;
        doc.setHtml(pieces[0].html);
        QVERIFY(doc.toPlainText().contains(QStringLiteral("7.")));
        // A nested list counts on its own.
        QCOMPARE(renderMarkdownPieces(QStringLiteral("3. a\n   1. x\n   2. y\n4. b"), renderStyle())[0].plain,
                 QStringLiteral("3. a\n1. x\n2. y\n4. b"));
    }

    // Raw HTML is never interpreted: it shows as text. Only an image tag is read.
    void rawHtmlShowsAsText_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("plain");
        QTest::newRow("script block") << "<script>alert(1)</script>" << "<script>alert(1)</script>";
        QTest::newRow("inline tag") << "a <b onclick=x>b</b>" << "a <b onclick=x>b</b>";
        QTest::newRow("link tag") << "<a href=\"file:///etc/passwd\">x</a>" << "<a href=\"file:///etc/passwd\">x</a>";
    }
    void rawHtmlShowsAsText()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, plain);
        const QList<MarkdownPiece> pieces = renderMarkdownPieces(markdown, renderStyle());
        QCOMPARE(pieces.size(), 1);
        QTextDocument doc;
        doc.setHtml(pieces[0].html);
        QCOMPARE(doc.toPlainText().trimmed(), plain);
        QVERIFY(!pieces[0].html.contains(QLatin1String("<script")));
        QVERIFY(!pieces[0].html.contains(QLatin1String("file:///")) || pieces[0].html.contains(QLatin1String("&lt;a href")));
    }

    void imageTags_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("src");
        QTest::addColumn<QString>("alt");
        QTest::addColumn<qreal>("width"); // 0: none
        QTest::newRow("tag with width") << "<img src=\"https://a.io/p.png\" alt=\"Shop\" width=\"300\">" << "https://a.io/p.png" << "Shop" << 300.0;
        QTest::newRow("width auto") << "<img src='https://a.io/p.png' width=auto />" << "https://a.io/p.png" << "" << 0.0;
        QTest::newRow("markdown image") << "![Front](https://a.io/f.jpg)" << "https://a.io/f.jpg" << "Front" << 0.0;
    }
    void imageTags()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, src);
        QFETCH(QString, alt);
        QFETCH(qreal, width);
        const QList<MarkdownPiece> pieces = renderMarkdownPieces(markdown, renderStyle());
        QCOMPARE(pieces.size(), 1);
        QCOMPARE(pieces[0].kind, PieceKind::image);
        QCOMPARE(pieces[0].image.src, src);
        QCOMPARE(pieces[0].image.alt, alt);
        QCOMPARE(pieces[0].image.width.value_or(0), width);
    }

    void imageInsideTextKeepsItsAltText()
    {
        const QList<MarkdownPiece> pieces = renderMarkdownPieces(QStringLiteral("See ![chart](https://a.io/c.png) here"), renderStyle());
        QCOMPARE(pieces.size(), 1);
        QCOMPARE(pieces[0].kind, PieceKind::text);
        QCOMPARE(pieces[0].plain, QStringLiteral("See chart here"));
    }

    void paperQuotes_data()
    {
        QTest::addColumn<bool>("paper");
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("emoji");
        QTest::addColumn<QString>("plain");
        QTest::newRow("warning") << true << "> [!WARNING]\n> Back up first" << "WARNING" << false << "Back up first";
        QTest::newRow("lower case is plain") << true << "> [!warning] x" << "" << false << "[!warning] x";
        QTest::newRow("tag not at start") << true << "> Note: [!NOTE] x" << "" << false << "Note: [!NOTE] x";
        QTest::newRow("emoji lead") << true << QString::fromUtf8("> \xF0\x9F\x92\xA1 Idea") << "" << true << QString::fromUtf8("\xF0\x9F\x92\xA1 Idea");
        QTest::newRow("outside paper no admonition") << false << "> [!TIP] x" << "" << false << "[!TIP] x";
    }
    void paperQuotes()
    {
        QFETCH(bool, paper);
        QFETCH(QString, markdown);
        QFETCH(QString, tag);
        QFETCH(bool, emoji);
        QFETCH(QString, plain);
        const QList<MarkdownPiece> pieces = renderMarkdownPieces(markdown, renderStyle(paper));
        QCOMPARE(pieces.size(), 1);
        QCOMPARE(pieces[0].kind, PieceKind::quote);
        QCOMPARE(pieces[0].admonition, tag);
        QCOMPARE(pieces[0].emojiLead, emoji);
        QCOMPARE(pieces[0].plain, plain);
        if (!tag.isEmpty())
            QVERIFY(!pieces[0].html.contains(QStringLiteral("[!")));
    }

    void paperUpperCasesSectionLabels()
    {
        const QString markdown = QStringLiteral("# Plan\n\n## Next steps\n\n### Owner notes\n\n#### Small print");
        const QList<MarkdownPiece> paper = renderMarkdownPieces(markdown, renderStyle(true));
        QCOMPARE(paper[0].plain, QStringLiteral("Plan"));
        QCOMPARE(paper[1].plain, QStringLiteral("NEXT STEPS"));
        QCOMPARE(paper[2].plain, QStringLiteral("OWNER NOTES"));
        QCOMPARE(paper[3].plain, QStringLiteral("Small print"));
        QCOMPARE(renderMarkdownPieces(markdown, renderStyle(false))[1].plain, QStringLiteral("Next steps"));
    }

    void taskListAndTable()
    {
        const QList<MarkdownPiece> tasks = renderMarkdownPieces(QStringLiteral("- [x] done\n- [ ] open"), renderStyle());
        QCOMPARE(tasks[0].plain, QStringLiteral("[x] done\n[ ] open"));
        const QList<MarkdownPiece> table = renderMarkdownPieces(QStringLiteral("| A | B |\n|---|--:|\n| 1 | 2 |"), renderStyle());
        QCOMPARE(table.size(), 1);
        QVERIFY(table[0].html.contains(QLatin1String("<th")));
        QVERIFY(table[0].html.contains(QLatin1String("align=\"right\"")));
    }

    void outlineHeadingsInOrder()
    {
        QList<MarkdownHeadingEntry> headings;
        const QString html = renderMarkdownHtml(QStringLiteral("# One\n\ntext\n\n## Two\n\n```viz:stats\n[]\n```\n\n#### Four"), renderStyle(), &headings);
        QCOMPARE(headings.size(), 3);
        QCOMPARE(headings[1].text, QStringLiteral("Two"));
        QCOMPARE(headings[2].level, 4);
        QVERIFY(html.contains(QLatin1String("name=\"h-2\"")));
        QVERIFY(html.contains(QLatin1String("viz:stats")) || html.contains(QLatin1String("<pre")));
    }

    void styleTables()
    {
        using V = MarkdownWidgetVariant;
        QCOMPARE(renderStyle(false, V::conversation).paragraph.size, 15.0);
        QCOMPARE(renderStyle(false, V::compact).headings[1].size, 18.0);
        QCOMPARE(renderStyle(false, V::reasoning).listMarkerWidth, 26);
        QCOMPARE(renderStyle(false, V::digest).cellPaddingH, 16);
        QCOMPARE(renderStyle(true, V::digest).paragraph.size, 15.5);
        QVERIFY(!renderStyle(true).imageMaxHeight);
        QCOMPARE(renderStyle(false).imageMaxHeight.value_or(0), 360.0);
        const MarkdownStyle tinted = MarkdownStyle::build(nullptr, V::reasoning, false, QColor(Qt::white));
        QCOMPARE(tinted.inlineCodeBackground, QColor(255, 255, 255, 51));
        QCOMPARE(tinted.link.color, QColor::fromRgba(MarkdownColors::kLink));
        QCOMPARE(tinted.headings[0].color, QColor(Qt::white));
    }
};

QUENBY_TEST(MarkdownRenderTest)
#include "markdown_render_test.moc"
