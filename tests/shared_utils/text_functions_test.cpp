#include "test_registry.h"

#include "utils/item_words.h"
#include "utils/outbound_link.h"
#include "utils/playbook_chapters.h"
#include "utils/step_summary.h"

#include <QJsonArray>
#include <QTest>

namespace {

SummaryStep textFunctionsTool(const char* tool, const char* status = "ok")
{
    return SummaryStep { QStringLiteral("tool_execution"), tool ? std::optional<QString>(QLatin1String(tool)) : std::nullopt,
        status ? std::optional<QString>(QLatin1String(status)) : std::nullopt };
}

} // namespace

class TextFunctionsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { OutboundLinkSettings::setCurrent(OutboundLinkSettings()); }

    void stepSummary()
    {
        using R = SummaryReceiptStatus;
        const QList<SummaryStep> steps = { textFunctionsTool("google_search"), textFunctionsTool("news_search", "error"),
            textFunctionsTool("extract_url"), textFunctionsTool("google_search"), textFunctionsTool("quenby_search"),
            textFunctionsTool("google_search", "running"), SummaryStep { QStringLiteral("thinking"), std::nullopt, QStringLiteral("ok") } };
        QCOMPARE(composeStepCategorySummary(steps), std::optional<QString>(QStringLiteral("Searched 4 places, read 1 item")));
        QCOMPARE(composeStepSummaryLine(QList<R> { R::executed, R::failed, R::executed, R::unknown }, steps, QStringLiteral("took 4 s")),
            std::optional<QString>(QStringLiteral("Searched 4 places, read 1 item · 2 done, 2 failed · took 4 s")));
        QCOMPARE(composeStepSummaryLine(std::nullopt, { textFunctionsTool("mystery_tool"), textFunctionsTool(nullptr),
                                                         textFunctionsTool("delegate"), textFunctionsTool("execute_python") }),
            std::optional<QString>(QStringLiteral("Handled 2 other steps, delegated 1 task, ran 1 calculation")));
        QCOMPARE(composeStepSummaryLine(QList<R> { R::declined }, { textFunctionsTool("send_gmail") }),
            std::optional<QString>(QStringLiteral("Sent 1 message · 1 declined")));
        // Receipts alone give no line.
        QCOMPARE(composeStepSummaryLine(QList<R> { R::executed }, { textFunctionsTool("google_search", "running") }), std::nullopt);
        QCOMPARE(composeReceiptSummary(QList<R>()), std::nullopt);
        QCOMPARE(stepCategoryOf(QStringLiteral("manage_zoho_books_invoice")).key, QStringLiteral("handled"));
        QCOMPARE(stepCategoryOf(QStringLiteral("manage_invoicing")).noun, QStringLiteral("record"));
    }

    void playbookChapters()
    {
        const ParsedPlaybookContent parsed = parsePlaybookChapters(QStringLiteral(
            "\r\n# Launch playbook\r\nWhy we launch.\r\n### Not a chapter\r\n ## indented\r\n## First \r\nStep one.\r\n\r\n## \rOnly body\n##Tight\n## Last"));
        QCOMPARE(parsed.intro, QStringLiteral("Why we launch.\n### Not a chapter\n ## indented"));
        QCOMPARE(parsed.chapters,
            QList<PlaybookChapterContent>({ { QStringLiteral("First"), QStringLiteral("Step one.") },
                { QString(), QStringLiteral("Only body\n##Tight") }, { QStringLiteral("Last"), QString() } }));

        const ParsedPlaybookContent noChapters = parsePlaybookChapters(QStringLiteral("\n  \n# Title\n\nBody text\n  # not a title"));
        QCOMPARE(noChapters.intro, QStringLiteral("Body text\n  # not a title"));
        QVERIFY(noChapters.chapters.isEmpty());
        QCOMPARE(parsePlaybookChapters(QStringLiteral("Intro\n# Later title")).intro, QStringLiteral("Intro\n# Later title"));
    }

    void utmSource_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("tagged");
        const QString same;
        QTest::newRow("plain link") << QStringLiteral("https://example.org/a") << QStringLiteral("https://example.org/a?utm_source=quenby.app");
        QTest::newRow("existing query") << QStringLiteral("http://example.org/a?b=1") << QStringLiteral("http://example.org/a?b=1&utm_source=quenby.app");
        QTest::newRow("ends with ?") << QStringLiteral("https://example.org/a?") << QStringLiteral("https://example.org/a?utm_source=quenby.app");
        QTest::newRow("ends with &") << QStringLiteral("https://example.org/a?b=1&") << QStringLiteral("https://example.org/a?b=1&utm_source=quenby.app");
        QTest::newRow("fragment stays last") << QStringLiteral("https://example.org/a?b=1#part")
                                             << QStringLiteral("https://example.org/a?b=1&utm_source=quenby.app#part");
        QTest::newRow("scheme in capitals") << QStringLiteral("HTTPS://Example.org") << QStringLiteral("HTTPS://Example.org?utm_source=quenby.app");
        QTest::newRow("look-alike host is tagged") << QStringLiteral("https://myquenby.app/x") << QStringLiteral("https://myquenby.app/x?utm_source=quenby.app");
        QTest::newRow("not a web link") << QStringLiteral("mailto:ada@example.org") << same;
        QTest::newRow("no host") << QStringLiteral("https:///path") << same;
        QTest::newRow("own host") << QStringLiteral("https://quenby.app/pricing") << same;
        QTest::newRow("own subdomain") << QStringLiteral("https://help.orlo.app/a") << same;
        QTest::newRow("local machine") << QStringLiteral("http://127.0.0.1:9999/x") << same;
        QTest::newRow("download in capitals") << QStringLiteral("https://example.org/report.PDF") << same;
        QTest::newRow("image") << QStringLiteral("https://cdn.example.org/a/b.jpeg?w=3") << same;
        QTest::newRow("already tagged") << QStringLiteral("https://example.org/?x=1&UTM_SOURCE=news") << same;
        QTest::newRow("tag without value") << QStringLiteral("https://example.org/?utm_source") << same;
        QTest::newRow("signed link key in any case") << QStringLiteral("https://bucket.example.org/o?X-Amz-Signature=abc") << same;
        QTest::newRow("short signed key") << QStringLiteral("https://cdn.example.org/v?oh=1&oe=2") << same;
        QTest::newRow("key ending in sig is not signed") << QStringLiteral("https://example.org/?mysig=1")
                                                         << QStringLiteral("https://example.org/?mysig=1&utm_source=quenby.app");
    }
    void utmSource()
    {
        QFETCH(QString, link);
        QFETCH(QString, tagged);
        QCOMPARE(withUtmSource(link), tagged.isNull() ? link : tagged);
    }

    void utmSourceFollowsTheSettings()
    {
        OutboundLinkSettings settings;
        settings.ownHosts = { QStringLiteral("example.net") };
        settings.primaryHost = QStringLiteral("example.net");
        OutboundLinkSettings::setCurrent(settings);
        QCOMPARE(withUtmSource(QStringLiteral("https://www.example.net/")), QStringLiteral("https://www.example.net/"));
        QCOMPARE(withUtmSource(QStringLiteral("https://quenby.app/")), QStringLiteral("https://quenby.app/?utm_source=example.net"));
    }

    void itemWords()
    {
        QCOMPARE(genericItemWords({ { QStringLiteral("draftText"), QStringLiteral("  ") }, { QStringLiteral("message"), QStringLiteral(" Call Ada ") },
                     { QStringLiteral("body"), QStringLiteral("Body") } }),
            QStringLiteral("Call Ada"));
        QCOMPARE(genericItemWords({ { QStringLiteral("rationale"), 4 },
                     { QStringLiteral("captures"), QJsonArray { QJsonObject { { QStringLiteral("content"), QStringLiteral("Seen on site") } } } },
                     { QStringLiteral("body"), QStringLiteral("Body") } }),
            QStringLiteral("Seen on site"));
        QCOMPARE(genericItemWords({ { QStringLiteral("captures"), QJsonArray { QStringLiteral("x") } }, { QStringLiteral("body"), QStringLiteral("Body") } }),
            QStringLiteral("Body"));
        QCOMPARE(genericItemWords({}), QString());
        QCOMPARE(goalRetiredTitle(QStringLiteral("achieved")), QStringLiteral("Decisions for a goal you reached"));
        QCOMPARE(goalRetiredTitle(QStringLiteral("abandoned")), QStringLiteral("Decisions for a goal you dropped"));
        QCOMPARE(goalRetiredTitle(QStringLiteral("expired")), QStringLiteral("Decisions for a goal that ran out of time"));
        QCOMPARE(goalRetiredTitle(QStringLiteral("Achieved")), QStringLiteral("Decisions for a goal you removed"));
        QCOMPARE(goalRetiredTitle(std::nullopt), QStringLiteral("Decisions for a goal you removed"));
    }
};

QUENBY_TEST(TextFunctionsTest)

#include "text_functions_test.moc"
