#include "api_session_fixture.h"
#include "event_helpers.h"
#include "preview_testing.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/artifact_panel/artifact_player.h"
#include "services/artifact_panel/read_only_artifacts.h"
#include "theme/primary_button.h"
#include "toolkit/image_loader.h"
#include "widgets/artifact_formats/preview/media_artifact_views.h"

#include <QBuffer>
#include <QImage>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

namespace {

QByteArray mediaTestPng()
{
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A video player that fails every address holding "bad", and starts the others.
class MediaTestPlayer : public ArtifactVideoPlayer {
public:
    using ArtifactVideoPlayer::ArtifactVideoPlayer;
    void initialize(const QString& url) override
    {
        QTimer::singleShot(0, this, [this, url] {
            if (url.contains(QLatin1String("bad")))
                emit initFailed(QStringLiteral("could not play"));
            else
                emit initialized();
        });
    }
    void play() override { playing_ = true; }
    void pause() override { playing_ = false; }
    bool isPlaying() const override { return playing_; }
    bool hasCompleted() const override { return false; }
    qint64 durationMs() const override { return 3725000; }
    qint64 positionMs() const override { return 65000; }

private:
    bool playing_ = true;
};

} // namespace

class MediaViewsTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        fx_->storeTokens(QStringLiteral("a1"), QStringLiteral("r1"), 3600 * 1000);
        ToastQueue::instance().reset();
        PreviewLinkHooks::reset();
        ImageLoader::instance().clear();
        refreshes_ = 0;
        // The picture answers 403 until its signature is the latest one handed out; "renewFails" makes the
        // refresh hand out links that stay expired.
        fx_->service.route("GET", "/pictures/:name", [this](const StandInRequest& request, StandInReply& reply) {
            if (request.queryItem(QStringLiteral("sig")) != QString::number(signature_) || renewFails_) {
                reply.send(403, "expired", "text/plain");
                return;
            }
            reply.send(200, mediaTestPng(), "image/png");
        });
        fx_->service.route("GET", "/links/refresh/:name", [this](const StandInRequest& request, StandInReply& reply) {
            ++refreshes_;
            ++signature_;
            reply.sendData(QJsonObject { { "url", fx_->service.url(QStringLiteral("/pictures/") + request.param("name")).toString()
                                                      + QStringLiteral("?sig=%1").arg(signature_) } });
        });
        signature_ = 1;
        renewFails_ = false;
    }
    void cleanup()
    {
        ArtifactPlayers::setVideoFactory({});
        PreviewLinkHooks::reset();
        fx_.reset();
    }

    void clockTexts_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "00:00";
        QTest::newRow("65 s") << qint64(65000) << "01:05";
        QTest::newRow("59:59") << qint64(3599000) << "59:59";
        QTest::newRow("1:02:05") << qint64(3725000) << "1:02:05";
        QTest::newRow("negative") << qint64(-5) << "00:00";
    }
    void clockTexts()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(formatMediaClock(ms), text);
    }

    // An expired picture heals once and shows; when the renewed link fails too, the error shows and no second
    // refresh starts.
    void pictureHealsOnce_data()
    {
        QTest::addColumn<bool>("renewFails");
        QTest::newRow("renewed link works") << false;
        QTest::newRow("renewed link expired too") << true;
    }
    void pictureHealsOnce()
    {
        QFETCH(bool, renewFails);
        renewFails_ = renewFails;
        auto artifact = std::make_shared<ImageArtifact>(fx_->service.url(QStringLiteral("/pictures/photo.png?sig=0")).toString());
        ImageArtifactView view(artifact, std::nullopt, QStringLiteral("/links/refresh/photo.png"));
        QVERIFY(testing_kit::showAt(&view, QSize(400, 300)));
        if (renewFails) {
            QTRY_COMPARE(view.state(), ImageArtifactView::State::failed);
            QCOMPARE(view.findChild<QLabel*>(QStringLiteral("MediaErrorText"))->text(), QStringLiteral("Couldn't load image"));
        } else {
            QTRY_COMPARE(view.state(), ImageArtifactView::State::shown);
            QCOMPARE(view.picture().size(), QSize(8, 6));
            QVERIFY(!view.healAttempted());
        }
        testing_kit::drainEvents();
        QCOMPARE(refreshes_, 1);
        QVERIFY(artifact->currentUrl().endsWith(QStringLiteral("sig=2")));
    }

    void withoutHealingTheErrorShowsAtOnce()
    {
        auto artifact = std::make_shared<ImageArtifact>(fx_->service.url(QStringLiteral("/pictures/photo.png?sig=0")).toString());
        ImageArtifactView view(artifact, std::nullopt, std::nullopt);
        QVERIFY(!view.canHeal());
        QTRY_COMPARE(view.state(), ImageArtifactView::State::failed);
        testing_kit::drainEvents();
        QCOMPARE(refreshes_, 0);
    }

    void svgIsKnownWhateverTheCase()
    {
        fx_->service.route("GET", "/drawings/:name", [](const StandInRequest&, StandInReply& reply) {
            reply.send(200, R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"><rect width="20" height="10" fill="red"/></svg>)",
                       "image/svg+xml");
        });
        auto artifact = std::make_shared<ImageArtifact>(fx_->service.url(QStringLiteral("/drawings/LOGO.SVG")).toString());
        ImageArtifactView view(artifact, std::nullopt, std::nullopt);
        QVERIFY(view.isSvgShown());
        QTRY_COMPARE(view.state(), ImageArtifactView::State::shown);
        QVERIFY(!view.picture().isNull());
    }

    // A failing video heals once through the refresh link; a second failure shows the error.
    void videoHealsOnceThenFails()
    {
        ArtifactPlayers::setVideoFactory([](QObject* parent) -> ArtifactVideoPlayer* { return new MediaTestPlayer(parent); });
        int asked = 0;
        PreviewLinkHooks::instance().refreshArtifactUrl = [&asked](std::optional<QString>, std::optional<QString>) -> QCoro::Task<std::optional<QString>> {
            ++asked;
            co_return QStringLiteral("https://files.example/bad-again.mp4");
        };
        auto artifact = std::make_shared<VideoArtifact>(QStringLiteral("https://files.example/bad.mp4"));
        VideoArtifactView view(artifact, QStringLiteral("doc-1"), std::nullopt);
        QVERIFY(testing_kit::showAt(&view, QSize(400, 300)));
        QTRY_COMPARE(view.state(), VideoArtifactView::State::failed);
        testing_kit::drainEvents();
        QCOMPARE(asked, 1);
        QCOMPARE(artifact->currentUrl(), QStringLiteral("https://files.example/bad-again.mp4"));
        QCOMPARE(view.findChild<QLabel*>(QStringLiteral("MediaErrorText"))->text(), QStringLiteral("Couldn't play video"));
    }

    void videoPlaysWithItsControls()
    {
        ArtifactPlayers::setVideoFactory([](QObject* parent) -> ArtifactVideoPlayer* { return new MediaTestPlayer(parent); });
        QList<QUrl> opened;
        PreviewLinkHooks::instance().openExternally = [&opened](const QUrl& url) {
            opened.append(url);
            return true;
        };
        auto artifact = std::make_shared<VideoArtifact>(QStringLiteral("https://files.example/good.mp4"));
        VideoArtifactView view(artifact, std::nullopt, std::nullopt);
        QVERIFY(testing_kit::showAt(&view, QSize(400, 300)));
        QTRY_COMPARE(view.state(), VideoArtifactView::State::playing);
        QCOMPARE(view.positionText(), QStringLiteral("01:05"));
        QCOMPARE(view.durationText(), QStringLiteral("1:02:05"));
        QCOMPARE(view.playPauseButton()->accessibleName(), QStringLiteral("Pause"));
        testing_kit::click(view.playPauseButton());
        QVERIFY(!artifact->player()->isPlaying());
        QCOMPARE(view.playPauseButton()->accessibleName(), QStringLiteral("Play"));
        testing_kit::click(view.openExternallyButton());
        QCOMPARE(opened, QList<QUrl> { QUrl(QStringLiteral("https://files.example/good.mp4")) });
    }

    // Download: a cancelled dialog says nothing; an expired link without a backend id offers a retry without
    // asking for a fresh link; with one, the fresh link is fetched and kept.
    void downloadOutcomes()
    {
        PreviewSaveDialog dialog;
        int asked = 0;
        PreviewLinkHooks::instance().refreshSignedUrl = [this, &asked](QString) -> QCoro::Task<std::optional<QString>> {
            ++asked;
            ++signature_;
            co_return fx_->service.url(QStringLiteral("/pictures/terms.docx")).toString() + QStringLiteral("?sig=%1").arg(signature_);
        };
        const QString expired = fx_->service.url(QStringLiteral("/pictures/terms.docx?sig=0")).toString();

        dialog.cancel = true;
        DownloadOnlyArtifactView cancelled(fx_->service.url(QStringLiteral("/pictures/terms.docx?sig=1")).toString(), DocumentFormat::docx,
                                           0xE0CC, QStringLiteral("Ready to download."), QStringLiteral("Terms"), std::nullopt);
        cancelled.download();
        QVERIFY(cancelled.isSaving());
        QTRY_VERIFY(!cancelled.isSaving());
        QCOMPARE(dialog.asked, QStringList { "Save document|Terms.docx|docx" });
        QCOMPARE(cancelled.button()->accessibleName(), QStringLiteral("Download"));
        QCOMPARE(previewToasts(), QStringList());

        DownloadOnlyArtifactView orphan(expired, DocumentFormat::docx, 0xE0CC, QString(), QStringLiteral("Terms"), std::nullopt);
        orphan.download();
        QTRY_VERIFY(!orphan.isSaving());
        QCOMPARE(asked, 0);
        QCOMPARE(previewToasts(), QStringList { "This link timed out | Refresh to try again." });
        QCOMPARE(ToastQueue::instance().items().last()->actions.value(0).label, QStringLiteral("Retry"));

        const int shown = int(previewToasts().size());
        dialog.cancel = false;
        DownloadOnlyArtifactView healed(expired, DocumentFormat::docx, 0xE0CC, QString(), QStringLiteral("Terms"), QStringLiteral("doc-9"));
        QVERIFY(testing_kit::showAt(&healed, QSize(300, 300)));
        healed.download();
        QTRY_VERIFY(!healed.isSaving());
        QCOMPARE(asked, 1);
        QVERIFY(healed.currentUrl().endsWith(QStringLiteral("sig=2")));
        QCOMPARE(previewToasts(shown), QStringList { "Saved | " });
    }

    void editingInStudioOpensTheEditor()
    {
        int opened = 0;
        EditingInStudioCard card(0xE55A, [&opened] { ++opened; });
        QVERIFY(testing_kit::showAt(&card, QSize(300, 300)));
        testing_kit::click(card.openButton());
        QCOMPARE(opened, 1);
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
    int refreshes_ = 0;
    int signature_ = 1;
    bool renewFails_ = false;
};

QUENBY_TEST(MediaViewsTest)

#include "media_views_test.moc"
