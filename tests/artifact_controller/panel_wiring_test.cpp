#include "controller_fixture.h"
#include "event_helpers.h"
#include "test_registry.h"

#include "services/artifact_panel/artifact_player.h"
#include "shell/artifact_panel_calls.h"
#include "startup/artifact_panel_wiring.h"
#include "widgets/chat/link_cards.h"

class ArtifactPanelWiringTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        ArtifactPanelController::setOnCreated({});
        ArtifactPlayers::setVideoFactory({});
        ArtifactPlayers::setAudioFactory({});
        ArtifactPanelCalls::reset();
        LinkCardHooks::reset();
    }

    void theTranscriptsCallsReachTheLiveController()
    {
        ArtifactPanelCalls::reset();
        installArtifactPanelWiring();
        ControllerFixture f;
        ArtifactPanelCalls& calls = ArtifactPanelCalls::instance();
        QVERIFY(calls.chatBodyKnown());
        QSignalSpy panelChanges(&ArtifactPanelCalls::changes(), &ChangeNotifier::changed);
        QSignalSpy ticks(&ArtifactPanelCalls::conversationArtifactsRefresh(), &ChangeNotifier::changed);

        BoundArtifact image;
        image.artifactId = QStringLiteral("img");
        image.kind = QStringLiteral("image");
        image.fileName = QStringLiteral("p.png");
        image.downloadUrl = QStringLiteral("https://cdn/p.png");
        calls.hydrateBindings(QStringLiteral("c1"), { image });
        QCOMPARE(f.c().boundFor(QStringLiteral("c1")).size(), 1);
        QCOMPARE(calls.boundFor(QStringLiteral("c1")).size(), 1);
        QVERIFY(panelChanges.size() >= 1);

        QVERIFY(!calls.isShown());
        calls.beginLoading(QStringLiteral("Plan.md"));
        QVERIFY(calls.isShown());
        QCOMPARE(f.c().loadingLabel(), QStringLiteral("Plan.md"));
        calls.cancelLoading(QString());
        QVERIFY(!calls.isShown());

        f.c().openVideo(QStringLiteral("https://cdn/clip.mp4"));
        QCOMPARE(calls.openArtifact()->format, QStringLiteral("video"));
        QCOMPARE(calls.loadGeneration(), f.c().loadGeneration());

        f.c().applyVideoDerivedVersion(image, QStringLiteral("c2"), QStringLiteral("other"));
        QCOMPARE(ticks.size(), 1);
        QCOMPARE(ArtifactPanelCalls::conversationArtifactsRefresh().value().conversationId, QStringLiteral("c2"));
        QVERIFY(LinkCardHooks::instance().openInPanel);
    }
};

QUENBY_TEST(ArtifactPanelWiringTest)

#include "panel_wiring_test.moc"
