#include "controller_fixture.h"
#include "event_helpers.h"
#include "test_registry.h"

#include "services/artifact_panel/markdown_buffer.h"
#include "services/artifact_panel/read_only_artifacts.h"
#include "services/http/api_http_client.h"
#include "toolkit/preferences.h"

#include <QUrl>

class ArtifactControllerOpenTest : public QObject {
    Q_OBJECT
private slots:
    void ofTwoOverlappingOpensOnlyTheLaterShows()
    {
        ControllerFixture f;
        f.fx.service.route("GET", "/files/slow.md", [](const StandInRequest&, StandInReply& reply) {
            reply.sendLater(150, [](StandInReply& later) { later.send(200, "# slow"); });
        });
        f.serveText(QStringLiteral("/files/fast.md"), "# fast");
        testing_kit::AnswerWatch slowAnswer(QStringLiteral("/files/slow.md"));

        auto first = startAsync(f.c().openFromUrl(f.url(QStringLiteral("/files/slow.md"))));
        QVERIFY(f.fx.service.waitForRequest("GET", "/files/slow.md"));
        auto second = f.finish(f.c().openFromUrl(f.url(QStringLiteral("/files/fast.md"))));
        QVERIFY(second->value);
        QVERIFY(slowAnswer.wait());
        QTRY_VERIFY(first->done);

        QVERIFY(!first->failure);
        QCOMPARE(f.c().current()->title, QStringLiteral("fast.md"));
        auto* buffer = dynamic_cast<MarkdownBuffer*>(f.c().current()->artifact.get());
        QVERIFY(buffer);
        QCOMPARE(buffer->text(), QStringLiteral("# fast"));
        QVERIFY(!f.c().isLoading());
        QVERIFY(!f.c().error());
        QVERIFY(!f.c().loadFailure());
    }

    void mediaOpensFromItsLinkWithoutAFetch()
    {
        ControllerFixture f;
        f.fx.service.route("GET", "/media/*", [](const StandInRequest&, StandInReply& reply) { reply.send(200, "x"); });
        f.finish(f.c().openFromUrl(f.url(QStringLiteral("/media/clip.mp4?sig=abc"))));

        QVERIFY(f.c().current());
        auto* video = dynamic_cast<VideoArtifact*>(f.c().current()->artifact.get());
        QVERIFY(video);
        QCOMPARE(f.c().current()->title, QStringLiteral("clip.mp4"));
        QVERIFY(f.c().current()->formatHint == DocumentFormat::video);
        QVERIFY(!f.c().editSession());
        QVERIFY(f.column.value());
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(f.fx.service.requestsTo("GET", "/media/clip.mp4").isEmpty());
    }

