#include "services/media/api_image_fetch.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "routed_app_window.h"
#include "widget_helpers.h"

#include "platform/url_launcher.h"
#include "theme/ui/elegant/media/media_viewer.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "toolkit/router.h"
#include "toolkit/completer.h"
#include "widgets/chat/link_cards.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

using namespace LinkCardText;

const QDate kLinkCardsToday(2026, 6, 15);

QDateTime linkCardsAt(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(12, 0));
}

// A host wide or narrow enough for the layout class under test.
std::unique_ptr<QWidget> linkCardsHost(QWidget* child, qreal mediaWidth)
{
    auto host = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(host.get());
    layout->addWidget(child);
    ResponsiveUtils::setMediaWidthOverride(host.get(), mediaWidth);
    testing_kit::showAt(host.get(), QSize(480, 200));
    return host;
}

} // namespace

class LinkCardTextTest : public QObject {
    Q_OBJECT
private slots:
    void dates()
    {
        QCOMPARE(shortDate(QDate(2026, 3, 5), kLinkCardsToday), QStringLiteral("5 Mar"));
        QCOMPARE(shortDate(QDate(2025, 12, 31), kLinkCardsToday), QStringLiteral("31 Dec 2025"));
    }

    void taskAndGoal()
    {
        QCOMPARE(prettyTaskStatus("in_progress"), QStringLiteral("Working on it"));
        QCOMPARE(prettyTaskStatus("COMPLETED"), QStringLiteral("Done"));
        QCOMPARE(prettyTaskStatus("waiting_ON_client"), QStringLiteral("Waiting_on_client"));
        QCOMPARE(describeTask({ "t", "BLOCKED", linkCardsAt(2026, 7, 1) }, kLinkCardsToday), QStringLiteral("Blocked - due 1 Jul"));
        QCOMPARE(describeTask({ "t", "PENDING", std::nullopt }, kLinkCardsToday), QStringLiteral("Pending"));
        QCOMPARE(describeGoal({ "g", "offPace", linkCardsAt(2027, 1, 2) }, kLinkCardsToday), QStringLiteral("Off pace - by 2 Jan 2027"));
        QCOMPARE(describeGoal({ "g", "onPace", std::nullopt }, kLinkCardsToday), QStringLiteral("On pace"));
    }

    void decisions()
    {
        QCOMPARE(describeDecision({ "d", "ACTIVE", 1 }), QStringLiteral("Active - triggered once"));
        QCOMPARE(describeDecision({ "d", "ACTIVE", 3 }), QStringLiteral("Active - triggered 3 times"));
        QCOMPARE(describeDecision({ "d", "ACTIVE", 0 }), QStringLiteral("Active"));
        QCOMPARE(describeDecision({ "d", "ARCHIVED", 0 }), QStringLiteral("Archived"));
        QCOMPARE(displayOf(LinkedDecision { "", "PAUSED", 0 }, "the link").title, QStringLiteral("the link"));
    }

    void notes()
    {
        const QString line81(81, QLatin1Char('x'));
        QCOMPARE(describeNote({ "n", "\n   \n  " + line81 + "\nrest", {}, {} }, kLinkCardsToday), QString(80, QLatin1Char('x')) + "...");
        QCOMPARE(describeNote({ "n", QString(80, QLatin1Char('y')), {}, {} }, kLinkCardsToday), QString(80, QLatin1Char('y')));
        QCOMPARE(describeNote({ "n", "", {}, linkCardsAt(2026, 2, 9) }, kLinkCardsToday), QStringLiteral("Updated 9 Feb"));
        QCOMPARE(describeNote({ "n", " \n ", {}, linkCardsAt(2024, 2, 9) }, kLinkCardsToday), QStringLiteral("Updated 9 Feb 2024"));
        const EntityLinkDisplay playbook = displayOf(LinkedNote { "", "Open the shop", { "x", "playbook:morning" }, {} });
        QCOMPARE(playbook, (EntityLinkDisplay { "Playbook", "Playbook · Open the shop" }));
        QCOMPARE(displayOf(LinkedNote { "", "Body", { "play" }, {} }).title, QStringLiteral("Note"));
    }

