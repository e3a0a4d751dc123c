#include "artifact_panel_fixture.h"
#include "event_helpers.h"
#include "routed_app_window.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/artifact_panel/artifact_panel_controller.h"
#include "widgets/artifact_panel/artifact_panel.h"
#include "widgets/artifact_panel/artifact_panel_host.h"
#include "widgets/artifact_panel/panel_chrome.h"
#include "widgets/artifact_panel/panel_drag_handle.h"
#include "widgets/artifact_panel/panel_header.h"
#include "widgets/artifact_panel/previous_versions.h"

#include <QMouseEvent>
#include <QTest>

namespace {

// A header under a panel bound to `controller`, with stand-in controls for the actions other files build.
struct HeaderTestView {
    explicit HeaderTestView(ArtifactPanelController* controller)
    {
        for (PanelAction action : { PanelAction::copySource, PanelAction::download, PanelAction::convert,
                                    PanelAction::renderVideo, PanelAction::publish, PanelAction::openEditor })
            PanelActionRegistry::setFactory(action, [action](const PanelActionContext&, QWidget* parent) -> QWidget* {
                return new PanelIconButton({ panelActionName(action), PanelGlyphs::kDocument, [] { } }, parent);
            });
        PanelActionRegistry::setMoreMenuFactory([this](const PanelActionContext&, QList<PanelAction> entries, QWidget* parent) {
            moreEntries = entries;
            return new PanelIconButton({ QStringLiteral("More"), PanelGlyphs::kDocument, [] { } }, parent);
        });
        panel = new ArtifactPanel(560);
        panel->setController(controller);
        testing_kit::showAt(panel, QSize(560, 600));
    }
    ~HeaderTestView()
    {
        delete panel;
        PanelActionRegistry::reset();
    }
    ArtifactPanelHeader* header() const { return panel->header(); }
    ArtifactPanel* panel;
    QList<PanelAction> moreEntries;
};

} // namespace

// Which controls the header places for each kind of artifact and state.
class ArtifactPanelHeaderTest : public QObject {
    Q_OBJECT
private slots:
    void markdownPlacesItsBarWithoutShareAndItsEditsInTheMoreMenu()
    {
        using A = PanelAction;
        ArtifactPanelController controller;
        HeaderTestView view(&controller);
        OpenArtifact artifact = panelTestMarkdown(QStringLiteral("m1"), QStringLiteral("# Plan"));
        artifact.backendArtifactId = QStringLiteral("doc-1");
        controller.open(artifact);
        QTRY_COMPARE(view.header()->form(), ArtifactPanelHeader::Form::full);
        QCOMPARE(view.header()->placedActions(),
                 (QList<A> { A::viewMode, A::copySource, A::versionHistory, A::save, A::download, A::openEditor, A::convert,
                             A::renderVideo, A::publish }));
        QVERIFY(!view.header()->control(A::share));
        QVERIFY(view.header()->moreMenu());
        QCOMPARE(view.moreEntries, (QList<A> { A::addToConversation, A::saveAsNew, A::discardChanges }));
        QCOMPARE(view.header()->closeButton()->objectName(), QStringLiteral("artifact-panel-close"));
        QCOMPARE(view.header()->closeButton()->accessibleName(), QStringLiteral("Close"));
        // Read-only here (no save address).
        QCOMPARE(view.header()->control(A::save)->accessibleName(), QStringLiteral("Saved copy only"));

        // Controls keep their identity while the set around them changes.
        QPointer<QWidget> toggle = view.header()->control(A::viewMode);
        std::static_pointer_cast<MarkdownBuffer>(controller.current()->artifact)->setText(QStringLiteral("# Plan 2"));
        QTRY_VERIFY(view.header()->showsDirtyDot());
        QCOMPARE(view.header()->control(A::viewMode), toggle.data());

        testing_kit::click(view.header()->closeButton());
        QTRY_COMPARE(view.header()->form(), ArtifactPanelHeader::Form::none);
        QVERIFY(!controller.current());
    }

    void readOnlyPdfShowsHistoryDownloadConversationAndPublishOnly()
    {
        using A = PanelAction;
        ArtifactPanelController controller;
        HeaderTestView view(&controller);
        controller.open(panelTestReadOnly(QStringLiteral("p1"), DocumentFormat::pdf,
                                          std::make_shared<PdfArtifact>(QStringLiteral("https://files.example.com/lease.pdf")),
                                          QStringLiteral("doc-2"), QStringLiteral("c1")));
        QTRY_COMPARE(view.header()->form(), ArtifactPanelHeader::Form::full);
        QCOMPARE(view.header()->placedActions(), (QList<A> { A::versionHistory, A::download, A::openConversation, A::publish }));
        QCOMPARE(view.header()->control(A::openConversation)->accessibleName(), QStringLiteral("Conversation"));
        QVERIFY(!view.header()->showsDirtyDot());
        QVERIFY(!view.header()->moreMenu());

        // With a conversation active the conversation button goes.
        controller.setActiveConversation(QStringLiteral("c2"));
        QTRY_VERIFY(!view.header()->placedActions().contains(A::openConversation));
    }

