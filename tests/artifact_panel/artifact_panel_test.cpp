#include "api_session_fixture.h"
#include "artifact_panel_fixture.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/artifact_panel/artifact_panel_controller.h"
#include "shell/artifact_panel_calls.h"
#include "shell/desktop_shell.h"
#include "shell/page_top_bar.h"
#include "startup/artifact_panel_shell_wiring.h"
#include "theme/toast.h"
#include "widgets/artifact_panel/artifact_panel_host.h"
#include "widgets/artifact_panel/artifact_panel.h"
#include "widgets/artifact_panel/artifact_panel_body.h"
#include "widgets/artifact_panel/panel_banners.h"
#include "widgets/artifact_panel/panel_chrome.h"
#include "widgets/artifact_panel/panel_header.h"
#include "widgets/artifact_panel/panel_header_parts.h"
#include "widgets/artifact_panel/view_mode.h"

#include <QJsonObject>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A window 900 wide holding the panel in a layout, as the shell's slot does.
struct PanelTestWindow {
    explicit PanelTestWindow(ArtifactPanelController* controller)
    {
        auto* column = new QHBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        panel = new ArtifactPanel(480);
        panel->setController(controller);
        column->addWidget(panel);
        column->addStretch(1);
        testing_kit::showAt(&window, QSize(900, 700));
    }
    QWidget window;
    ArtifactPanel* panel;
};

QStringList panelTestBannerTexts(const ArtifactPanel* panel)
{
    QStringList texts;
    for (QWidget* widget : panel->banners())
        texts.append(static_cast<PanelNoticeBanner*>(widget)->message());
    return texts;
}

} // namespace

// The panel's four states, its banners and its view mode, against a real controller.
class ArtifactPanelViewTest : public QObject {
    Q_OBJECT
private slots:
    void followsTheControllerThroughLoadingFailedOpenAndClosed()
    {
        ArtifactPanelController controller;
        PanelTestWindow view(&controller);
        ArtifactPanel* panel = view.panel;
        QCOMPARE(panel->shown(), ArtifactPanel::Shown::nothing);
        QCOMPARE(panel->size(), QSize(0, 0));

        controller.beginLoading(QStringLiteral("q3_sales-report.csv"));
        QTRY_COMPARE(panel->shown(), ArtifactPanel::Shown::loading);
        QCOMPARE(panel->width(), 480);
        QCOMPARE(panel->header()->form(), ArtifactPanelHeader::Form::placeholder);
        QCOMPARE(panel->header()->placeholderTitle(), QStringLiteral("Q3 sales report"));
        auto* loading = qobject_cast<PanelLoadingPlaceholder*>(panel->body());
        QVERIFY(loading);
        QCOMPARE(loading->text(), QStringLiteral("Loading q3_sales-report.csv") + QChar(0x2026));

        controller.cancelLoading(QStringLiteral("The server said no."));
        QTRY_COMPARE(panel->shown(), ArtifactPanel::Shown::failed);
        auto* failed = qobject_cast<PanelErrorPlaceholder*>(panel->body());
        QVERIFY(failed);
        QCOMPARE(failed->message(), QStringLiteral("The server said no."));

        // The placeholder header's close button closes.
        testing_kit::click(panel->header()->closeButton());
        QTRY_COMPARE(panel->shown(), ArtifactPanel::Shown::nothing);
        QCOMPARE(panel->size(), QSize(0, 0));
        QCOMPARE(panel->header()->form(), ArtifactPanelHeader::Form::none);

        controller.open(panelTestMarkdown(QStringLiteral("a1"), QStringLiteral("# Plan\n\nShip it.")));
        QTRY_COMPARE(panel->shown(), ArtifactPanel::Shown::open);
        QCOMPARE(panel->header()->form(), ArtifactPanelHeader::Form::full);
        QVERIFY(qobject_cast<PanelMarkdownBody*>(panel->body()));
    }

