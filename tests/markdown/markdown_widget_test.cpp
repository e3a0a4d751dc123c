#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "platform/url_launcher.h"
#include "toolkit/fake_clock.h"
#include "widgets/chat/viz_block_view.h"
#include "widgets/markdown/markdown_links.h"
#include "widgets/markdown/markdown_views.h"
#include "widgets/markdown/unified_markdown_widget.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLayout>
#include <QTest>
#include <QTextBrowser>

namespace {

const QString kWidgetStats = QStringLiteral(R"([{"label":"Revenue","value":"$12k"}])");

template <typename T>
int countOf(const QList<QWidget*>& views)
{
    int n = 0;
    for (QWidget* v : views)
        n += qobject_cast<T*>(v) ? 1 : 0;
    return n;
}

} // namespace

class MarkdownWidgetTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        UrlLauncher::setHandler({});
        MarkdownLinkHooks::reset();
        MarkdownCodeBlock::setClock(nullptr);
    }

    void blankDrawsNothing()
    {
        UnifiedMarkdownWidget view(QStringLiteral(" \n\t "));
        QCOMPARE(view.sizeHint(), QSize(0, 0));
        QCOMPARE(view.heightForWidth(400), 0);
        QVERIFY(view.sectionViews().isEmpty());
    }

    // Without a special block the content is one view with the caller's padding; with one, a column
    // of sections without it.
    void singleViewOrColumn()
    {
        UnifiedMarkdownOptions options;
        options.padding = QMargins(10, 20, 10, 20);
        UnifiedMarkdownWidget plain(QStringLiteral("# Title\n\nBody with a [link](https://a.io)."), options);
        QCOMPARE(plain.sectionViews().size(), 1);
        QVERIFY(!plain.hasSpecialSections());
        QCOMPARE(plain.layout()->contentsMargins(), options.padding);
        QCOMPARE(plain.plainText(), QStringLiteral("Title\n\nBody with a link."));

        const QString content = QStringLiteral("Intro\n\n```viz:stats\n") + kWidgetStats + QStringLiteral("\n```\n"
            "**Relevance to goals**: 7/10\n**Why This Matters**: growth\nkeeps up\n\nhttps://example.com/a\n\n[Task](/tasks/42)\n\nEnd");
        UnifiedMarkdownWidget column(content, options);
        QVERIFY(column.hasSpecialSections());
        QCOMPARE(column.layout()->contentsMargins(), QMargins());
        const QList<QWidget*> views = column.sectionViews();
        QCOMPARE(views.size(), 7);
        QCOMPARE(countOf<VizBlockView>(views), 1);
        QCOMPARE(countOf<MarkdownTintBox>(views), 2);
        QCOMPARE(countOf<MarkdownUrlBox>(views), 1);
        QCOMPARE(countOf<MarkdownSectionView>(views), 2);
        QCOMPARE(qobject_cast<MarkdownTintBox*>(views[3])->kind(), MarkdownTintBox::Kind::whyThisMatters);
        QCOMPARE(qobject_cast<MarkdownTintBox*>(views[3])->content()->plainText(), QStringLiteral("Why This Matters: growth keeps up"));
    }

    void outlineLiftsNothing()
    {
        UnifiedMarkdownOptions options;
        options.outline = true;
        options.variant = MarkdownWidgetVariant::digest;
        options.paper = true;
        const QString content = QStringLiteral("# One\n\n**Source**: x\n\n## Two\n\n```viz:stats\n") + kWidgetStats
            + QStringLiteral("\n```\n\n#### Four\n\n### Three");
        UnifiedMarkdownWidget view(content, options);
        QVERIFY(view.outlineView());
        QVERIFY(!view.hasSpecialSections());
        QVERIFY(view.findChildren<VizBlockView*>().isEmpty());
        QVERIFY(view.plainText().contains(QStringLiteral("viz:stats")) || view.plainText().contains(QStringLiteral("Revenue")));
        QCOMPARE(view.headings(), (QList<MarkdownHeading>{{1, QStringLiteral("One")}, {2, QStringLiteral("Two")}, {3, QStringLiteral("Three")}}));
    }

    // Streaming: a growing answer keeps the views of its finished blocks and ends as a fresh render would.
    void streamingKeepsFinishedBlocks()
    {
        const QString answer = QStringLiteral("# Plan\n\nFirst paragraph with **bold** text.\n\n- one\n- two\n\n```python\nprint(1)\n```\n\nLast words here.");
        UnifiedMarkdownWidget view(QString(), {});
        QWidget* firstBlock = nullptr;
        for (qsizetype at = 4; at < answer.size() + 4; at += 4) {
            view.setContent(answer.left(at));
            auto* section = qobject_cast<MarkdownSectionView*>(view.sectionViews().value(0));
            QVERIFY(section);
            if (!firstBlock && section->blockViews().size() > 1)
                firstBlock = section->blockViews().first();
            if (firstBlock)
                QCOMPARE(section->blockViews().first(), firstBlock);
        }
        UnifiedMarkdownWidget fresh(answer, {});
        QCOMPARE(view.plainText(), fresh.plainText());
        QVERIFY(view.plainText().endsWith(QStringLiteral("Last words here.")));
    }

    void copyButtonKeepsItsCheckUntilAfterTheLastCopy()
    {
        FakeClock clock;
        MarkdownCodeBlock::setClock(&clock);
        UnifiedMarkdownWidget view(QStringLiteral("```\n  indented()\nnext()\n\n\n```"), {});
        auto* block = view.findChild<MarkdownCodeBlock*>();
        QVERIFY(block);
        QVERIFY(!block->languageLabel());
        MarkdownCopyButton* copy = block->copyButton();
        QCOMPARE(copy->toolTip(), QStringLiteral("Copy"));
        copy->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("  indented()\nnext()"));
        QVERIFY(copy->isCopied());
        QCOMPARE(copy->toolTip(), QStringLiteral("Copied"));
        clock.advance(1000);
        copy->click();
        clock.advance(1000);
        QVERIFY(copy->isCopied());
        clock.advance(500);
        QVERIFY(!copy->isCopied());
        QCOMPARE(copy->accessibleName(), QStringLiteral("Copy"));
    }

    void paperCodeShowsItsLanguage()
    {
        UnifiedMarkdownOptions paper;
        paper.paper = true;
        UnifiedMarkdownWidget labelled(QStringLiteral("```json\n{}\n```\n\n```\nplain\n```"), paper);
        const QList<MarkdownCodeBlock*> blocks = labelled.findChildren<MarkdownCodeBlock*>();
        QCOMPARE(blocks.size(), 2);
        QCOMPARE(blocks[0]->languageLabel()->text(), QStringLiteral("JSON"));
        QVERIFY(!blocks[1]->languageLabel());
    }

    void tapsReachTheDispatch()
    {
        QList<QUrl> launched;
        UrlLauncher::setHandler([&](const QUrl& url) { launched << url; return true; });
        MarkdownLinkHooks::instance().isExpanded = [](const QWidget*) { return false; };
        QStringList intercepted;
        UnifiedMarkdownOptions options;
        options.onLinkTap = [&](const QString& url) {
            intercepted << url;
            return url.contains(QLatin1String("internal"));
        };
        UnifiedMarkdownWidget view(QStringLiteral("See [doc](https://a.io/internal) and [site](file:///etc/hosts).\n\nhttps://example.com/long"), options);
        QVERIFY(testing_kit::showAt(&view, QSize(500, 300)));
        auto* box = view.findChild<MarkdownUrlBox*>();
        QVERIFY(box);
        box->click();
        auto* text = view.findChild<MarkdownTextBlock*>();
        emit text->linkActivated(QStringLiteral("https://a.io/internal"));
        emit text->linkActivated(QStringLiteral("file:///etc/hosts"));
        QCOMPARE(intercepted.size(), 3);
        QCOMPARE(launched.size(), 1);
        QVERIFY(launched[0].toString().startsWith(QStringLiteral("https://example.com/long")));
    }
};

QUENBY_TEST(MarkdownWidgetTest)
#include "markdown_widget_test.moc"
