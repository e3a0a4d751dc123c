#include "api_session_fixture.h"
#include "artifact_panel_fixture.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/artifact_panel/artifact_panel_controller.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "toolkit/widgets/overlay_host.h"
#include "widgets/artifact_panel/panel_chrome.h"
#include "widgets/artifact_panel/previous_versions.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

QString versionsTestBase;

QJsonObject versionsTestRow(const QString& id, std::optional<QString> renderPath = std::nullopt, bool current = false)
{
    QJsonObject row { { QStringLiteral("artifactId"), id },
                      { QStringLiteral("kind"), renderPath ? QStringLiteral("image") : QStringLiteral("markdown") },
                      { QStringLiteral("fileName"), id + QStringLiteral(".md") },
                      { QStringLiteral("role"), QStringLiteral("created") },
                      { QStringLiteral("downloadUrl"), versionsTestBase + QStringLiteral("/files/") + id } };
    if (renderPath) {
        row.insert(QStringLiteral("renderPath"), *renderPath);
        row.insert(QStringLiteral("isCurrent"), current);
    }
    return row;
}

} // namespace

// The versions menu of the header against the stand-in service.
class PreviousVersionsTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        versionsTestBase = fx_->service.url().toString();
        if (versionsTestBase.endsWith(QLatin1Char('/')))
            versionsTestBase.chop(1);
    }
    void cleanup() { fx_.reset(); }

    void threeVersionsReadNewestFirstWithTheOpenOneCurrent()
    {
        fx_->service.routeData("GET", "/documents/v2/versions",
                               QJsonArray { versionsTestRow(QStringLiteral("v1")), versionsTestRow(QStringLiteral("v2")),
                                            versionsTestRow(QStringLiteral("v3")) });
        ArtifactPanelController controller;
        QWidget window;
        auto* button = new PreviousVersionsButton(&controller, QStringLiteral("v2"), QStringLiteral("c1"), 18, &window);
        QVERIFY(testing_kit::showAt(&window, QSize(400, 300)));
        QTRY_COMPARE(button->versions().size(), 3);
        QCOMPARE(button->menuLabels(), (QStringList { QStringLiteral("Version 3"), QStringLiteral("Version 2 (current)"),
                                                      QStringLiteral("Version 1") }));
        QCOMPARE(button->currentRow(), std::optional<int>(1));
        QCOMPARE(button->size(), QSize(32, 32));
        QCOMPARE(button->button()->accessibleName(), QStringLiteral("Previous versions"));

        button->press();
        QTRY_VERIFY(button->menu());
        QCOMPARE(button->menu()->shownLabel(1), QStringLiteral("Version 2 (current)"));
        QVERIFY(button->menu()->isTicked(1));
        button->press();
        QTRY_VERIFY(!button->menu());

        // Choosing a file version opens it in the panel.
        fx_->service.route("GET", "/files/v3", [](const StandInRequest&, StandInReply& reply) {
            reply.send(200, QByteArrayLiteral("# Third"), "text/markdown");
        });
        button->choose(0);
        QTRY_VERIFY(controller.current());
        QCOMPARE(controller.current()->backendArtifactId, std::optional<QString>(QStringLiteral("v3")));
        QCOMPARE(controller.current()->openedFromConversationId, std::optional<QString>(QStringLiteral("c1")));
    }

    void oneVersionOrAFailedFetchShowsNoButton()
    {
        fx_->service.routeData("GET", "/documents/solo/versions", QJsonArray { versionsTestRow(QStringLiteral("solo")) });
        fx_->service.route("GET", "/documents/broken/versions", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(500, QStringLiteral("down"));
        });
        ArtifactPanelController controller;
        PreviousVersionsButton solo(&controller, QStringLiteral("solo"), std::nullopt);
        PreviousVersionsButton broken(&controller, QStringLiteral("broken"), std::nullopt);
        PreviousVersionsButton none(&controller, std::nullopt, std::nullopt);
        QTRY_COMPARE(solo.versions().size(), 1);
        QCOMPARE(solo.size(), QSize(0, 0));
        QVERIFY(QTest::qWaitFor([&] { return fx_->service.requests().size() >= 2; }));
        QTRY_COMPARE(broken.size(), QSize(0, 0));
        QCOMPARE(none.size(), QSize(0, 0));
    }

    void renderHistoryMarksTheCurrentFlagAndRestoresOnlyAfterConsent()
    {
        const QJsonArray renders { versionsTestRow(QStringLiteral("r1"), QStringLiteral("renders/1.png")),
                                   versionsTestRow(QStringLiteral("r2"), QStringLiteral("renders/2.png"), true),
                                   versionsTestRow(QStringLiteral("r3"), QStringLiteral("renders/3.png")) };
        fx_->service.routeData("GET", "/documents/pic/versions", renders);
        int restores = 0;
        fx_->service.route("POST", "/documents/pic/versions/restore", [&restores](const StandInRequest&, StandInReply& reply) {
            ++restores;
            // Answered a little later, so the test can choose again while the restore runs.
            const QJsonObject bound = versionsTestRow(QStringLiteral("r4"), QStringLiteral("renders/1.png"), true);
            reply.sendLater(300, [bound](StandInReply& later) { later.sendData(QJsonObject { { QStringLiteral("boundArtifact"), bound } }); });
        });
        ArtifactPanelController controller;
        QWidget window;
        auto* button = new PreviousVersionsButton(&controller, QStringLiteral("pic"), QStringLiteral("c1"), 18, &window);
        QVERIFY(testing_kit::showAt(&window, QSize(600, 500)));
        QTRY_COMPARE(button->versions().size(), 3);
        QVERIFY(button->isRenderHistory());
        // Current by its flag, though its id is not the document id.
        QCOMPARE(button->menuLabels(), (QStringList { QStringLiteral("Version 3"), QStringLiteral("Version 2 (current)"),
                                                      QStringLiteral("Version 1") }));
        OverlayHost* host = OverlayHost::of(&window);
        // The current one does nothing.
        button->choose(1);
        testing_kit::drainEvents();
        QCOMPARE(host->overlayCount(), 0);

        // Declining sends nothing.
        button->choose(2);
        QTRY_COMPARE(host->overlayCount(), 1);
        host->dismissTop();
        QTRY_COMPARE(host->overlayCount(), 0);
        testing_kit::drainEvents();
        QCOMPARE(restores, 0);
        QVERIFY(!button->isRestoring());

        // Consent restores once; a second choice while it runs is ignored.
        button->choose(2);
        QTRY_VERIFY(window.findChild<ElegantConfirmDialog*>());
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("ElegantConfirmBody"))->text(),
                 QStringLiteral("The current version is kept, so you can come back to it."));
        QSignalSpy done(button, &PreviousVersionsButton::restoreFinished);
        QVERIFY(testing_kit::clickChild(window.findChild<ElegantConfirmDialog*>(), QStringLiteral("ElegantConfirmButton")));
        QTRY_VERIFY(button->isRestoring());
        QTRY_COMPARE(host->overlayCount(), 0);
        button->choose(0);
        testing_kit::drainEvents();
        QCOMPARE(host->overlayCount(), 0);
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(restores, 1);
        QVERIFY(!button->isRestoring());
    }

    void aNewPictureOfTheSameDocumentReloadsTheList()
    {
        int fetches = 0;
        fx_->service.route("GET", "/documents/pic/versions", [&fetches](const StandInRequest&, StandInReply& reply) {
            ++fetches;
            QJsonArray rows;
            for (int i = 1; i <= fetches + 1; ++i)
                rows.append(versionsTestRow(QStringLiteral("r%1").arg(i), QStringLiteral("renders/%1.png").arg(i), i == fetches + 1));
            reply.sendData(rows);
        });
        ArtifactPanelController controller;
        controller.open(panelTestReadOnly(QStringLiteral("a1"), DocumentFormat::image,
                                          std::make_shared<ImageArtifact>(QStringLiteral("https://files.example.com/1.png")),
                                          QStringLiteral("pic"), std::nullopt));
        PreviousVersionsButton button(&controller, QStringLiteral("pic"), std::nullopt);
        QTRY_COMPARE(button.versions().size(), 2);

        // Another notification with the same picture loads nothing.
        controller.setActiveConversation(QStringLiteral("c1"));
        testing_kit::drainEvents();
        QCOMPARE(fetches, 1);

        // An edited picture (a new buffer for the same document) shows up in the list.
        controller.open(panelTestReadOnly(QStringLiteral("a1"), DocumentFormat::image,
                                          std::make_shared<ImageArtifact>(QStringLiteral("https://files.example.com/2.png")),
                                          QStringLiteral("pic"), std::nullopt));
        QTRY_COMPARE(button.versions().size(), 3);
        QCOMPARE(fetches, 2);
        QCOMPARE(button.menuLabels().first(), QStringLiteral("Version 3 (current)"));
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
};

QUENBY_TEST(PreviousVersionsTest)

#include "previous_versions_test.moc"