    void blankMarkdownOpensInEditAndAHandPickedModeSurvivesRebuilds()
    {
        ArtifactPanelController controller;
        PanelTestWindow view(&controller);
        ArtifactViewModeController* mode = view.panel->viewMode();

        controller.open(panelTestMarkdown(QStringLiteral("blank"), QStringLiteral("  \n\t\n ")));
        QTRY_COMPARE(mode->mode(), ArtifactViewMode::edit);
        auto* body = qobject_cast<PanelMarkdownBody*>(view.panel->body());
        QVERIFY(body && body->isEditing());

        controller.open(panelTestMarkdown(QStringLiteral("full"), QStringLiteral("# Plan")));
        QTRY_COMPARE(mode->mode(), ArtifactViewMode::preview);

        // A hand-picked mode survives further notifications for the same document.
        mode->setMode(ArtifactViewMode::edit);
        QTRY_VERIFY(qobject_cast<PanelMarkdownBody*>(view.panel->body())->isEditing());
        const int builds = view.panel->buildCount();
        auto* editor = qobject_cast<PanelMarkdownBody*>(view.panel->body())->editor();
        testing_kit::typeText(editor, QStringLiteral("!"));
        QTRY_VERIFY(view.panel->buildCount() > builds);
        QCOMPARE(mode->mode(), ArtifactViewMode::edit);

        // A non-markdown artifact leaves the mode alone.
        controller.open(panelTestReadOnly(QStringLiteral("pdf"), DocumentFormat::pdf,
                                          std::make_shared<PdfArtifact>(QStringLiteral("https://files.example.com/lease.pdf")),
                                          std::nullopt, std::nullopt));
        QTRY_COMPARE(view.panel->header()->identity()->link(), std::optional<QString>(QStringLiteral("https://files.example.com/lease.pdf")));
        QCOMPARE(mode->mode(), ArtifactViewMode::edit);
        QVERIFY(!view.panel->body()); // no view for this buffer yet: an empty body under a working header
        QCOMPARE(view.panel->header()->form(), ArtifactPanelHeader::Form::full);
    }

    void aNewBufferForTheSameIdGetsAFreshViewButKeepsTheMode()
    {
        ArtifactPanelController controller;
        PanelTestWindow view(&controller);
        controller.open(panelTestMarkdown(QStringLiteral("doc"), QStringLiteral("first")));
        QTRY_VERIFY(view.panel->body());
        view.panel->viewMode()->setMode(ArtifactViewMode::edit);
        QPointer<QWidget> before = view.panel->body();

        controller.open(panelTestMarkdown(QStringLiteral("doc"), QStringLiteral("second")));
        QTRY_VERIFY(view.panel->body() && view.panel->body() != before.data());
        QCOMPARE(view.panel->viewMode()->mode(), ArtifactViewMode::edit);
        QCOMPARE(qobject_cast<PanelMarkdownBody*>(view.panel->body())->editor()->toPlainText(), QStringLiteral("second"));
    }

    void readOnlySourceBannerAppearsWithTheFirstEdit()
    {
        ArtifactPanelController controller;
        PanelTestWindow view(&controller);
        OpenArtifact artifact = panelTestMarkdown(QStringLiteral("ro"), QStringLiteral("a,b\n1,2"));
        auto buffer = std::static_pointer_cast<MarkdownBuffer>(artifact.artifact);
        controller.open(artifact);
        QTRY_COMPARE(view.panel->shown(), ArtifactPanel::Shown::open);
        QVERIFY(view.panel->banners().isEmpty());

        buffer->setText(QStringLiteral("a,b\n1,3"));
        QTRY_COMPARE(panelTestBannerTexts(view.panel), QStringList { PanelNoticeBanner::readOnlySourceText() });
        QVERIFY(view.panel->header()->showsDirtyDot());
    }

    void aLaterFailedOpenAddsADismissableBannerOverTheOpenDocument()
    {
        ArtifactPanelController controller;
        PanelTestWindow view(&controller);
        controller.open(panelTestMarkdown(QStringLiteral("doc"), QStringLiteral("# Kept")));
        QTRY_COMPARE(view.panel->shown(), ArtifactPanel::Shown::open);

        // No label: "that file".
        controller.cancelLoading(QStringLiteral("Not found."));
        QTRY_COMPARE(panelTestBannerTexts(view.panel), QStringList { QStringLiteral("Couldn't open that file. Not found.") });
        auto* banner = static_cast<PanelNoticeBanner*>(view.panel->banners().first());
        QCOMPARE(banner->maxLines(), 2);
        QVERIFY(banner->dismissButton());
        QCOMPARE(banner->dismissButton()->accessibleName(), QStringLiteral("Dismiss"));
        testing_kit::click(banner->dismissButton());
        QTRY_VERIFY(view.panel->banners().isEmpty());
        QCOMPARE(view.panel->shown(), ArtifactPanel::Shown::open);
        QVERIFY(controller.current());

        controller.beginLoading(QStringLiteral("budget.xlsx"));
        controller.cancelLoading(QStringLiteral("Too big."));
        QTRY_COMPARE(panelTestBannerTexts(view.panel), QStringList { QStringLiteral("Couldn't open budget.xlsx. Too big.") });
    }

