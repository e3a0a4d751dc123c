#include "test_registry.h"

#include "provider_harness.h"

#include <QLocale>
#include <QTest>

namespace {

// A subtitle the card must not have.
const QVariant kNoSubtitle;

void subtitleRow(const char* name, const char* module, const char* payload, const QVariant& subtitle)
{
    QTest::newRow(name) << QString::fromLatin1(module) << QByteArray(payload) << subtitle;
}

QVariant subtitleText(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// What each provider writes under the card's title, from small payloads of its module.
class ProviderSubtitleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    void subtitles_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QVariant>("subtitle");

        // Reply queues: the queued items, else the preview rows.
        subtitleRow("reviews queued", "reviews_queue", R"({"actionQueue":{"items":[{},{},{}]}})",
                subtitleText("3 reviews · drafted replies ready"));
        subtitleRow("comments from rows", "engagement_queue", R"({"actionQueue":{"items":[]},"previewItems":[{},{}]})",
                subtitleText("2 comments · proposed replies ready"));
        subtitleRow("one message", "messaging_queue", R"({"actionQueue":{"items":[{}]}})",
                subtitleText("1 message · proposed replies ready"));
        subtitleRow("queue not an object", "messaging_queue", R"({"actionQueue":[1],"previewItems":[{}]})",
                subtitleText("1 message · proposed replies ready"));
        subtitleRow("nothing queued", "reviews_queue", "{}", subtitleText("All caught up"));

        // Emails.
        subtitleRow("headline wins", "inbox_queue", R"({"analysis":{"headline":"  Three drafted  "},"decisionsTotal":4})",
                subtitleText("Three drafted"));
        subtitleRow("total over list", "inbox_queue",
                R"({"decisionsTotal":0,"decisions":[{},{},{}],"previewItems":[{}],"previewRemainder":0})",
                subtitleText("1 email needs your reply"));
        subtitleRow("two need reply", "inbox_queue", R"({"previewItems":[{},{}]})", subtitleText("2 emails need your reply"));
        subtitleRow("remainder counts", "inbox_queue", R"({"previewRemainder":2.7})", subtitleText("2 emails need your reply"));
        subtitleRow("decisions listed", "inbox_queue", R"({"decisions":[{},{}],"previewItems":[{}]})",
                subtitleText("2 emails ready for your approval"));
        subtitleRow("one waiting", "inbox_queue", R"({"decisionsTotal":1})", subtitleText("1 email ready for your approval"));
        subtitleRow("inbox clear", "inbox_queue", "{}", subtitleText("Inbox is clear"));
        subtitleRow("blank synthesis", "inbox_queue", R"({"actionQueue":{"synthesisOnEmpty":"  "}})",
                subtitleText("I couldn't read your inbox just now"));
        subtitleRow("synthesis", "inbox_queue", R"({"actionQueue":{"synthesisOnEmpty":" All answered. "}})",
                subtitleText("All answered."));

        // Invoices.
        subtitleRow("overdue value", "invoices",
                R"({"previewVisual":{"kind":"statGrid","stats":[{"label":"Due","value":"5"},{"label":"Overdue · 3","value":"2,450"}]},"actionQueue":{"items":[{}]}})",
                subtitleText("2,450 overdue"));
        subtitleRow("overdue label", "invoices",
                R"({"previewVisual":{"kind":"statGrid","stats":[{"label":"OVERDUE · 3","value":""}]}})",
                subtitleText("OVERDUE · 3"));
        subtitleRow("overdue without dot", "invoices",
                R"({"previewVisual":{"kind":"statGrid","stats":[{"label":"Overdue","value":"9"}]},"previewItems":[{}]})",
                subtitleText("1 due in the next 7 days"));
        subtitleRow("overdue outside grid", "invoices",
                R"({"previewVisual":{"kind":"bars","stats":[{"label":"Overdue · 3","value":"9"}]},"previewItems":[{},{}]})",
                subtitleText("2 due in the next 7 days"));
        subtitleRow("invoice waiting", "invoices", R"({"actionQueue":{"items":[{}]},"previewItems":[{},{}]})",
                subtitleText("1 invoice waiting for your approval"));
        subtitleRow("invoices synthesis", "invoices", R"({"actionQueue":{"items":[],"synthesisOnEmpty":"All paid."}})",
                subtitleText("All paid."));
        subtitleRow("no invoices", "invoices", "{}", subtitleText("Nothing waiting for your approval here right now."));

        // Cash position.
        subtitleRow("first row subtitle", "cash_position", R"({"previewItems":[{"title":"Bank","subtitle":"4.2L in the bank"},{}]})",
                subtitleText("4.2L in the bank"));
        subtitleRow("first row title", "cash_position", R"({"previewItems":[{"title":"Bank"}]})", subtitleText("Bank"));
        subtitleRow("net position", "cash_position",
                R"({"previewVisual":{"stats":[{"label":"In","value":"5"},{"label":"Net position","value":"+1,200"}]}})",
                subtitleText("Net position +1,200"));
        subtitleRow("net position unknown", "cash_position",
                R"({"previewItems":[],"previewVisual":{"stats":[{"label":"Net position","value":"—"}]}})", kNoSubtitle);

        // Spending.
        subtitleRow("owed with delta", "spending",
                R"({"previewVisual":{"stats":[{"label":"Spent","value":"9"},{"label":"You owe","value":"1,200","delta":"due Friday"}]}})",
                subtitleText("You owe: 1,200, due Friday"));
        subtitleRow("owed without delta", "spending", R"({"previewVisual":{"stats":[{"label":"You owe Acme","value":"300","delta":""}]}})",
                subtitleText("You owe Acme: 300"));
        subtitleRow("owed twice", "spending",
                R"({"previewVisual":{"stats":[{"label":"You owe","value":"1"},{"label":"You owe Acme","value":"2"}]}})", kNoSubtitle);
        subtitleRow("owed but empty", "spending",
                R"({"emptyState":{"reason":"not_connected"},"previewVisual":{"stats":[{"label":"You owe","value":"1"}]}})", kNoSubtitle);
        subtitleRow("owed unknown", "spending", R"({"previewVisual":{"stats":[{"label":"You owe","value":"—"}]}})", kNoSubtitle);

        // Goals, competitors, constituencies.
        subtitleRow("active count first", "goals", R"({"activeCount":0,"count":5})", subtitleText("No goals declared yet"));
        subtitleRow("count fallback", "goals", R"({"count":1})", subtitleText("1 active goal"));
        subtitleRow("active goals", "goals", R"({"activeCount":4})", subtitleText("4 active goals"));
        subtitleRow("competitors truncated", "competitors", R"({"competitorsCount":2.9})",
                subtitleText("What 2 competitors are talking about"));
        subtitleRow("one competitor", "competitors", R"({"competitorsCount":1})", subtitleText("What 1 competitor is talking about"));
        subtitleRow("no competitors", "competitors", "{}", subtitleText("No competitors tracked yet"));
        subtitleRow("constituencies of", "party_constituency_heat_map",
                R"({"previewItems":[{},{},{},{},{}],"previewRemainder":12})", subtitleText("Showing 5 of 17 constituencies"));
        subtitleRow("one constituency", "party_constituency_heat_map", R"({"previewItems":[{}]})", subtitleText("1 constituencies"));
        subtitleRow("no constituencies", "party_constituency_heat_map", R"({"previewRemainder":3})",
                subtitleText("No constituencies tracked yet"));

        // Meetings and events: the headline, the stats teaser, else the blocks of the day.
        subtitleRow("briefing headline", "calendar", R"({"analysis":{"headline":" Board day "},"previewItems":[{}]})",
                subtitleText("Board day"));
        subtitleRow("blank headline teaser", "calendar",
                R"({"analysis":{"headline":"   "},"previewVisual":{"kind":"sparkline","stats":[{"label":" new leads ","value":12},{"label":"calls","value":" None "},{"label":"","value":"4"},"x",{"label":"replies","value":0.5}]},"previewItems":[{}]})",
                subtitleText("12 new leads · 0.5 replies"));
        subtitleRow("empty teaser", "calendar", R"({"previewVisual":{"stats":[{"label":"calls","value":"—"}]}})",
                subtitleText("Nothing scheduled"));
        subtitleRow("one block", "calendar", R"({"previewVisual":{"stats":"x"},"previewItems":[{}]})", subtitleText("1 block today"));
        subtitleRow("three blocks", "calendar", R"({"previewItems":[{},{},{}]})", subtitleText("3 blocks today"));

        // Vendor health.
        subtitleRow("healthy only", "vendor_health",
                R"({"previewVisual":{"kind":"statGrid","stats":[{"label":"healthy","value":"4"},{"label":"attention","value":"x"},{"label":"broken","value":0}]}})",
                subtitleText("4 accounts healthy"));
        subtitleRow("one healthy", "vendor_health",
                R"({"previewVisual":{"kind":"statGrid","stats":[{"label":"Healthy","value":"1"}]}})", subtitleText("1 account healthy"));
        subtitleRow("no accounts", "vendor_health", "{}", subtitleText("No connected accounts yet"));
        subtitleRow("broken and quiet", "vendor_health",
                R"({"previewVisual":{"kind":"statGrid","stats":[{"label":"healthy","value":"9"},{"label":"broken","value":"2"}]},"trackingHealthCount":1})",
                subtitleText("2 broken · 1 gone quiet"));
        subtitleRow("one needs attention", "vendor_health",
                R"({"previewVisual":{"kind":"statGrid","stats":[{"label":"attention","value":"5"},{"label":"attention","value":"1"}]}})",
                subtitleText("1 needs attention"));
        subtitleRow("attention and quiet", "vendor_health",
                R"({"previewVisual":{"kind":"statGrid","stats":[{"label":"attention","value":"3"}]},"trackingHealthCount":2})",
                subtitleText("3 need attention · 2 gone quiet"));

        // Generic list cards: the noun never changes with the count.
        subtitleRow("one lead", "leads", R"({"previewItems":[{}]})", subtitleText("1 leads"));
        subtitleRow("showing of", "sales_mix", R"({"previewItems":[{},{},{},{},{}],"previewRemainder":7})",
                subtitleText("Showing 5 of 12 items"));
        subtitleRow("negative remainder", "sales_mix", R"({"previewItems":[{},{},{},{},{}],"previewRemainder":-3})",
                subtitleText("5 items"));
        subtitleRow("grid signals", "support-queue",
                R"({"previewVisual":{"kind":"statGrid","stats":[{},{},{},{}]},"analysis":{"headline":"Calm"}})",
                subtitleText("4 signals"));
        subtitleRow("empty grid headline", "bookings",
                R"({"previewVisual":{"kind":"statGrid","stats":[]},"analysis":{"headline":"  Quiet week  "}})",
                subtitleText("Quiet week"));
        subtitleRow("sparkline is no grid", "floor_pulse", R"({"previewVisual":{"kind":"sparkline","stats":[{}]}})",
                kNoSubtitle);
        subtitleRow("headline not text", "deals", R"({"analysis":{"headline":3},"previewVisual":"x"})", kNoSubtitle);
    }

    void subtitles()
    {
        QFETCH(QString, module);
        QFETCH(QByteArray, payload);
        QFETCH(QVariant, subtitle);
        PayloadOrchestrator orchestrator;
        const QList<HomeWidget> cards = cardsOf(orchestrator, module, payload.constData());
        QCOMPARE(cards.size(), 1);
        if (subtitle.isNull())
            QCOMPARE(cards.first().subtitle, std::nullopt);
        else
            QCOMPARE(cards.first().subtitle, std::optional<QString>(subtitle.toString()));
    }
};

QUENBY_TEST(ProviderSubtitleTest)

#include "provider_subtitle_test.moc"
