#include "test_registry.h"

#include "widgets/chat/viz_block.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

Q_DECLARE_METATYPE(ElegantTone)

namespace {

// Objects written as JSON text, `count` times.
QString vizTestRepeat(const QString& object, int count)
{
    QStringList items;
    for (int i = 0; i < count; ++i)
        items.append(QString(object).replace(QStringLiteral("#"), QString::number(i + 1)));
    return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
}

QJsonValue vizTestJson(const QString& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(("{\"v\":" + text + "}").toUtf8());
    return document.object().value(QStringLiteral("v"));
}

} // namespace

class VizBlockTest : public QObject {
    Q_OBJECT
private slots:
    void textReader_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("text"); // "<none>" for absent
        QTest::newRow("string trimmed") << "\"  Revenue \"" << "Revenue";
        QTest::newRow("spaces only are absent") << "\"   \"" << "<none>";
        QTest::newRow("integer without grouping") << "1234" << "1234";
        QTest::newRow("real keeps its point when whole") << "12.0" << "12.0";
        QTest::newRow("real") << "2.5" << "2.5";
        QTest::newRow("exponent") << "1e3" << "1000.0";
        QTest::newRow("a point inside a string stays text") << "\"v1.0\"" << "v1.0";
        QTest::newRow("negative integer") << "-3" << "-3";
        QTest::newRow("null") << "null" << "<none>";
        QTest::newRow("true") << "true" << "<none>";
        QTest::newRow("array") << "[1]" << "<none>";
        QTest::newRow("object") << "{}" << "<none>";
    }

    void textReader()
    {
        QFETCH(QString, json);
        QFETCH(QString, text);
        // Read as a stat's value, the way a block reads it; an absent value skips the only stat.
        const std::optional<VizBlock> block = VizBlock::tryParse("stats", "[{\"label\":\"x\",\"value\":" + json + "}]");
        const QString got = block ? std::get<VizStats>(block->value).stats.first().value : QStringLiteral("<none>");
        QCOMPARE(got, text);
    }

    void numbersAndTones()
    {
        QCOMPARE(VizRead::number(vizTestJson("\"3\"")), std::nullopt);
        QCOMPARE(VizRead::number(vizTestJson("3")), std::optional<double>(3));
        QCOMPARE(VizRead::tone(vizTestJson("\"WARN\"")), ElegantTone::warning);
        QCOMPARE(VizRead::tone(vizTestJson("\"Warning\"")), ElegantTone::warning);
        QCOMPARE(VizRead::tone(vizTestJson("\"critical\"")), ElegantTone::critical);
        QCOMPARE(VizRead::tone(vizTestJson("\"success\"")), ElegantTone::neutral);
        QCOMPARE(VizRead::tone(vizTestJson("5")), ElegantTone::neutral);
    }

    // The caps and rejections of every kind, one row each.
    void tryParse_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("count"); // items read; -1 for no block
        QTest::newRow("9 stats show 6") << "stats" << vizTestRepeat("{\"label\":\"L#\",\"value\":#}", 9) << 6;
        QTest::newRow("first 2 of 7 stats lack a value") << "stats"
            << "[{\"label\":\"a\"},{\"label\":\"b\",\"value\":\" \"},{\"label\":\"c\",\"value\":1},{\"label\":\"d\",\"value\":2},"
               "{\"label\":\"e\",\"value\":3},{\"label\":\"f\",\"value\":4},{\"label\":\"g\",\"value\":5}]" << 5;
        QTest::newRow("non-objects are skipped") << "stats" << "[1,\"x\",{\"label\":\"a\",\"value\":\"1\"}]" << 1;
        QTest::newRow("stats of an object") << "stats" << "{\"label\":\"a\",\"value\":1}" << -1;
        QTest::newRow("no usable stat") << "stats" << "[{\"label\":\"a\"}]" << -1;
        QTest::newRow("negative 3rd bar rejects the block") << "bars"
            << "[{\"label\":\"a\",\"value\":1},{\"label\":\"b\",\"value\":2},{\"label\":\"c\",\"value\":-1}]" << -1;
        QTest::newRow("negative 9th bar is never read") << "bars"
            << vizTestRepeat("{\"label\":\"b#\",\"value\":#}", 8).chopped(1) + ",{\"label\":\"x\",\"value\":-5}]" << 8;
        QTest::newRow("bar value as a string is skipped") << "bars" << "[{\"label\":\"a\",\"value\":\"3\"},{\"label\":\"b\",\"value\":3}]" << 1;
        QTest::newRow("two trend points") << "trend" << "{\"points\":[1,2]}" << 2;
        QTest::newRow("one trend point") << "trend" << "{\"points\":[1]}" << -1;
        QTest::newRow("a trend point as a string") << "trend" << "{\"points\":[1,\"2\",3]}" << -1;
        QTest::newRow("40 trend points keep the last 32") << "trend"
            << "{\"points\":" + vizTestRepeat("#", 40) + "}" << 32;
        QTest::newRow("meter without value") << "meter" << "{\"label\":\"Budget\"}" << -1;
        QTest::newRow("meter with max 0") << "meter" << "{\"label\":\"Budget\",\"value\":5,\"max\":0}" << -1;
        QTest::newRow("10 sources show 8") << "sources" << vizTestRepeat("{\"title\":\"S#\"}", 10) << 8;
        QTest::newRow("14 images show 12") << "images"
            << vizTestRepeat("{\"title\":\"I#\",\"image\":\"https://img.test/#.png\"}", 14) << 12;
        QTest::newRow("images on plain http give nothing") << "images"
            << "[{\"title\":\"a\",\"image\":\"http://img.test/a.png\"},{\"title\":\"b\",\"image\":\"HTTPS://img.test/b.png\"}]" << -1;
        QTest::newRow("unknown kind") << "pie" << "[{\"label\":\"a\",\"value\":1}]" << -1;
        QTest::newRow("invalid JSON") << "stats" << "[{\"label\":" << -1;
    }

    void tryParse()
    {
        QFETCH(QString, kind);
        QFETCH(QString, body);
        QFETCH(int, count);
        const std::optional<VizBlock> block = VizBlock::tryParse(kind, body);
        QCOMPARE(block.has_value(), count >= 0);
        if (!block)
            return;
        const int got = std::visit([](const auto& value) -> int {
            using Kind = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Kind, VizStats>)
                return int(value.stats.size());
            else if constexpr (std::is_same_v<Kind, VizBars>)
                return int(value.bars.size());
            else if constexpr (std::is_same_v<Kind, VizTrend>)
                return int(value.points.size());
            else if constexpr (std::is_same_v<Kind, VizSources>)
                return int(value.sources.size());
            else if constexpr (std::is_same_v<Kind, VizImages>)
                return int(value.images.size());
            else
                return 1;
        }, block->value);
        QCOMPARE(got, count);
    }

    void readsItems()
    {
        const auto stats = std::get<VizStats>(VizBlock::tryParse("stats", vizTestRepeat("{\"label\":\"L#\",\"value\":#}", 7))->value);
        // Reading stopped at six: the 7th element was never read.
        QCOMPARE(stats.stats.size(), 6);
        QCOMPARE(stats.stats.last().value, QStringLiteral("6"));

        const auto stat = std::get<VizStats>(VizBlock::tryParse("stats",
            "[{\"label\":\"Open\",\"value\":12.0,\"delta\":\"+2\",\"tone\":\"WARN\",\"url\":\"https://x.test\"}]")->value).stats.first();
        QCOMPARE(stat, (VizStat { "Open", "12.0", QStringLiteral("+2"), ElegantTone::warning, QStringLiteral("https://x.test") }));

        const auto bars = std::get<VizBars>(VizBlock::tryParse("bars",
            "[{\"label\":\"a\",\"value\":2.5},{\"label\":\"b\",\"value\":1200},{\"label\":\"c\",\"value\":3,\"display\":\"3 calls\"}]")->value);
        QCOMPARE(bars.bars[0].display, QStringLiteral("2.5"));
        QCOMPARE(bars.bars[1].display, QStringLiteral("1200"));
        QCOMPARE(bars.bars[2].display, QStringLiteral("3 calls"));

        const auto trend = std::get<VizTrend>(VizBlock::tryParse("trend",
            "{\"points\":" + vizTestRepeat("#", 40) + ",\"label\":\"Sign-ups\",\"latest\":40,\"unit\":\"/day\"}")->value);
        QCOMPARE(trend.points.first(), 9.0);
        QCOMPARE(trend.points.last(), 40.0);
        QCOMPARE(trend.latest, std::optional<QString>("40"));

        const auto source = std::get<VizSources>(VizBlock::tryParse("sources",
            "[{\"title\":\"A\",\"source\":\"Wire\",\"date\":\"2026-03-05\",\"route\":\"/news/1\",\"url\":\"https://no\","
            "\"image\":\"http://insecure.test/a.png\"}]")->value).sources.first();
        QCOMPARE(source.route, std::optional<QString>("/news/1"));
        QCOMPARE(source.image, std::nullopt);
    }

    void meters_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QString>("display");
        QTest::newRow("45 of the default 100") << "{\"label\":\"Used\",\"value\":45}" << 0.45 << "45%";
        QTest::newRow("45 of 60") << "{\"label\":\"Used\",\"value\":45,\"max\":60}" << 0.75 << "75%";
        QTest::newRow("150 of 100 is clamped") << "{\"label\":\"Used\",\"value\":150,\"max\":100}" << 1.0 << "100%";
        QTest::newRow("negative is clamped to 0") << "{\"label\":\"Used\",\"value\":-4}" << 0.0 << "0%";
        QTest::newRow("halves round away from zero") << "{\"label\":\"Used\",\"value\":1,\"max\":8}" << 0.125 << "13%";
        QTest::newRow("display given") << "{\"label\":\"Used\",\"value\":3,\"max\":4,\"display\":\"3 of 4\"}" << 0.75 << "3 of 4";
    }

    void meters()
    {
        QFETCH(QString, body);
        QFETCH(double, ratio);
        QFETCH(QString, display);
        const auto meter = std::get<VizMeter>(VizBlock::tryParse("meter", body)->value);
        QCOMPARE(meter.ratio, ratio);
        QCOMPARE(meter.display, display);
    }

    void fences_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QStringList>("shape"); // "text" or "viz" per segment
        const QString stats = "[{\"label\":\"a\",\"value\":1}]";
        QTest::newRow("plain text") << "Hello\nworld" << QStringList { "text" };
        QTest::newRow("text, block, text") << "Before\n```viz:stats\n" + stats + "\n```\nAfter"
                                           << QStringList { "text", "viz", "text" };
        QTest::newRow("indented and longer closing run") << "  ````viz:stats  \n" + stats + "\n   `````\n"
                                                         << QStringList { "viz", "text" };
        QTest::newRow("zero-width characters on fence lines") << QString::fromUtf8("\u200b```viz:stats\u200d\n") + stats
                + QString::fromUtf8("\n```\ufeff") << QStringList { "viz" };
        QTest::newRow("closing run shorter than the opening") << "````viz:stats\n" + stats + "\n```" << QStringList { "text" };
        QTest::newRow("four spaces are code, not a fence") << "    ```viz:stats\n" + stats + "\n```" << QStringList { "text" };
        QTest::newRow("upper-case kind is no visual fence") << "```viz:Stats\n" + stats + "\n```" << QStringList { "text" };
        QTest::newRow("digit in the kind") << "```viz:stats2\n" + stats + "\n```" << QStringList { "text" };
        QTest::newRow("unknown kind stays markdown") << "```viz:pie\n" + stats + "\n```" << QStringList { "text" };
        QTest::newRow("no closing fence") << "```viz:stats\n" + stats << QStringList { "text" };
        QTest::newRow("inside a backtick code block") << "```md\n```viz:stats\n" + stats + "\n```\n```" << QStringList { "text" };
        QTest::newRow("inside a tilde code block") << "~~~\n```viz:stats\n" + stats + "\n```\n~~~\n```viz:stats\n" + stats + "\n```"
                                                   << QStringList { "text", "viz" };
        QTest::newRow("two blocks back to back") << "```viz:stats\n" + stats + "\n```\n```viz:meter\n{\"label\":\"x\",\"value\":1}\n```"
                                                 << QStringList { "viz", "viz" };
    }

    void fences()
    {
        QFETCH(QString, markdown);
        QFETCH(QStringList, shape);
        QStringList got;
        QString text;
        for (const VizMarkdownSegment& segment : vizMarkdownSegments(markdown)) {
            got.append(segment.block ? "viz" : "text");
            text += segment.markdown;
        }
        QCOMPARE(got, shape);
        QCOMPARE(hasVizBlocks(markdown), shape.contains("viz"));
        // Nothing of a text without blocks is lost.
        if (!shape.contains("viz"))
            QCOMPARE(text, markdown);
    }
};

QUENBY_TEST(VizBlockTest)

#include "viz_block_test.moc"