    void errorBannerCutsItsTextAtItsLineLimit()
    {
        const QString longText = QString(QStringLiteral("word ")).repeated(80).trimmed();
        PanelNoticeBanner one(PanelNoticeBanner::Kind::error, longText, 1);
        PanelNoticeBanner two(PanelNoticeBanner::Kind::error, longText, 2, [] { });
        one.resize(300, one.heightForWidth(300));
        two.resize(300, two.heightForWidth(300));
        QCOMPARE(one.shownLines().size(), 1);
        QCOMPARE(two.shownLines().size(), 2);
        QVERIFY(one.shownLines().last().endsWith(QChar(0x2026)));
        QVERIFY(two.shownLines().last().endsWith(QChar(0x2026)));
        QVERIFY(two.heightForWidth(300) > one.heightForWidth(300));
        PanelNoticeBanner shortOne(PanelNoticeBanner::Kind::error, QStringLiteral("Short."), 2);
        shortOne.resize(300, 40);
        QCOMPARE(shortOne.shownLines(), QStringList { QStringLiteral("Short.") });
    }
};

QUENBY_TEST(ArtifactPanelViewTest)

// The lease-locked banner and the save control of a document whose lease another editor holds, and of one
// whose lease this panel holds, against the stand-in service.
class ArtifactPanelLeaseTest : public QObject {
    Q_OBJECT
private slots:
    void lockedDocumentShowsTheLockBannerNeverTheReadOnlyOne()
    {
        ApiSessionFixture fx;
        fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        fx.service.route("GET", "/files/plan.md", [](const StandInRequest&, StandInReply& reply) {
            reply.send(200, QByteArrayLiteral("# Plan\n"), "text/markdown");
        });
        fx.service.route("POST", "/documents/:id/write-lease", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(409, QStringLiteral("Ana is editing this document."));
        });
        ArtifactPanelController controller;
        controller.setClock(&fx.clock);
        PanelTestWindow view(&controller);
        ArtifactOpenOptions options;
        options.title = QStringLiteral("plan.md");
        options.backendArtifactId = QStringLiteral("doc-7");
        options.saveUrl = QStringLiteral("/documents/doc-7/content");
        options.formatHint = DocumentFormat::markdown;
        QCoro::connect(controller.openFromUrl(fx.service.url(QStringLiteral("/files/plan.md")).toString(), options), &controller, [] { });
        QTRY_COMPARE(panelTestBannerTexts(view.panel), QStringList { QStringLiteral("Ana is editing this document.") });
        QCOMPARE(static_cast<PanelNoticeBanner*>(view.panel->banners().first())->kind(), PanelNoticeBanner::Kind::leaseLocked);
        auto* save = qobject_cast<PanelIconButton*>(view.panel->header()->control(PanelAction::save));
        QVERIFY(save);
        QCOMPARE(save->accessibleName(), QStringLiteral("Locked by another editor"));
        QVERIFY(!save->isEnabledButton());

