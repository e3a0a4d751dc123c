#include "event_helpers.h"
#include "preview_testing.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/artifact_panel/read_only_artifacts.h"
#include "widgets/artifact_formats/preview/deck_artifact_view.h"
#include "widgets/artifact_formats/preview/preview_web_area.h"

#include <QTest>

// The deck preview over a fake web view whose scripts answer the slide counter the test sets.
class DeckPreviewTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        PreviewLinkHooks::reset();
        asked_ = 0;
        fresh_.clear();
        PreviewLinkHooks::instance().refreshSignedUrl = [this](QString) -> QCoro::Task<std::optional<QString>> {
            ++asked_;
            co_return fresh_.isEmpty() ? std::nullopt : std::optional<QString>(fresh_.takeFirst());
        };
    }
    void cleanup() { PreviewLinkHooks::reset(); }

    void presentationAddress()
    {
        QCOMPARE(DeckArtifactView::presentUrl(QStringLiteral("https://f.example/pitch.vuvoz.html?sig=1")),
                 QStringLiteral("https://f.example/pitch.vuvoz.html?sig=1#present"));
        QCOMPARE(DeckArtifactView::presentUrl(QStringLiteral("https://f.example/pitch.vuvoz.html#slide-3")),
                 QStringLiteral("https://f.example/pitch.vuvoz.html#slide-3"));
    }

    // The page loads in presentation mode with its chrome hidden; the counter decides the zones, and the arrow keys
    // step the page once a web view exists.
    void stepsAndCounter()
    {
        PreviewWebViews webs;
        DeckArtifactView view(deck());
        QVERIFY(testing_kit::showAt(&view, QSize(480, 320)));
        PreviewFakeWebView* web = webs.last();
        QVERIFY(web);
        QCOMPARE(web->loaded, QList<QUrl> { QUrl(QStringLiteral("https://f.example/pitch.vuvoz.html?sig=1#present")) });
        QVERIFY(web->settings.autoplayMedia);
        QCOMPARE(web->documentStartScripts().size(), 1);
        QVERIFY(web->documentStartScripts().first().contains(QStringLiteral("#vuvoz-splash{display:none!important}.ed-topbar")));
        QVERIFY(view.area()->isLoadingShown());
        QVERIFY(!view.previousZone()->isVisibleTo(&view));

        web->answer = [](const QString&) { return QVariant(QStringLiteral("1/12")); };
        emit web->loadStopped();
        QCOMPARE(view.slideNumber(), std::optional<int>(1));
        QVERIFY(!view.previousEnabled());
        QVERIFY(view.nextEnabled());
        QVERIFY(view.nextZone()->isVisibleTo(&view));

        web->answer = [](const QString& script) {
            return QVariant(script.contains(QStringLiteral("ArrowRight")) ? QStringLiteral("12 / 12") : QStringLiteral("12/12"));
        };
        QTest::keyClick(&view, Qt::Key_Right);
        QVERIFY(web->scripts.last().contains(QStringLiteral("keyCode:39")));
        // "12 / 12" is not the shape the step reports: nothing changes.
        QCOMPARE(view.slideNumber(), std::optional<int>(1));
        web->answer = [](const QString&) { return QVariant(QStringLiteral("12/12")); };
        testing_kit::click(view.nextZone());
        QCOMPARE(view.slideNumber(), std::optional<int>(12));
        QVERIFY(view.previousEnabled());
        QVERIFY(!view.nextEnabled());
        const int before = int(web->scripts.size());
        testing_kit::click(view.nextZone());
        QCOMPARE(int(web->scripts.size()), before);
        QTest::keyClick(&view, Qt::Key_Left);
        QVERIFY(web->scripts.last().contains(QStringLiteral("keyCode:37")));
        // A page without a counter leaves both zones enabled.
        web->answer = [](const QString&) { return QVariant(); };
        view.retry();
        QVERIFY(view.previousEnabled() && view.nextEnabled());
    }

    // A 404 fails; a 403 renews the link once, and a 403 of the renewed link shows the expired message.
    void failuresAndRenewal()
    {
        PreviewWebViews webs;
        DeckArtifactView failing(deck());
        emit webs.last()->frameHttpError(404, true);
        QCOMPARE(failing.area()->messageShown(), std::optional<QString>(QStringLiteral("Couldn't load this presentation. Try again.")));
        QCOMPARE(asked_, 0);

        fresh_ = { QStringLiteral("https://f.example/pitch.vuvoz.html?sig=2") };
        DeckArtifactView view(deck());
        emit webs.last()->frameHttpError(403, true);
        QTRY_COMPARE(view.generation(), 1);
        QCOMPARE(webs.last()->loaded.value(0), QUrl(QStringLiteral("https://f.example/pitch.vuvoz.html?sig=2#present")));
        emit webs.last()->frameHttpError(403, true);
        QCOMPARE(asked_, 1);
        QCOMPARE(view.area()->messageShown(), std::optional<QString>(QStringLiteral("This preview timed out. Refresh to reload it.")));
        // Retry keeps the renewed link and may renew again.
        view.retry();
        QCOMPARE(view.currentUrl(), QStringLiteral("https://f.example/pitch.vuvoz.html?sig=2"));
        QVERIFY(!view.renewalTried());
        emit webs.last()->frameLoadError(QStringLiteral("a picture"), false);
        QVERIFY(!view.isFailed());
    }

    void arrowKeysWithoutWebViewDoNothing()
    {
        PreviewWebSurface::factory() = [](const EmbeddedWebSettings&, QWidget*) -> EmbeddedWebView* { return nullptr; };
        DeckArtifactView view(deck());
        view.navigate(true);
        QTRY_VERIFY(view.isFailed());
        PreviewWebSurface::factory() = {};
    }

private:
    static std::shared_ptr<DeckArtifact> deck()
    {
        return std::make_shared<DeckArtifact>(QStringLiteral("deck-1"), QStringLiteral("Pitch"),
                                              QStringLiteral("https://f.example/pitch.vuvoz.html?sig=1"), std::nullopt);
    }

    int asked_ = 0;
    QStringList fresh_;
};

QUENBY_TEST(DeckPreviewTest)

#include "deck_preview_test.moc"