    void reports()
    {
        QCOMPARE(describeReport({ "r", QStringLiteral("Acme"), std::nullopt, "weekly" }), QStringLiteral("Acme - Weekly"));
        QCOMPARE(describeReport({ "r", std::nullopt, QStringLiteral("Q2 2026"), "daily" }), QStringLiteral("Q2 2026"));
        QCOMPARE(describeReport({ "r", QString(), std::nullopt, "unknown" }), QStringLiteral("Report"));
        QCOMPARE(displayOf(LinkedReport { "", QStringLiteral("Acme"), std::nullopt, "lifetime" }).title, QStringLiteral("Acme"));
        QCOMPARE(displayOf(LinkedReport { "", std::nullopt, std::nullopt, "monthly" }).title, QStringLiteral("Report"));
    }

    void contacts_data()
    {
        QTest::addColumn<QStringList>("fields");   // organization, job title, email, phone, description
        QTest::addColumn<QString>("summary");
        QTest::newRow("title at organization") << QStringList { "Acme", "CEO", "a@x", "", "" } << "CEO at Acme";
        QTest::newRow("organization alone") << QStringList { "Acme", "", "a@x", "", "" } << "Acme";
        QTest::newRow("email") << QStringList { "", "CEO", "a@x", "555", "" } << "a@x";
        QTest::newRow("phone") << QStringList { "", "", "", "555", "d" } << "555";
        QTest::newRow("description") << QStringList { "", "", "", "", "Met at fair" } << "Met at fair";
        QTest::newRow("nothing") << QStringList { "", "", "", "", "" } << "Contact";
    }

    void contacts()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, summary);
        QCOMPARE(describeContact({ "Ann", fields[0], fields[1], fields[2], fields[3], fields[4] }), summary);
    }

    void teamMembers()
    {
        QCOMPARE(teamMemberDisplay({ { "firstName", "Ann" }, { "role", "" }, { "email", "ann@x.test" } }),
                 (std::optional<EntityLinkDisplay> { { "Ann", "ann@x.test" } }));
        QCOMPARE(teamMemberDisplay({ { "firstName", "Ann" }, { "role", "" } }),
                 (std::optional<EntityLinkDisplay> { { "Ann", "Team member" } }));
        QCOMPARE(teamMemberDisplay({ { "name", "Bo" }, { "role", "Owner" } }),
                 (std::optional<EntityLinkDisplay> { { "Bo", "Owner" } }));
        QVERIFY(!teamMemberDisplay({ { "name", "" }, { "firstName", "Ann" } }));
        QVERIFY(!teamMemberDisplay({}));
    }

    void fileWordings()
    {
        const QString signedPdf = "https://x.test/files/123/pdf?sig=abc";
        QCOMPARE(fileTitle(signedPdf, std::nullopt), QStringLiteral("PDF document"));
        QCOMPARE(fileTitle(signedPdf, QString()), QStringLiteral("PDF document"));
        QCOMPARE(fileSubtitle(LinkKind::pdf, signedPdf, QStringLiteral("pdf")), QStringLiteral("PDF · Temporary link. Open to view or download."));
        QCOMPARE(fileSubtitle(LinkKind::doc, "https://x.test/report.docx", QStringLiteral("docx")), QStringLiteral("DOCX"));
        QCOMPARE(fileSubtitle(LinkKind::spreadsheet, "https://x.test/s", std::nullopt), QStringLiteral("Spreadsheet"));
        QCOMPARE(fileSubtitle(LinkKind::doc, "https://x.test/s", QString()), QStringLiteral("Document"));
        QCOMPARE(fileTitle("https://x.test/a/My%20Plan.docx/", std::nullopt), QStringLiteral("My Plan.docx"));
        QCOMPARE(fileTitle("https://x.test/", std::nullopt), QStringLiteral("File"));
        QCOMPARE(fileTitle("https://x.test/a.pdf", QStringLiteral("Label")), QStringLiteral("Label"));
        QCOMPARE(mediaTitle("http://x test/%zz", std::nullopt, "Image"), QStringLiteral("Image"));
        QCOMPARE(mediaTitle("https://x.test/v/clip.mp4", std::nullopt, "Video"), QStringLiteral("clip.mp4"));
    }

    void entityGlyphs()
    {
        QCOMPARE(entityGlyph(LinkKind::report), entityGlyph(LinkKind::playbook));
        QCOMPARE(entityGlyph(LinkKind::subject), entityGlyph(LinkKind::contact));
        const QList<LinkKind> own { LinkKind::task, LinkKind::goal, LinkKind::decision, LinkKind::note, LinkKind::subject,
                                    LinkKind::report, LinkKind::inputStream, LinkKind::calendarEvent,
                                    LinkKind::teamMember, LinkKind::broadcast };
        QSet<QChar> seen;
        for (LinkKind kind : own)
            seen.insert(entityGlyph(kind));
        QCOMPARE(seen.size(), own.size());
    }
};

class LinkCardViewsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ApiImageFetch::install(); }
    void cleanup()
    {
        LinkCardHooks::reset();
        UrlLauncher::setHandler({});
    }

    void routerPicksTheView_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<QString>("view");
        QTest::newRow("entity") << "/tasks/t1" << "entityLinkCard";
        QTest::newRow("image") << "https://x.test/a.png" << "imageLinkCard";
        QTest::newRow("video") << "https://x.test/a.webm" << "videoLinkCard";
        QTest::newRow("file") << "https://x.test/a.xlsx" << "fileLinkCard";
        QTest::newRow("external") << "https://x.test/page" << "plainLinkHost";
    }

    void routerPicksTheView()
    {
        QFETCH(QString, href);
        QFETCH(QString, view);
        std::unique_ptr<QWidget> built(LinkCardRouter::buildLinkCard(href, QStringLiteral("text")));
        QCOMPARE(built->objectName(), view);
        QCOMPARE(built->layout()->contentsMargins(), QMargins(0, 4, 0, 4));
    }

    void labelFallsBackToFileName()
    {
        std::unique_ptr<QWidget> built(LinkCardRouter::buildLinkCard("https://x.test/d/q3.csv", QString()));
        auto* card = qobject_cast<FileLinkCard*>(built.get());
        QVERIFY(card);
        QCOMPARE(card->label(), std::optional<QString>("q3.csv"));
        QCOMPARE(card->row()->params().subtitle, QStringLiteral("CSV"));

        // Shown decoded; the classification keeps the name as written.
        const QString encoded = QStringLiteral("https://x.test/d/Launch%20plan%C3%A9.docx");
        QCOMPARE(classifyLink(encoded).fileName, std::optional<QString>("Launch%20plan%C3%A9.docx"));
        std::unique_ptr<QWidget> named(LinkCardRouter::buildLinkCard(encoded, QString()));
        auto* docx = qobject_cast<FileLinkCard*>(named.get());
        QVERIFY(docx);
        QCOMPARE(docx->label(), std::optional<QString>(QStringLiteral("Launch plan\u00e9.docx")));
    }

    void entityCardShowsFetchedSummary()
    {
        int calls = 0;
        Completer<std::optional<EntityLinkDisplay>> answer;
        LinkCardHooks::instance().fetch = [&](LinkKind kind, QString id, QString) -> QCoro::Task<std::optional<EntityLinkDisplay>> {
            ++calls;
            if (kind != LinkKind::task || id != "t1")
                throw std::runtime_error("wrong entity");
            std::optional<EntityLinkDisplay> display = co_await answer.wait();
            co_return display;
        };
        auto* card = new EntityLinkCard(LinkKind::task, "t1", "/tasks/t1", "Call the bank");
        auto host = linkCardsHost(card, 1200);
        QCOMPARE(card->state(), EntityLinkCard::State::loading);
        auto* skeleton = card->findChild<LinkCardRow*>();
        QVERIFY(skeleton && skeleton->params().skeleton);
        QSignalSpy settled(card, &EntityLinkCard::settled);
        answer.complete(EntityLinkDisplay { "Call the bank", "Pending - due 1 Jul" });
        QVERIFY(settled.wait(2000));
        QCOMPARE(card->state(), EntityLinkCard::State::shown);
        const auto* row = card->content()->findChild<LinkCardRow*>();
        QCOMPARE(row->params().title, QStringLiteral("Call the bank"));
        QCOMPARE(row->params().subtitle, QStringLiteral("Pending - due 1 Jul"));
        card->hide();
        card->show();
        QCoreApplication::processEvents();
        QCOMPARE(calls, 1);
    }

    void entityCardFallsBack_data()
    {
        QTest::addColumn<bool>("throws");
        QTest::newRow("nothing") << false;
        QTest::newRow("failure") << true;
    }

    void entityCardFallsBack()
    {
        QFETCH(bool, throws);
        LinkCardHooks::instance().fetch = [throws](LinkKind, QString, QString) -> QCoro::Task<std::optional<EntityLinkDisplay>> {
            if (throws)
                throw std::runtime_error("HTTP 500");
            co_return std::nullopt;
        };
        auto* card = new EntityLinkCard(LinkKind::contact, "c1", "/contacts/c1", "Ann");
        QSignalSpy settled(card, &EntityLinkCard::settled);
        auto host = linkCardsHost(card, 1200);
        QVERIFY(settled.count() == 1 || settled.wait(2000));
        QCOMPARE(card->state(), EntityLinkCard::State::failed);
        auto* plain = qobject_cast<PlainLinkView*>(card->content());
        QVERIFY(plain);
        QCOMPARE(plain->text(), QStringLiteral("Ann"));
    }

    void kindsWithoutServiceFallBack()
    {
        auto* card = new EntityLinkCard(LinkKind::broadcast, "b1", "/broadcast/b1", "Spring sale");
        QSignalSpy settled(card, &EntityLinkCard::settled);
        auto host = linkCardsHost(card, 1200);
        QVERIFY(settled.count() == 1 || settled.wait(2000));
        QCOMPARE(card->state(), EntityLinkCard::State::failed);
    }

    void removedCardIgnoresLateResult()
    {
        Completer<std::optional<EntityLinkDisplay>> answer;
        LinkCardHooks::instance().fetch = [&](LinkKind, QString, QString) -> QCoro::Task<std::optional<EntityLinkDisplay>> {
            std::optional<EntityLinkDisplay> display = co_await answer.wait();
            co_return display;
        };
        auto* card = new EntityLinkCard(LinkKind::goal, "g1", "/goals/g1", "Grow");
        auto host = linkCardsHost(card, 1200);
        host.reset();
        answer.complete(EntityLinkDisplay { "Grow", "Active" });
        QVERIFY(testing_kit::drainEvents()); // the late result must not touch the deleted card
    }

    void inAppTapsPushOnTheRouter()
    {
        QWidget window;
        RouterConfig config;
        config.initialLocation = QStringLiteral("/start");
        config.routes = locationPages({ "/start", "/tasks/:id", "/broadcast/:id" });
        Router* router = showRoutes(window, std::move(config), QSize(900, 600));
        LinkCardHooks::instance().fetch = [](LinkKind, QString, QString) -> QCoro::Task<std::optional<EntityLinkDisplay>> {
            co_return EntityLinkDisplay { "Call the bank", "Pending" };
        };
        auto* card = new EntityLinkCard(LinkKind::task, "t1", "/tasks/t1", "Call", &window);
        QSignalSpy settled(card, &EntityLinkCard::settled);
        card->show();
        QVERIFY(settled.count() == 1 || settled.wait(2000));
        testing_kit::click(card->content());
        QTRY_COMPARE(router->location().value(), QStringLiteral("/tasks/t1"));
        QVERIFY(router->canPop());

        PlainLinkView plain("/broadcast/b1", "Sale", PlainLinkView::Origin::entityFallback, &window);
        plain.activate();
        QTRY_COMPARE(router->location().value(), QStringLiteral("/broadcast/b1"));
    }

    void imageCardOpensViewerWhenNotExpanded()
    {
        int panelCalls = 0;
        LinkCardHooks::instance().openInPanel = [&](QWidget*, QString, std::optional<QString>, std::optional<QString>) -> QCoro::Task<> {
            ++panelCalls;
            co_return;
        };
        auto* card = new ImageLinkCard("http://127.0.0.1:9/shop.png", std::nullopt);
        auto host = linkCardsHost(card, 700);
        QCOMPARE(card->row()->params().title, QStringLiteral("shop.png"));
        card->activate();
        QTRY_VERIFY(host->window()->findChild<MediaViewer*>());
        QCOMPARE(panelCalls, 0);
    }

    void plainLinkTagsOutboundLinks()
    {
        QList<QUrl> opened;
        UrlLauncher::setHandler([&](const QUrl& url) { opened << url; return true; });
        PlainLinkView link("https://example.test/page", "Example", PlainLinkView::Origin::router);
        link.activate();
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened.first().query().contains(QStringLiteral("utm_source=")));
    }

    void fileCardOpensOutsideWhenNoPanel()
    {
        QList<QUrl> opened;
        UrlLauncher::setHandler([&](const QUrl& url) { opened << url; return true; });
        auto* card = new FileLinkCard(LinkKind::pdf, "https://x.test/files/9/pdf?sig=s", std::nullopt, QStringLiteral("pdf"));
        auto host = linkCardsHost(card, 1200);
        QVERIFY(!card->panelWouldOpen());
        QCOMPARE(card->row()->params().trailing, QChar(0xE0B9));
        card->activate();
        QCOMPARE(opened, (QList<QUrl> { QUrl("https://x.test/files/9/pdf?sig=s") }));
    }

    void fileCardPanelFailureLaunches()
    {
        QList<QUrl> opened;
        UrlLauncher::setHandler([&](const QUrl& url) { opened << url; return true; });
        QStringList panelCalls;
        LinkCardHooks::instance().openInPanel = [&](QWidget*, QString url, std::optional<QString> title,
                                                    std::optional<QString> format) -> QCoro::Task<> {
            panelCalls << url + "|" + title.value_or("-") + "|" + format.value_or("-");
            throw std::runtime_error("expired");
            co_return;
        };
        auto* card = new FileLinkCard(LinkKind::doc, "https://x.test/plan.md", std::nullopt, QStringLiteral("md"));
        auto host = linkCardsHost(card, 1200);
        QVERIFY(card->panelWouldOpen());
        QCOMPARE(card->row()->params().trailing, QChar(0xE06F));
        card->activate();
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(panelCalls, QStringList { "https://x.test/plan.md|plan.md|markdown" });

        ResponsiveUtils::setMediaWidthOverride(host.get(), 700);
        QVERIFY(!card->panelWouldOpen());
    }

    void videoCardFollowsLayout()
    {
        QList<QUrl> opened;
        UrlLauncher::setHandler([&](const QUrl& url) { opened << url; return true; });
        int panelCalls = 0;
        LinkCardHooks::instance().openInPanel = [&](QWidget*, QString, std::optional<QString>, std::optional<QString>) -> QCoro::Task<> {
            ++panelCalls;
            co_return;
        };
        auto* wide = new VideoLinkCard("https://x.test/v/clip.mp4", std::nullopt);
        auto wideHost = linkCardsHost(wide, 1200);
        QCOMPARE(wide->row()->params().trailing, QChar(0xE06F));
        wide->activate();
        QTRY_COMPARE(panelCalls, 1);
        QVERIFY(opened.isEmpty());

        auto* narrow = new VideoLinkCard("https://x.test/v/clip.mp4", std::nullopt);
        auto narrowHost = linkCardsHost(narrow, 500);
        QCOMPARE(narrow->row()->params().trailing, QChar(0xE0B9));
        narrow->activate();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(panelCalls, 1);
    }

    void imageCardOpensPanelWithoutLaunching()
    {
        QList<QUrl> opened;
        UrlLauncher::setHandler([&](const QUrl& url) { opened << url; return true; });
        int panelCalls = 0;
        std::optional<QString> panelTitle;
        LinkCardHooks::instance().openInPanel = [&](QWidget*, QString, std::optional<QString> title, std::optional<QString>) -> QCoro::Task<> {
            ++panelCalls;
            panelTitle = title;
            throw std::runtime_error("boom");
            co_return;
        };
        auto* card = new ImageLinkCard("http://127.0.0.1:9/none.png", QStringLiteral("Shop front"));
        auto host = linkCardsHost(card, 1200);
        card->activate();
        QTRY_COMPARE(panelCalls, 1);
        QCOMPARE(panelTitle, std::optional<QString>("Shop front"));
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(opened.isEmpty());
        QSignalSpy settled(card->row(), &LinkCardRow::thumbnailSettled);
        QVERIFY(card->row()->thumbState() != LinkCardRow::ThumbState::loading || settled.wait(5000));
        QCOMPARE(card->row()->thumbState(), LinkCardRow::ThumbState::failed);
    }
};

QUENBY_TEST(LinkCardTextTest)
QUENBY_TEST(LinkCardViewsTest)
#include "link_cards_test.moc"