        // Dirty and not saveable in place: still only the lock banner.
        std::static_pointer_cast<MarkdownBuffer>(controller.current()->artifact)->setText(QStringLiteral("# Plan 2"));
        QTRY_VERIFY(view.panel->header()->showsDirtyDot());
        QCOMPARE(view.panel->banners().size(), 1);
        QCOMPARE(static_cast<PanelNoticeBanner*>(view.panel->banners().first())->kind(), PanelNoticeBanner::Kind::leaseLocked);
    }

    void heldLeaseReadsNothingToSaveThenSaveAndSavesThroughTheButton()
    {
        ApiSessionFixture fx;
        fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        fx.service.route("GET", "/files/plan.md", [](const StandInRequest&, StandInReply& reply) {
            reply.send(200, QByteArrayLiteral("# Plan\n"), "text/markdown");
        });
        fx.service.route("POST", "/documents/:id/write-lease", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject { { QStringLiteral("leaseToken"), QStringLiteral("t1") } });
        });
        int puts = 0;
        fx.service.route("PUT", "/documents/:id/content", [&puts](const StandInRequest&, StandInReply& reply) {
            ++puts;
            reply.sendData(QJsonObject { { QStringLiteral("contentHash"), QStringLiteral("h2") } });
        });
        ArtifactPanelController controller;
        controller.setClock(&fx.clock);
        PanelTestWindow view(&controller);
        ArtifactOpenOptions options;
        options.title = QStringLiteral("plan.md");
        options.backendArtifactId = QStringLiteral("doc-8");
        options.contentHash = QStringLiteral("h1");
        options.saveUrl = QStringLiteral("/documents/doc-8/content");
        options.formatHint = DocumentFormat::markdown;
        QCoro::connect(controller.openFromUrl(fx.service.url(QStringLiteral("/files/plan.md")).toString(), options), &controller, [] { });
        auto saveControl = [&] { return qobject_cast<PanelIconButton*>(view.panel->header()->control(PanelAction::save)); };
        QTRY_VERIFY(saveControl() && saveControl()->accessibleName() == QStringLiteral("Nothing to save"));
        QVERIFY(!saveControl()->isEnabledButton());

        std::static_pointer_cast<MarkdownBuffer>(controller.current()->artifact)->setText(QStringLiteral("# Plan 2"));
        QTRY_VERIFY(saveControl() && saveControl()->accessibleName() == QStringLiteral("Save"));
        QVERIFY(saveControl()->isEnabledButton());
        QVERIFY(view.panel->banners().isEmpty());
        saveControl()->activate();
        QTRY_COMPARE(puts, 1);
        QTRY_VERIFY(saveControl() && saveControl()->accessibleName() == QStringLiteral("Nothing to save"));
        QVERIFY(!view.panel->header()->showsDirtyDot());

        // Another editor saved first: one toast says so and the edits stay.
        ToastQueue::instance().reset();
        ToastQueue::instance().setClock(&fx.clock);
        fx.service.route("PUT", "/documents/:id/content", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(409, QStringLiteral("The document changed since you opened it."));
        });
        std::static_pointer_cast<MarkdownBuffer>(controller.current()->artifact)->setText(QStringLiteral("# Plan 3"));
        QTRY_VERIFY(saveControl() && saveControl()->isEnabledButton());
        saveControl()->activate();
        QTRY_COMPARE(ToastQueue::instance().items().size(), 1);
        QCOMPARE(ToastQueue::instance().items().first()->title, QStringLiteral("Someone else saved this first"));
        QCOMPARE(ToastQueue::instance().items().first()->variant, ToastVariant::error);
        QTRY_VERIFY(view.panel->header()->showsDirtyDot());
        // The controller's error shows as a one-line banner without a dismiss control over the open document.
        QTRY_COMPARE(view.panel->banners().size(), 1);
        auto* banner = static_cast<PanelNoticeBanner*>(view.panel->banners().first());
        QCOMPARE(banner->kind(), PanelNoticeBanner::Kind::error);
        QCOMPARE(banner->maxLines(), 1);
        QVERIFY(!banner->dismissButton());
        ToastQueue::instance().reset();
        ToastQueue::instance().setClock(nullptr);
    }
};

QUENBY_TEST(ArtifactPanelLeaseTest)

// The shell's seams filled from the live controller.
class ArtifactPanelShellWiringTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        ArtifactPanelHooks::instance() = {};
        TopBarArtifactPanel::resetForTesting();
    }

    void shellAndTopBarReadTheLiveController()
    {
        ArtifactPanelController controller;
        installArtifactPanelShellWiring();
        ArtifactPanelHooks& hooks = ArtifactPanelHooks::instance();
        QVERIFY(!hooks.isShown());
        QVERIFY(!hooks.hasOpenArtifact());

        controller.setActiveConversation(QStringLiteral("c9"));
        controller.open(panelTestMarkdown(QStringLiteral("m1"), QStringLiteral("# Plan")));
        ArtifactPanelCalls::notifyChanged();
        QVERIFY(hooks.isShown());
        QVERIFY(hooks.hasOpenArtifact());
        QVERIFY(TopBarArtifactPanel::artifactOpen().value());
        QCOMPARE(TopBarArtifactPanel::activeConversationId().value(), QStringLiteral("c9"));

        hooks.setWidth(612);
        QCOMPARE(hooks.storedWidth(), std::optional<double>(612));
        std::unique_ptr<QWidget> slot(hooks.panelFactory(612, nullptr));
        QVERIFY(qobject_cast<ArtifactPanelHost*>(slot.get()));

        TopBarArtifactPanel::runToggleVisibility();
        ArtifactPanelCalls::notifyChanged();
        QVERIFY(!controller.isVisible());
        QVERIFY(!TopBarArtifactPanel::panelVisible().value());
        QVERIFY(!hooks.isShown());
        hooks.toggleVisibility();
        QVERIFY(controller.isVisible());

        hooks.close();
        ArtifactPanelCalls::notifyChanged();
        QVERIFY(!controller.current());
        QVERIFY(!TopBarArtifactPanel::artifactOpen().value());
    }
};

QUENBY_TEST(ArtifactPanelShellWiringTest)

#include "artifact_panel_test.moc"
