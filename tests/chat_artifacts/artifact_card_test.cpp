#include "api_session_fixture.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/http/api_http_client.h"
#include "shell/artifact_panel_calls.h"
#include "theme/primary_button.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/media/inline_image.h"
#include "toolkit/completer.h"
#include "widgets/chat/artifact_message_card.h"
#include "widgets/chat/studio_orlo_scope.h"

#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

Q_DECLARE_METATYPE(BoundArtifact)

namespace {

BoundArtifact artifactTestMake(QString kind, QString fileName, std::optional<QString> downloadUrl = std::nullopt,
    QString id = QStringLiteral("a1"))
{
    BoundArtifact artifact;
    artifact.artifactId = std::move(id);
    artifact.kind = std::move(kind);
    artifact.fileName = std::move(fileName);
    artifact.downloadUrl = std::move(downloadUrl);
    return artifact;
}

// A stand-in for the artifact panel's controller: records every call and answers from its fields.
struct FakePanel {
    QStringList log;
    bool shown = false;
    std::optional<QString> openId;
    std::optional<QString> conversation = QStringLiteral("c1");
    // What withFreshUrl gives (the artifact itself when unset); nothing when `freshNone`.
    std::optional<BoundArtifact> fresh;
    bool freshNone = false;
    std::optional<QString> signedLink;
    std::optional<QString> vendorLink;
    // When set, withFreshUrl waits for it.
    std::optional<Completer<bool>> gate;
    QList<BoundArtifact> opened;
    QList<std::optional<QString>> openedFrom;

    void install();
};

QCoro::Task<std::optional<BoundArtifact>> fakePanelFresh(FakePanel* panel, BoundArtifact artifact, std::optional<QString> conversation)
{
    panel->log << QStringLiteral("withFreshUrl %1 %2").arg(artifact.artifactId, conversation.value_or("-"));
    if (panel->gate) {
        const bool go = co_await panel->gate->wait();
        Q_UNUSED(go);
    }
    if (panel->freshNone)
        co_return std::nullopt;
    co_return panel->fresh ? *panel->fresh : artifact;
}

QCoro::Task<std::optional<QString>> fakePanelSigned(FakePanel* panel, QString id, std::optional<QString> conversation)
{
    panel->log << QStringLiteral("refreshSignedUrl %1 %2").arg(id, conversation.value_or("-"));
    co_return panel->signedLink;
}

QCoro::Task<std::optional<QString>> fakePanelVendor(FakePanel* panel, QString url)
{
    panel->log << QStringLiteral("refreshVendorLink ") + url;
    co_return panel->vendorLink;
}

QCoro::Task<> fakePanelOpen(FakePanel* panel, BoundArtifact artifact, std::optional<QString> from)
{
    panel->log << QStringLiteral("open ") + artifact.downloadUrl.value_or("-");
    panel->opened << artifact;
    panel->openedFrom << from;
    co_return;
}

void FakePanel::install()
{
    ArtifactPanelCalls& calls = ArtifactPanelCalls::instance();
    calls.isShown = [this] { return shown; };
    calls.openBackendArtifactId = [this] { return openId; };
    calls.conversationId = [this] { return conversation; };
    calls.withFreshUrl = [this](BoundArtifact a, std::optional<QString> c) { return fakePanelFresh(this, std::move(a), std::move(c)); };
    calls.refreshSignedUrl = [this](QString id, std::optional<QString> c) { return fakePanelSigned(this, std::move(id), std::move(c)); };
    calls.refreshVendorLink = [this](QString url) { return fakePanelVendor(this, std::move(url)); };
    calls.openFromBoundArtifact = [this](QWidget*, BoundArtifact a, std::optional<QString> from) {
        return fakePanelOpen(this, std::move(a), std::move(from));
    };
}

// Runs an opening to its end.
void artifactTestOpen(QWidget* context, const BoundArtifact& artifact)
{
    QCoro::waitFor(openArtifactFromMessage(context, artifact));
    testing_kit::drainEvents();
}

} // namespace

class ArtifactCardTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        ArtifactPanelCalls::reset();
        ToastQueue::instance().reset();
    }

    void wordings_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("secondLine");
        QTest::addColumn<int>("glyph");
        const QString signedPdf = "https://files.test/a/report.pdf?sig=abc";
        QTest::newRow("spreadsheet without extension") << "xlsx" << "report" << "" << "Report" << "Spreadsheet" << 0xE157;
        QTest::newRow("spreadsheet ending in a dot") << "xlsx" << "report." << "" << "Report." << "Spreadsheet" << 0xE157;
        QTest::newRow("spreadsheet with its extension") << "csv" << "q3_sales-report.final.csv" << ""
                                                        << "Q3 Sales Report.final" << "Spreadsheet \u00b7 CSV" << 0xE157;
        QTest::newRow("doc reads Word but has the file glyph") << "doc" << "minutes.doc" << "" << "Minutes" << "Word document" << 0xE0C0;
        QTest::newRow("signed pdf has the temporary-link note") << "pdf" << "brand_kit--final.pdf" << signedPdf
            << "Brand Kit Final" << "PDF document  \u00b7  Temporary link. Open to view or download." << 0xE0CC;
        QTest::newRow("upper-case PDF reads PDF but has no note") << "PDF" << "a.pdf" << signedPdf << "A" << "PDF document" << 0xE0CC;
        QTest::newRow("unsigned pptx has no note") << "pptx" << "plan.pptx" << "https://files.test/plan.pptx" << "Plan"
                                                   << "Presentation" << 0xE4AE;
        QTest::newRow("magazine") << "magazine" << "spring-issue" << "" << "Spring Issue" << "Magazine issue" << 0xE348;
        QTest::newRow("audio with extension") << "audio" << "promo.mp3" << "" << "Promo" << "Audio \u00b7 MP3" << 0xE55A;
        QTest::newRow("name of only an extension stays") << "zip" << ".pdf" << "" << ".pdf" << "File" << 0xE0C0;
    }

    void wordings()
    {
        QFETCH(QString, kind);
        QFETCH(QString, fileName);
        QFETCH(QString, link);
        QFETCH(QString, title);
        QFETCH(QString, secondLine);
        QFETCH(int, glyph);
        const BoundArtifact artifact = artifactTestMake(kind, fileName, link.isEmpty() ? std::nullopt : std::optional<QString>(link));
        QCOMPARE(ArtifactCardText::primaryTitle(artifact), title);
        QCOMPARE(ArtifactCardText::secondLine(artifact), secondLine);
        QCOMPARE(ArtifactCardText::glyph(kind), QChar(glyph));
    }

    void summaryIsTheTitle()
    {
        BoundArtifact artifact = artifactTestMake("pdf", "x.pdf");
        artifact.summary = QStringLiteral("  Board pack  ");
        QCOMPARE(ArtifactCardText::primaryTitle(artifact), QStringLiteral("Board pack"));
        artifact.summary = QStringLiteral("   ");
        QCOMPARE(ArtifactCardText::primaryTitle(artifact), QStringLiteral("X"));
    }

    // Two images and a PDF: the images 12 apart, 12 of space, one card; with two PDFs the cards sit in a rail.
    void stackComposition()
    {
        const BoundArtifact image1 = artifactTestMake("image", "a.png", QStringLiteral("http://127.0.0.1:1/a.png"), "i1");
        const BoundArtifact image2 = artifactTestMake("image", "b.png", QStringLiteral("http://127.0.0.1:1/b.png"), "i2");
        const BoundArtifact pdf = artifactTestMake("pdf", "a.pdf", QStringLiteral("https://files.test/a.pdf"), "p1");
        ArtifactCardStack stack({ image1, pdf, image2 });
        QVERIFY(testing_kit::showAt(&stack, QSize(500, 900)));
        QCOMPARE(stack.images().size(), 2);
        QVERIFY(stack.card());
        QVERIFY(!stack.rail());
        QCOMPARE(stack.images()[1]->y() - stack.images()[0]->geometry().bottom() - 1, ArtifactCardStack::kSpacing);
        QCOMPARE(stack.card()->y() - stack.images()[1]->geometry().bottom() - 1, ArtifactCardStack::kSpacing);

        ArtifactCardStack railed({ pdf, artifactTestMake("pdf", "b.pdf", QStringLiteral("https://files.test/b.pdf"), "p2") });
        QVERIFY(testing_kit::showAt(&railed, QSize(500, 400)));
        QVERIFY(!railed.card());
        QVERIFY(railed.rail());
        const QList<ArtifactMessageCard*> cards = railed.rail()->cards();
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards[0]->x(), ArtifactCardRail::kIndent);
        QCOMPARE(cards[1]->y() - cards[0]->geometry().bottom() - 1, ArtifactCardRail::kSpacing);

        // An image with a recipe file, or with an empty link, is a card.
        BoundArtifact recipe = image1;
        recipe.recipeFileId = QStringLiteral("r1");
        const BoundArtifact empty = artifactTestMake("image", "c.png", QString());
        ArtifactCardStack cardsOnly({ recipe, empty });
        QCOMPARE(cardsOnly.images().size(), 0);
        QCOMPARE(cardsOnly.rail()->cards().size(), 2);

        ArtifactCardStack none({});
        QCOMPARE(none.findChildren<QWidget*>().size(), 0);
        QCOMPARE(none.sizeHint().height(), 0);
    }

    // The order of renewing links, one row per path through it.
    void openOrder_data()
    {
        QTest::addColumn<BoundArtifact>("artifact");
        QTest::addColumn<QString>("freshLink");   // "" keeps the artifact as it is; "none" gives nothing
        QTest::addColumn<QString>("signedLink");
        QTest::addColumn<QString>("vendorLink");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<bool>("toast");
        BoundArtifact refreshable = artifactTestMake("pdf", "r.pdf");
        refreshable.refreshUrl = QStringLiteral("https://vendor.test/refresh/1");
        BoundArtifact imageWithRefresh = artifactTestMake("image", "r.png");
        imageWithRefresh.refreshUrl = QStringLiteral("https://vendor.test/refresh/2");
        QTest::newRow("a link: fresh, then open") << artifactTestMake("pdf", "a.pdf", QStringLiteral("https://f.test/a.pdf"))
            << "" << "" << "" << QStringList { "withFreshUrl a1 c1", "open https://f.test/a.pdf" } << false;
        QTest::newRow("a link, no fresh result: nothing") << artifactTestMake("pdf", "a.pdf", QStringLiteral("https://f.test/a.pdf"))
            << "none" << "" << "" << QStringList { "withFreshUrl a1 c1" } << false;
        QTest::newRow("image re-resolved with a link") << artifactTestMake("image", "i.png")
            << "https://f.test/new.png" << "" << "" << QStringList { "withFreshUrl a1 c1", "open https://f.test/new.png" } << false;
        QTest::newRow("image re-resolved without a link: signed link by id") << artifactTestMake("image", "i.png")
            << "" << "https://f.test/signed.png" << ""
            << QStringList { "withFreshUrl a1 c1", "refreshSignedUrl a1 -", "open https://f.test/signed.png" } << false;
        QTest::newRow("image re-resolve gives nothing: stop") << artifactTestMake("image", "i.png")
            << "none" << "https://f.test/signed.png" << "" << QStringList { "withFreshUrl a1 c1" } << false;
        QTest::newRow("refresh address first") << refreshable << "" << "https://f.test/signed" << "https://f.test/vendor"
            << QStringList { "refreshVendorLink https://vendor.test/refresh/1", "open https://f.test/vendor" } << false;
        QTest::newRow("an image with a refresh address is not re-resolved") << imageWithRefresh << "" << "" << "https://f.test/v.png"
            << QStringList { "refreshVendorLink https://vendor.test/refresh/2", "open https://f.test/v.png" } << false;
        QTest::newRow("no link by id: the time-out toast") << artifactTestMake("pdf", "a.pdf")
            << "" << "" << "" << QStringList { "refreshSignedUrl a1 -" } << true;
        QTest::newRow("image with no link, no refresh and no id: the toast") << artifactTestMake("image", "i.png", std::nullopt, QString())
            << "" << "" << "" << QStringList {} << true;
    }

    void openOrder()
    {
        QFETCH(BoundArtifact, artifact);
        QFETCH(QString, freshLink);
        QFETCH(QString, signedLink);
        QFETCH(QString, vendorLink);
        QFETCH(QStringList, log);
        QFETCH(bool, toast);
        FakePanel panel;
        panel.install();
        if (freshLink == QLatin1StringView("none")) {
            panel.freshNone = true;
        } else if (!freshLink.isEmpty()) {
            panel.fresh = artifact;
            panel.fresh->downloadUrl = freshLink;
        }
        if (!signedLink.isEmpty())
            panel.signedLink = signedLink;
        if (!vendorLink.isEmpty())
            panel.vendorLink = vendorLink;
        QWidget context;
        QVERIFY(testing_kit::showAt(&context, QSize(300, 200)));
        artifactTestOpen(&context, artifact);
        QCOMPARE(panel.log, log);
        for (const std::optional<QString>& from : panel.openedFrom)
            QCOMPARE(from, std::optional<QString>("c1"));
        QCOMPARE(ToastQueue::instance().items().size(), qsizetype(toast ? 1 : 0));
        if (toast) {
            QCOMPARE(ToastQueue::instance().items().first()->title, QStringLiteral("This file's link timed out."));
            QCOMPARE(ToastQueue::instance().items().first()->message,
                std::optional<QString>("Couldn't refresh it right now. Try again in a moment."));
        }
    }

    // A view removed while its call waits: nothing opens and no toast shows.
    void removedViewEndsTheCall()
    {
        FakePanel panel;
        panel.gate = Completer<bool>();
        panel.install();
        auto* card = new ArtifactMessageCard(artifactTestMake("pdf", "a.pdf", QStringLiteral("https://f.test/a.pdf")));
        QVERIFY(testing_kit::showAt(card, QSize(400, 100)));
        testing_kit::click(card);
        QCOMPARE(panel.log, QStringList { "withFreshUrl a1 c1" });
        delete card;
        panel.gate->complete(true);
        testing_kit::drainEvents();
        QCOMPARE(panel.opened.size(), 0);
        QCOMPARE(ToastQueue::instance().items().size(), qsizetype(0));
    }

    // The card follows the panel: selected while it is shown with the card's artifact open.
    void selectionFollowsThePanel()
    {
        FakePanel panel;
        panel.install();
        ArtifactMessageCard card(artifactTestMake("pdf", "a.pdf", QStringLiteral("https://f.test/a.pdf")));
        ArtifactMessageCard noId(artifactTestMake("pdf", "b.pdf", QStringLiteral("https://f.test/b.pdf"), QString()));
        QVERIFY(!card.isSelected());
        panel.openId = QStringLiteral("a1");
        ArtifactPanelCalls::notifyChanged();
        QVERIFY(!card.isSelected());
        panel.shown = true;
        ArtifactPanelCalls::notifyChanged();
        QVERIFY(card.isSelected());
        panel.openId = QString();
        ArtifactPanelCalls::notifyChanged();
        QVERIFY(!noId.isSelected());
        QVERIFY(!card.isSelected());

        // Enter on the focused card opens it like a click; the file name shows over the texts.
        QVERIFY(testing_kit::showAt(&card, QSize(400, 100)));
        card.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&card, Qt::Key_Return);
        testing_kit::drainEvents();
        QCOMPARE(panel.opened.size(), 1);
        QCOMPARE(card.tooltipAt(QPoint(ArtifactMessageCard::kPadding + ArtifactMessageCard::kChipSize + 20, card.height() / 2)),
            QStringLiteral("a.pdf"));
        QCOMPARE(card.tooltipAt(QPoint(2, 2)), QString());
    }

    // A failed inline image asks once for a fresh link; an equal link changes nothing, a new one reloads.
    void inlineImageRefreshesOnce()
    {
        FakePanel panel;
        panel.install();
        const QString dead = QStringLiteral("http://127.0.0.1:1/dead.png");
        panel.signedLink = dead;
        InlineArtifactImage same(artifactTestMake("image", "photo.png", dead));
        // The refused connection may fail the load while the window is still being shown.
        QSignalSpy sameSettled(&same, &InlineArtifactImage::refreshSettled);
        QVERIFY(testing_kit::showAt(&same, QSize(400, 400)));
        QTRY_COMPARE(sameSettled.count(), 1);
        QCOMPARE(panel.log, QStringList { "refreshSignedUrl a1 c1" });
        QVERIFY(same.refreshSpent());
        QTRY_VERIFY(same.image() && same.image()->failureCard());
        QCOMPARE(same.image()->failureCard()->label(), QStringLiteral("photo.png"));

        panel.log.clear();
        const QString other = QStringLiteral("http://127.0.0.1:1/other.png");
        panel.signedLink = other;
        InlineArtifactImage renewed(artifactTestMake("image", "photo.png", dead));
        QSignalSpy renewedSettled(&renewed, &InlineArtifactImage::refreshSettled);
        QVERIFY(testing_kit::showAt(&renewed, QSize(400, 400)));
        QTRY_COMPARE(renewedSettled.count(), 1);
        QCOMPARE(renewed.url(), other);
        // The new link fails too: the refresh is spent, so no second request.
        QTRY_VERIFY(renewed.image() && renewed.image()->params().src == other && renewed.image()->failureCard());
        testing_kit::drainEvents();
        QCOMPARE(panel.log, QStringList { "refreshSignedUrl a1 c1" });

        // A new artifact whose link changed makes the refresh available again.
        renewed.setArtifact(artifactTestMake("image", "photo.png", QStringLiteral("http://127.0.0.1:1/third.png")));
        QVERIFY(!renewed.refreshSpent());
        QCOMPARE(renewed.url(), QStringLiteral("http://127.0.0.1:1/third.png"));
        QTRY_COMPARE(renewedSettled.count(), 2);
        QCOMPARE(panel.log.size(), 2);
    }

    // Inside a studio thread a card does not open; kinds the studio takes get "Use this" and "Try again".
    void studioThread()
    {
        FakePanel panel;
        panel.install();
        QList<BoundArtifact> used;
        int again = 0;
        StudioOrloScope scope({ [&](const BoundArtifact& a) { used << a; }, [&] { ++again; },
            [](const QString& kind) { return kind != QLatin1StringView("video"); } });
        auto* layout = new QVBoxLayout(&scope);
        auto* video = new ArtifactMessageCard(artifactTestMake("video", "cut.mp4", QStringLiteral("https://f.test/cut.mp4")), &scope);
        auto* deck = new ArtifactMessageCard(artifactTestMake("deck", "pitch.deck", QStringLiteral("https://f.test/p")), &scope);
        layout->addWidget(video);
        layout->addWidget(deck);
        QVERIFY(testing_kit::showAt(&scope, QSize(500, 400)));
        QVERIFY(!video->actions());
        QVERIFY(!video->opensOnClick());
        testing_kit::click(video);
        testing_kit::drainEvents();
        QCOMPARE(panel.opened.size(), 0);

        QVERIFY(deck->actions());
        auto* use = deck->actions()->findChild<PrimaryButton*>();
        auto* retry = deck->actions()->findChild<TextActionButton*>();
        QVERIFY(use && retry);
        QCOMPARE(use->height(), 44);
        testing_kit::click(use);
        testing_kit::click(retry);
        QCOMPARE(used.size(), 1);
        QCOMPARE(used.first().fileName, QStringLiteral("pitch.deck"));
        QCOMPARE(again, 1);
        QCOMPARE(panel.opened.size(), 0);
        QVERIFY(deck->height() >= deck->heightForWidth(deck->width()));
    }

    // The default vendor link refresh reads "url" of the answer's data; any failure gives nothing.
    void vendorLinkRefresh()
    {
        ApiSessionFixture fx;
        fx.service.route("GET", "/artifacts/a1/refresh", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject { { "status", "success" }, { "data", QJsonObject { { "url", "https://cdn.test/a1?sig=2" } } } });
        });
        fx.service.route("GET", "/artifacts/empty/refresh", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject { { "status", "success" }, { "data", QJsonObject { { "url", "" } } } });
        });
        fx.service.route("GET", "/artifacts/down/refresh", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(500, QStringLiteral("down"));
        });
        auto refresh = [&](const QString& path) {
            return fx.run(ArtifactPanelCalls::instance().refreshVendorLink(ApiHttpClient::url(path)));
        };
        QCOMPARE(refresh("/artifacts/a1/refresh"), std::optional<QString>("https://cdn.test/a1?sig=2"));
        QCOMPARE(refresh("/artifacts/empty/refresh"), std::nullopt);
        QCOMPARE(refresh("/artifacts/down/refresh"), std::nullopt);
        QCOMPARE(fx.sink.titles(), QStringList {});
    }
};

QUENBY_TEST(ArtifactCardTest)

#include "artifact_card_test.moc"