    void pictureWithoutADocumentIdHasADisabledEditorButton()
    {
        ArtifactPanelController controller;
        HeaderTestView view(&controller);
        controller.open(panelTestReadOnly(QStringLiteral("i1"), DocumentFormat::image,
                                          std::make_shared<ImageArtifact>(QStringLiteral("https://files.example.com/a.png")),
                                          std::nullopt, std::nullopt));
        QTRY_VERIFY(view.header()->control(PanelAction::openEditor));
        auto* editor = qobject_cast<OpenEditorButton*>(view.header()->control(PanelAction::openEditor));
        QVERIFY(editor);
        QVERIFY(!editor->isEnabledButton());
        QCOMPARE(editor->accessibleName(), QStringLiteral("Open in editor"));

        controller.open(panelTestReadOnly(QStringLiteral("i2"), DocumentFormat::image,
                                          std::make_shared<ImageArtifact>(QStringLiteral("https://files.example.com/b.png")),
                                          QStringLiteral("doc-9"), std::nullopt));
        QTRY_VERIFY(qobject_cast<OpenEditorButton*>(view.header()->control(PanelAction::openEditor))
                    && qobject_cast<OpenEditorButton*>(view.header()->control(PanelAction::openEditor))->isEnabledButton());
    }

    void conversationAndEditorButtonsPushTheirRoutesWithOneEncodedSegmentPerId()
    {
        QWidget window;
        RouterConfig config;
        config.routes = locationPages({ QStringLiteral("/start"), QStringLiteral("/conversation/:id"),
                                        QStringLiteral("/documents/image/:id/editor") });
        config.initialLocation = QStringLiteral("/start");
        Router* router = showRoutes(window, config, QSize(1000, 600));
        QVERIFY(router);
        ArtifactPanelController controller;
        auto* panel = new ArtifactPanel(520, &window);
        panel->setController(&controller);
        panel->setGeometry(480, 0, 520, 600);
        panel->show();
        panel->raise();

        controller.open(panelTestReadOnly(QStringLiteral("p1"), DocumentFormat::pdf,
                                          std::make_shared<PdfArtifact>(QStringLiteral("https://files.example.com/lease.pdf")),
                                          QStringLiteral("doc-2"), QStringLiteral("c/1 ..")));
        QTRY_VERIFY(panel->header()->control(PanelAction::openConversation));
        qobject_cast<PanelIconButton*>(panel->header()->control(PanelAction::openConversation))->activate();
        QTRY_COMPARE(router->location().value(), QStringLiteral("/conversation/c%2F1%20..?from=documents"));

        controller.open(panelTestReadOnly(QStringLiteral("i1"), DocumentFormat::image,
                                          std::make_shared<ImageArtifact>(QStringLiteral("https://files.example.com/a.png")),
                                          QStringLiteral("doc/9"), std::nullopt));
        QTRY_VERIFY(qobject_cast<OpenEditorButton*>(panel->header()->control(PanelAction::openEditor)));
        qobject_cast<OpenEditorButton*>(panel->header()->control(PanelAction::openEditor))->activate();
        QTRY_COMPARE(router->location().value(), QStringLiteral("/documents/image/doc%2F9/editor"));
    }
};

QUENBY_TEST(ArtifactPanelHeaderTest)

// The handle and panel in the shell's slot: dragging stores a width held between 430 and 75 % of the room,
// a double click closes.
class ArtifactPanelHostTest : public QObject {
    Q_OBJECT
private slots:
    void dragStoresAClampedWidthAndDoubleClickCloses()
    {
        ArtifactPanelController controller;
        controller.open(panelTestMarkdown(QStringLiteral("m1"), QStringLiteral("# Plan")));
        QWidget window;
        auto* host = new ArtifactPanelHost(600, &window);
        host->setController(&controller);
        QVERIFY(testing_kit::showAt(&window, QSize(1296, 700))); // room 1000, widest 750
        host->setGeometry(0, 0, 600, 700);
        ArtifactPanelDragHandle* handle = host->handle();

        auto drag = [&](double dx) {
            const QPointF at(4, 300);
            QMouseEvent press(QEvent::MouseButtonPress, at, handle->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(handle, &press);
            QVERIFY(handle->isDragging());
            const QPointF to(4 + dx, 300);
            QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(handle, &move);
            QMouseEvent release(QEvent::MouseButtonRelease, to, handle->mapToGlobal(to), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(handle, &release);
            QVERIFY(!handle->isDragging());
        };
        controller.setWidth(500);
        drag(-100);
        QCOMPARE(controller.width(), std::optional<double>(600));
        drag(-1000);
        QCOMPARE(controller.width(), std::optional<double>(750));
        drag(2000);
        QCOMPARE(controller.width(), std::optional<double>(430));

        testing_kit::doubleClick(handle);
        QTRY_VERIFY(!controller.current());
    }
};

QUENBY_TEST(ArtifactPanelHostTest)

#include "panel_header_test.moc"
