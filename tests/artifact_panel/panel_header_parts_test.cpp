#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/artifact_panel/artifact_model.h"
#include "theme/app_theme.h"
#include "toolkit/fake_clock.h"
#include "widgets/artifact_panel/panel_header_parts.h"
#include "widgets/artifact_panel/view_mode.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

Q_DECLARE_METATYPE(std::optional<DocumentEditSession>)

namespace {

DocumentEditSession panelPartsSession(bool ready, std::optional<QString> token, std::optional<QString> lock = std::nullopt)
{
    DocumentEditSession session;
    session.backendArtifactId = QStringLiteral("doc-1");
    session.contentHash = QStringLiteral("h1");
    session.leaseToken = std::move(token);
    session.lockMessage = std::move(lock);
    session.ready = ready;
    return session;
}

} // namespace

// The save control's five readings, the glyph's copy-link mark and the view mode switch.
class PanelHeaderPartsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { PanelGlyphIdentity::setClock(nullptr); }

    void saveStates_data()
    {
        QTest::addColumn<bool>("canSaveToSource");
        QTest::addColumn<std::optional<DocumentEditSession>>("session");
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<bool>("enabled");
        const auto held = std::optional(panelPartsSession(true, QStringLiteral("t1")));
        QTest::newRow("no save address") << false << held << true << "Saved copy only" << false;
        QTest::newRow("no session yet") << true << std::optional<DocumentEditSession>() << true << "Saved copy only" << false;
        QTest::newRow("acquiring the lease") << true << std::optional(panelPartsSession(false, std::nullopt)) << true
                                             << "Preparing to edit" << false;
        QTest::newRow("lease lost, session ready") << true << std::optional(panelPartsSession(true, std::nullopt)) << true
                                                   << "Saved copy only" << false;
        QTest::newRow("locked by another editor")
            << true << std::optional(panelPartsSession(true, std::nullopt, QStringLiteral("Ana is editing"))) << true
            << "Locked by another editor" << false;
        QTest::newRow("lock wins over a stale token")
            << true << std::optional(panelPartsSession(true, QStringLiteral("t1"), QStringLiteral("Ana is editing"))) << false
            << "Locked by another editor" << false;
        QTest::newRow("held, no edits") << true << held << false << "Nothing to save" << false;
        QTest::newRow("held and dirty") << true << held << true << "Save" << true;
    }
    void saveStates()
    {
        QFETCH(bool, canSaveToSource);
        QFETCH(std::optional<DocumentEditSession>, session);
        QFETCH(bool, dirty);
        QFETCH(QString, tooltip);
        QFETCH(bool, enabled);
        const PanelSaveState state = panelSaveState(canSaveToSource, session, dirty);
        QCOMPARE(state.tooltip, tooltip);
        QCOMPARE(state.enabled, enabled);

        PanelSaveButton button(state, [] () -> QCoro::Task<> { co_return; });
        QCOMPARE(button.accessibleName(), tooltip);
        QCOMPARE(button.isEnabledButton(), enabled);
        QCOMPARE(button.glyphColor(), enabled ? AppTheme::accent() : AppTheme::txtTertiary(&button));
    }

    void copyingTheLinkMarksItCopiedFor1600msAfterTheLastCopy()
    {
        FakeClock clock;
        PanelGlyphIdentity::setClock(&clock);
        PanelGlyphIdentity identity;
        identity.setArtifact(QStringLiteral("a1"), QStringLiteral("Plan"), PanelGlyphs::kDocument,
                             QStringLiteral("https://files.example.com/plan.md"));
        QVERIFY(testing_kit::showAt(&identity, QSize(32, 32)));
        QVERIFY(identity.tooltipHtml().contains(QStringLiteral("Click to copy link to")));
        QVERIFY(identity.tooltipHtml().contains(QStringLiteral("Plan")));

        testing_kit::click(&identity);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://files.example.com/plan.md"));
        QVERIFY(identity.isCopied());
        QCOMPARE(identity.tooltipHtml(), QStringLiteral("Link copied"));
        clock.advance(1000);
        testing_kit::click(&identity);
        clock.advance(1000);
        QVERIFY(identity.isCopied()); // 2000 ms after the first copy, 1000 after the second
        clock.advance(600);
        QVERIFY(!identity.isCopied());

        // Another artifact drops the mark at once.
        testing_kit::click(&identity);
        identity.setArtifact(QStringLiteral("a2"), QStringLiteral("Other"), PanelGlyphs::kTable, std::nullopt);
        QVERIFY(!identity.isCopied());
        QCOMPARE(clock.pendingTimerCount(), 0);
    }

    void withoutALinkTheGlyphIsInertAndShowsTheTitle()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        PanelGlyphIdentity identity;
        identity.setArtifact(QStringLiteral("a1"), QStringLiteral("Notes <draft>"), PanelGlyphs::kDocument, std::nullopt);
        QVERIFY(testing_kit::showAt(&identity, QSize(32, 32)));
        testing_kit::click(&identity);
        QVERIFY(!identity.isCopied());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QCOMPARE(identity.cursor().shape(), Qt::ArrowCursor);
        QVERIFY(identity.tooltipHtml().contains(QStringLiteral("Notes &lt;draft&gt;")));
        QVERIFY(!identity.tooltipHtml().contains(QStringLiteral("Click to copy")));
    }

    void toggleAndModeAlwaysAgree()
    {
        ArtifactViewModeController mode;
        PanelViewModeToggle toggle(&mode);
        QVERIFY(testing_kit::showAt(&toggle, toggle.size()));
        QVERIFY(toggle.previewChip()->isSelected());
        testing_kit::click(toggle.editChip());
        QCOMPARE(mode.mode(), ArtifactViewMode::edit);
        QVERIFY(toggle.editChip()->isSelected());
        QVERIFY(!toggle.previewChip()->isSelected());
        mode.setMode(ArtifactViewMode::preview);
        QVERIFY(toggle.previewChip()->isSelected());
        QCOMPARE(toggle.editChip()->accessibleName(), QStringLiteral("Edit"));
        QCOMPARE(toggle.height(), 26);
    }
};

QUENBY_TEST(PanelHeaderPartsTest)

#include "panel_header_parts_test.moc"