    void anExpiredOwnDocumentIsFetchedOnceMoreWithARenewedLink()
    {
        ControllerFixture f;
        f.fx.service.route("GET", "/documents/doc1/file", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(403, QStringLiteral("expired"));
        });
        const QString signedUrl = f.url(QStringLiteral("/signed/doc1.md?sig=fresh"));
        f.fx.service.route("GET", "/conversations/c1/artifacts", [signedUrl](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject { { "artifacts", QJsonArray { QJsonObject {
                { "artifactId", "doc1" }, { "kind", "markdown" }, { "fileName", "Plan.md" }, { "role", "CREATED" },
                { "downloadUrl", signedUrl } } } } });
        });
        f.serveText(QStringLiteral("/signed/doc1.md"), "# renewed");

        ArtifactOpenOptions options;
        options.openedFromConversationId = QStringLiteral("c1");
        auto result = f.finish(f.c().openFromUrl(f.url(QStringLiteral("/documents/doc1/file")), options));

        QVERIFY2(!result->failure, qPrintable(controllerFailureText(result->failure)));
        QCOMPARE(f.fx.service.requestsTo("GET", "/documents/doc1/file").size(), 1);
        QCOMPARE(f.fx.service.requestsTo("GET", "/signed/doc1.md").size(), 1);
        QVERIFY(!f.fx.service.lastRequest("GET", "/signed/doc1.md")->hasHeader("authorization"));
        QCOMPARE(f.c().current()->backendArtifactId, QStringLiteral("doc1"));
        QCOMPARE(sourceUrl(f.c().current()->source), signedUrl);
        QCOMPARE(dynamic_cast<MarkdownBuffer*>(f.c().current()->artifact.get())->text(), QStringLiteral("# renewed"));
    }

    void anExpiredLinkThatCannotBeRenewedSaysSo()
    {
        ControllerFixture f;
        f.fx.service.route("GET", "/documents/doc2/file", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(403, QStringLiteral("expired"));
        });
        f.fx.service.route("GET", "/documents/doc2/versions", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonArray {});
        });
        auto result = f.finish(f.c().openFromUrl(f.url(QStringLiteral("/documents/doc2/file"))));

        QVERIFY(result->failure);
        QCOMPARE(f.fx.service.requestsTo("GET", "/documents/doc2/file").size(), 1);
        QCOMPARE(f.fx.service.requestsTo("GET", "/documents/doc2/versions").size(), 1);
        QVERIFY(!f.c().current());
        QCOMPARE(f.c().error(), QString::fromLatin1(ArtifactPanelController::kExpiredLinkMessage));
        QVERIFY(!f.c().isLoading());
        QVERIFY(f.c().isShown());
    }

    void aFailedLoadOverAnOpenArtifactLeavesItOpenWithAFailure()
    {
        ControllerFixture f;
        f.serveText(QStringLiteral("/files/a.md"), "a");
        f.fx.service.route("GET", "/files/missing.md", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(500, QStringLiteral("boom"));
        });
        f.finish(f.c().openFromUrl(f.url(QStringLiteral("/files/a.md"))));
        auto failed = f.finish(f.c().openFromUrl(f.url(QStringLiteral("/files/missing.md"))));

        QVERIFY(failed->failure);
        QCOMPARE(f.c().current()->title, QStringLiteral("a.md"));
        QVERIFY(f.c().loadFailure());
        QCOMPARE(f.c().loadFailureLabel(), QStringLiteral("missing.md"));
        QVERIFY(!f.c().error());
        f.c().dismissLoadFailure();
        QVERIFY(!f.c().loadFailure());
    }

    void cancellingALoadOnAHiddenPanelHidesItAgain()
    {
        ControllerFixture f;
        f.serveText(QStringLiteral("/files/a.md"), "a");
        f.finish(f.c().openFromUrl(f.url(QStringLiteral("/files/a.md"))));
        f.c().setVisibility(false);
        f.column.setValue(false);

        f.c().beginLoading(QStringLiteral("Report"));
        QVERIFY(f.c().isVisible());
        QVERIFY(f.column.value());
        f.c().cancelLoading();
        QVERIFY(!f.c().isVisible());
        QVERIFY(!f.column.value());

        // An error while no load runs is shown only when none is shown yet.
        f.c().cancelLoading(QStringLiteral("first"));
        QCOMPARE(f.c().loadFailure(), QStringLiteral("first"));
        f.c().cancelLoading(QStringLiteral("second"));
        QCOMPARE(f.c().loadFailure(), QStringLiteral("first"));
    }

    void closingOnAClosedPanelDoesNothing()
    {
        ControllerFixture f;
        QSignalSpy changes(f.controller.get(), &ChangeNotifier::changed);
        f.c().close();
        QCOMPARE(changes.size(), 0);
        QCOMPARE(f.c().loadGeneration(), 0);
    }

    void leavingTheConversationClosesAfterTheFrameUnlessSomethingNewerOpened()
    {
        ControllerFixture f;
        f.serveText(QStringLiteral("/files/a.md"), "a");
        f.c().setActiveConversation(QStringLiteral("A"));
        f.finish(f.c().openFromUrl(f.url(QStringLiteral("/files/a.md"))));
        f.c().setActiveConversation(QStringLiteral("B"));
        QVERIFY(f.c().current());
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(!f.c().current());
        QVERIFY(!f.column.value());

        f.finish(f.c().openFromUrl(f.url(QStringLiteral("/files/a.md"))));
        f.c().setActiveConversation(QStringLiteral("C"));
        f.c().openVideo(f.url(QStringLiteral("/media/v.mp4")));
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(f.c().current());
        QCOMPARE(f.c().current()->title, QStringLiteral("v.mp4"));
    }

    void theWidthIsStoredAndReadBack()
    {
        ControllerFixture f;
        f.c().setWidth(512.5);
        QCOMPARE(Preferences::instance().doubleValue(QString::fromLatin1(ArtifactPanelController::kWidthPreference)), 512.5);
        ArtifactPanelController next;
        QVERIFY(!next.width());
        QTRY_COMPARE(next.width(), 512.5);
    }

    void documentIdsComeOnlyFromOwnHosts_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("id");
        const QString own = QUrl(ApiHttpClient::baseUrlFor(MicroserviceHost::Api)).host();
        QTest::newRow("own host") << QStringLiteral("http://%1/documents/d7/content").arg(own) << QStringLiteral("d7");
        QTest::newRow("version prefix") << QStringLiteral("http://%1/v2/documents/d8/x").arg(own) << QStringLiteral("d8");
        QTest::newRow("available") << QStringLiteral("http://%1/documents/available/x").arg(own) << QString();
        QTest::newRow("localhost") << QStringLiteral("http://localhost:8080/documents/d9/x") << QStringLiteral("d9");
        QTest::newRow("last segment") << QStringLiteral("http://localhost/documents") << QString();
        QTest::newRow("brand word in a foreign host") << QStringLiteral("https://quenby.evil.example/documents/d1/x") << QString();
        QTest::newRow("foreign host") << QStringLiteral("https://storage.example/documents/d1/x") << QString();
    }
    void documentIdsComeOnlyFromOwnHosts()
    {
        ControllerFixture f;
        QFETCH(QString, url);
        QFETCH(QString, id);
        QCOMPARE(ArtifactPanelController::documentIdFromUrl(url).value_or(QString()), id);
    }

    void titlesComeFromTheLastPathPiece()
    {
        QCOMPARE(ArtifactPanelController::titleFromPath(QStringLiteral("https://h/a/My%20Plan.md?sig=1#x")),
                 QStringLiteral("My%20Plan.md"));
        QCOMPARE(ArtifactPanelController::titleFromPath(QStringLiteral("C:\\files\\notes.txt")), QStringLiteral("notes.txt"));
        QCOMPARE(ArtifactPanelController::titleFromPath(QStringLiteral("/?x")), QStringLiteral("Document"));
    }
};

QUENBY_TEST(ArtifactControllerOpenTest)

#include "controller_open_test.moc"
