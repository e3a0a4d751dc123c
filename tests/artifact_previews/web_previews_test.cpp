#include "api_session_fixture.h"
#include "event_helpers.h"
#include "preview_testing.h"
#include "seed_artifact_previews.h"
#include "local_service_seeds.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "platform/url_launcher.h"
#include "services/artifact_panel/read_only_artifacts.h"
#include "widgets/artifact_formats/preview/document_previews.h"
#include "widgets/artifact_formats/preview/preview_web_area.h"
#include "widgets/artifact_formats/preview/preview_support.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

// The PDF and magazine previews over a fake web view; the link refresh answers the addresses the test lists.
class WebPreviewsTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        ToastQueue::instance().reset();
        PreviewLinkHooks::reset();
        asked_ = 0;
        fresh_.clear();
        PreviewLinkHooks::instance().refreshArtifactUrl = [this](std::optional<QString> backendId,
                                                                 std::optional<QString> refreshUrl) -> QCoro::Task<std::optional<QString>> {
            if (!backendId && !refreshUrl)
                co_return std::nullopt;
            ++asked_;
            co_return fresh_.isEmpty() ? std::nullopt : std::optional<QString>(fresh_.takeFirst());
        };
        PreviewLinkHooks::instance().refreshSignedUrl = [this](QString) -> QCoro::Task<std::optional<QString>> {
            ++asked_;
            co_return fresh_.isEmpty() ? std::nullopt : std::optional<QString>(fresh_.takeFirst());
        };
    }
    void cleanup() { PreviewLinkHooks::reset(); }

    // 403: one refresh and a fresh web view on the new address; a second 403 shows the expired message, whose
    // "Try again" refreshes again.
    void pdfExpiryHealsOnce()
    {
        PreviewWebViews webs;
        fresh_ = { QStringLiteral("https://files.example/brief.pdf?sig=2"), QStringLiteral("https://files.example/brief.pdf?sig=3") };
        PdfArtifactView view(std::make_shared<PdfArtifact>(QStringLiteral("https://files.example/brief.pdf?sig=1")), QStringLiteral("doc-1"),
                             std::nullopt);
        QVERIFY(testing_kit::showAt(&view, QSize(400, 500)));
        QCOMPARE(webs.count(), 1);
        QVERIFY(webs.last()->settings.transparentBackground);
        QCOMPARE(webs.last()->loaded, QList<QUrl> { QUrl(QStringLiteral("https://files.example/brief.pdf?sig=1")) });
        QVERIFY(view.area()->isLoadingShown());

        emit webs.last()->frameHttpError(403, true);
        QTRY_COMPARE(webs.count(), 2);
        QCOMPARE(asked_, 1);
        QCOMPARE(view.reloadCounter(), 1);
        QCOMPARE(webs.last()->loaded.value(0), QUrl(QStringLiteral("https://files.example/brief.pdf?sig=2")));
        QVERIFY(view.isLoading());

        emit webs.last()->frameHttpError(403, true);
        QVERIFY(view.isExpired());
        QCOMPARE(view.area()->messageShown(), std::optional<QString>(QStringLiteral("This preview timed out. Refresh to reload it.")));
        QVERIFY(!view.area()->webView());
        QCOMPARE(asked_, 1);

        testing_kit::click(view.area()->message()->retryButton());
        QTRY_COMPARE(webs.count(), 3);
        QCOMPARE(asked_, 2);
        QVERIFY(!view.isExpired());
        QCOMPARE(webs.last()->loaded.value(0), QUrl(QStringLiteral("https://files.example/brief.pdf?sig=3")));

        // "Copy link" copies the refreshed address.
        testing_kit::click(view.copyLinkButton());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://files.example/brief.pdf?sig=3"));
        QCOMPARE(previewToasts(), QStringList { "Link copied | " });
    }

    void pdfWithoutHealingExpiresAtOnce()
    {
        PreviewWebViews webs;
        PdfArtifactView view(std::make_shared<PdfArtifact>(QStringLiteral("https://files.example/brief.pdf")), std::nullopt, std::nullopt);
        emit webs.last()->frameHttpError(401, true);
        QVERIFY(view.isExpired());
        QCOMPARE(asked_, 0);
    }

    // A 500 shows the failure; "Try again" loads the same address in a fresh web view. Failures inside the page
    // change nothing, and a finished load shows the page.
    void pdfFailureAndRetry()
    {
        PreviewWebViews webs;
        PdfArtifactView view(std::make_shared<PdfArtifact>(QStringLiteral("https://files.example/brief.pdf")), QStringLiteral("doc-1"),
                             std::nullopt);
        emit webs.last()->frameLoadError(QStringLiteral("picture failed"), false);
        emit webs.last()->frameHttpError(404, false);
        QVERIFY(view.isLoading());
        QVERIFY(!view.isFailed());
        emit webs.last()->frameHttpError(500, true);
        QVERIFY(view.isFailed());
        QCOMPARE(view.area()->messageShown(), std::optional<QString>(QStringLiteral("Couldn't load this PDF. Try again.")));
        view.retry();
        QCOMPARE(webs.count(), 2);
        QCOMPARE(webs.last()->loaded.value(0), QUrl(QStringLiteral("https://files.example/brief.pdf")));
        emit webs.last()->loadStopped();
        QVERIFY(!view.isLoading());
        QVERIFY(!view.area()->isLoadingShown());
        QCOMPARE(view.area()->messageShown(), std::nullopt);
        QCOMPARE(asked_, 0);
    }

    void openInBrowserTakesWebAddressesOnly()
    {
        PreviewWebViews webs;
        PreviewLinkHooks::reset();
        QList<QUrl> launched;
        UrlLauncherGuard guard(launched);
        PdfArtifactView web(std::make_shared<PdfArtifact>(QStringLiteral("http://127.0.0.1:9/brief.pdf")), std::nullopt, std::nullopt);
        web.openExternally();
        PdfArtifactView file(std::make_shared<PdfArtifact>(QStringLiteral("file:///etc/passwd")), std::nullopt, std::nullopt);
        file.openExternally();
        QCOMPARE(launched, QList<QUrl> { QUrl(QStringLiteral("http://127.0.0.1:9/brief.pdf")) });
    }

    // A magazine whose refreshed link expires again shows the expired message; "Try again" reloads the last
    // refreshed address without asking.
    void magazineHealsOnceUntilRetry()
    {
        PreviewWebViews webs;
        fresh_ = { QStringLiteral("https://files.example/spring.magazine.html?sig=2") };
        auto magazine = std::make_shared<MagazineArtifact>(QStringLiteral("mag-1"), QStringLiteral("Spring"),
                                                           QStringLiteral("https://files.example/spring.magazine.html?sig=1"), std::nullopt);
        MagazineArtifactView view(magazine);
        QVERIFY(testing_kit::showAt(&view, QSize(400, 500)));
        emit webs.last()->frameHttpError(410, true);
        QTRY_COMPARE(webs.count(), 2);
        QCOMPARE(view.currentUrl(), QStringLiteral("https://files.example/spring.magazine.html?sig=2"));
        emit webs.last()->frameHttpError(403, true);
        QVERIFY(view.isExpired());
        QCOMPARE(view.area()->messageShown(), std::optional<QString>(QStringLiteral("This preview timed out. Refresh to reload it.")));
        view.retry();
        QCOMPARE(webs.count(), 3);
        QCOMPARE(webs.last()->loaded.value(0), QUrl(QStringLiteral("https://files.example/spring.magazine.html?sig=2")));
        QCOMPARE(asked_, 1);
        emit webs.last()->frameLoadError(QStringLiteral("offline"), true);
        QCOMPARE(view.area()->messageShown(), std::optional<QString>(QStringLiteral("Couldn't load this issue. Try again.")));
    }

    // Export: saved as "<title>.pdf"; a cancelled dialog says nothing; an unavailable export words the server's reason.
    void magazineExport()
    {
        ApiSessionFixture fx;
        fx.storeTokens(QStringLiteral("a1"), QStringLiteral("r1"), 3600 * 1000);
        seedArtifactPreviews(fx.service, LocalHost::General);
        PreviewSaveDialog dialog;
        QWidget anchor;
        QVERIFY(testing_kit::showAt(&anchor, QSize(300, 200)));
        auto magazine = std::make_shared<MagazineArtifact>(QString::fromLatin1(kPreviewSeedMagazine), QStringLiteral("Spring issue"),
                                                           QStringLiteral("https://files.example/m.html"), std::nullopt);

        dialog.cancel = true;
        QCoro::waitFor(exportMagazinePdf(&anchor, magazine, QStringLiteral("Spring issue")));
        QCOMPARE(dialog.asked, QStringList { "Save document|Spring issue.pdf|pdf" });
        QCOMPARE(previewToasts(), QStringList());

        dialog.cancel = false;
        QCoro::waitFor(exportMagazinePdf(&anchor, magazine, QStringLiteral("Spring issue")));
        QCOMPARE(previewToasts(), QStringList { "Saved | " });
        QFile saved(dialog.folder.filePath(QStringLiteral("Spring issue.pdf")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().startsWith("%PDF"));

        int shown = int(previewToasts().size());
        fx.service.route("POST", "/documents/magazine/:id/export", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(503, QStringLiteral("The printer is asleep."));
        });
        QCoro::waitFor(exportMagazinePdf(&anchor, magazine, QStringLiteral("Spring issue")));
        QCOMPARE(previewToasts(shown), QStringList { "Couldn't export this issue | The printer is asleep." });

        // An empty answer is no PDF.
        shown = int(previewToasts().size());
        fx.service.route("POST", "/documents/magazine/:id/export", [](const StandInRequest&, StandInReply& reply) {
            reply.send(200, QByteArray(), "application/pdf");
        });
        QCoro::waitFor(exportMagazinePdf(&anchor, magazine, QStringLiteral("Spring issue")));
        QCOMPARE(previewToasts(shown), QStringList { "Couldn't export this issue | This issue could not be exported right now." });
    }

private:
    // Routes the system opener into a list for the test's length.
    struct UrlLauncherGuard {
        explicit UrlLauncherGuard(QList<QUrl>& into)
        {
            UrlLauncher::setHandler([&into](const QUrl& url) {
                into.append(url);
                return true;
            });
        }
        ~UrlLauncherGuard() { UrlLauncher::setHandler({}); }
    };

    int asked_ = 0;
    QStringList fresh_;
};

QUENBY_TEST(WebPreviewsTest)

#include "web_previews_test.moc"
