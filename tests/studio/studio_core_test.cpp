#include "test_registry.h"
#include "task_outcome.h"
#include "widget_helpers.h"

#include "models/area_descriptor.h"
#include "pages/common/not_available_page.h"
#include "services/studio/format_editor_registry.h"
#include "services/studio/reported_dirty_session.h"
#include "services/studio/studio_orlo_controller.h"
#include "theme/active_theme.h"
#include "utils/json_writer.h"
#include "utils/studio_theme.h"
#include "widgets/studio/format_editor_routes.h"
#include "widgets/studio/studio_theme_of.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

QJsonObject studioObject(const OrderedJsonObject& ordered)
{
    return QJsonDocument::fromJson(ordered.toJson()).object();
}

// The keys of the top level of `ordered` in the order its bytes write them.
QStringList studioKeysInOrder(const OrderedJsonObject& ordered)
{
    const QByteArray bytes = ordered.toJson();
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    QList<std::pair<qsizetype, QString>> found;
    for (const QString& key : object.keys())
        found.append({ bytes.indexOf(QByteArray("\"") + key.toUtf8() + "\":"), key });
    std::sort(found.begin(), found.end());
    QStringList keys;
    for (const auto& entry : found)
        keys.append(entry.second);
    return keys;
}

} // namespace

class StudioCoreTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        ActiveTheme::instance().setDark(false, false);
        StudioTheme::resetForTests();
    }

    // --- assistant controller --------------------------------------------------------------------

    void controllerRaiseKeepsOrReplacesThePrefillAndAlwaysNotifies()
    {
        StudioOrloController controller;
        QSignalSpy changed(&controller, &ChangeNotifier::changed);
        controller.raise(QStringLiteral("first"));
        controller.raise(QStringLiteral("second"));
        controller.raise();
        QCOMPARE(changed.count(), 3);
        QVERIFY(controller.raised());
        QCOMPARE(controller.takePrefill(), std::optional<QString>(QStringLiteral("second")));
        QCOMPARE(controller.takePrefill(), std::nullopt);
        QCOMPARE(changed.count(), 3); // taking the prefill does not notify
    }

    void controllerLowerAndUndockNotifyOnlyOnAChange()
    {
        StudioOrloController controller;
        QSignalSpy changed(&controller, &ChangeNotifier::changed);
        controller.lower();
        controller.undock();
        QCOMPARE(changed.count(), 0);

        controller.raise();
        controller.undock(); // raised, not docked: nothing
        QCOMPARE(changed.count(), 1);
        controller.dock(QStringLiteral("c1"));
        QVERIFY(controller.raised() && controller.docked());
        controller.undock();
        QVERIFY(controller.raised() && !controller.docked());
        controller.dock(std::nullopt);
        controller.lower();
        QVERIFY(!controller.raised() && !controller.docked());
        QCOMPARE(changed.count(), 5);
    }

    void controllerToggleGoesDownFromDockedAndUpFromDown()
    {
        StudioOrloController controller;
        controller.toggle();
        QVERIFY(controller.raised() && !controller.docked());
        controller.dock(QStringLiteral("c1"));
        controller.toggle();
        QVERIFY(!controller.raised() && !controller.docked());
    }

    void controllerDockGenerationsAndNotedConversation()
    {
        StudioOrloController controller;
        controller.dock(std::nullopt);
        const int first = controller.dockGeneration();
        controller.noteConversationId(QStringLiteral("new-1"));
        QCOMPARE(controller.conversationId(), std::optional<QString>(QStringLiteral("new-1")));
        controller.noteConversationId(std::nullopt); // an absent id changes nothing
        QCOMPARE(controller.conversationId(), std::optional<QString>(QStringLiteral("new-1")));

        controller.undock();
        controller.noteConversationId(QStringLiteral("other"));
        QCOMPARE(controller.conversationId(), std::optional<QString>(QStringLiteral("new-1")));

        controller.dock(QStringLiteral("new-1"));
        QVERIFY(controller.dockGeneration() != first);
    }

    // --- edit sessions -----------------------------------------------------------------------------

    void reportedSessionEmitsChangesOnceAndNothingAfterDispose()
    {
        int saves = 0;
        ImageEditorSession session([&saves]() -> QCoro::Task<void> {
            ++saves;
            co_return;
        });
        QSignalSpy dirty(&session, &EditorSessionContract::dirtySignal);
        QVERIFY(!session.isDirty());
        session.reportDirty(false);
        session.reportDirty(true);
        session.reportDirty(true);
        QCOMPARE(dirty.count(), 1);
        QVERIFY(session.isDirty());

        auto saved = startVoidTaskOutcome(session.save());
        QTRY_VERIFY(saved->done);
        QCOMPARE(saves, 1);
        QVERIFY(saved->error.isEmpty());

        session.dispose();
        session.reportDirty(false);
        QCOMPARE(dirty.count(), 1);
        QVERIFY(session.isDirty());
    }

    void reportedSessionPassesTheSaveFailureOn()
    {
        VideoComposeSession session([]() -> QCoro::Task<void> {
            throw std::runtime_error("The composition could not be read.");
            co_return;
        });
        auto saved = startVoidTaskOutcome(session.save());
        QTRY_VERIFY(saved->done);
        QCOMPARE(saved->error, QStringLiteral("The composition could not be read."));
    }

    // --- format editor registry ---------------------------------------------------------------------

    void workspaceArgsComeFromThePathAndAnOpenPayload()
    {
        RouteState plain;
        plain.pathParameters.insert(QStringLiteral("fileId"), QStringLiteral("doc 7"));
        const StudioWorkspaceArgs bare = StudioWorkspaceArgs::fromRoute(plain);
        QCOMPARE(bare.fileId, QStringLiteral("doc 7"));
        QVERIFY(!bare.payload.openArtifact && !bare.payload.projectId);

        RouteState withPayload;
        withPayload.extra = ManuscriptOpenPayload { nullptr, QStringLiteral("project-3") };
        const StudioWorkspaceArgs fromProject = StudioWorkspaceArgs::fromRoute(withPayload);
        QCOMPARE(fromProject.fileId, QString());
        QCOMPARE(fromProject.payload.projectId, std::optional<QString>(QStringLiteral("project-3")));

        RouteState otherExtra;
        otherExtra.extra = QStringLiteral("not a payload");
        QVERIFY(!StudioWorkspaceArgs::fromRoute(otherExtra).payload.projectId);
    }

    void registryRoutesBuildTheInstalledWorkspaceOrThePendingPage()
    {
        const std::vector<Route> routes = formatEditorRoutes();
        QCOMPARE(routes.size(), size_t(1));
        QCOMPARE(routes.front().path, QString::fromLatin1(FormatEditorRegistry::kManuscriptPath));

        RouteState state;
        state.location = QStringLiteral("/documents/manuscript/f1/editor");
        state.pathParameters.insert(QStringLiteral("fileId"), QStringLiteral("f1"));
        std::unique_ptr<QWidget> pending(routes.front().builder(state));
        QVERIFY(qobject_cast<NotAvailablePage*>(pending.get()));

        QString seenId;
        FormatEditorRegistry::setWorkspacePageFactory([&seenId](const StudioWorkspaceArgs& args) -> QWidget* {
            seenId = args.fileId;
            auto* page = new QWidget;
            page->setObjectName(QStringLiteral("workspace"));
            return page;
        });
        std::unique_ptr<QWidget> workspace(routes.front().builder(state));
        FormatEditorRegistry::setWorkspacePageFactory(nullptr);
        QCOMPARE(workspace->objectName(), QStringLiteral("workspace"));
        QCOMPARE(seenId, QStringLiteral("f1"));
    }

    // --- area descriptor ------------------------------------------------------------------------------

    // Only "#" and exactly six hex digits keep a colour; the area itself survives a bad colour.
    void areaColourNeedsSixHexDigits_data()
    {
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("kept");
        QTest::newRow("six digits") << "#1a2b3c" << "#1a2b3c";
        QTest::newRow("eight digits") << "#1A2B3C80" << "";
        QTest::newRow("no hash") << "1A2B3C" << "";
        QTest::newRow("not hex") << "#1A2B3G" << "";
    }
    void areaColourNeedsSixHexDigits()
    {
        QFETCH(QString, color);
        QFETCH(QString, kept);
        const QJsonObject json { { "key", "money" }, { "label", "Money" }, { "order", 2.7 }, { "color", color } };
        const std::optional<AreaDescriptor> area = AreaDescriptor::tryFromJson(json);
        QVERIFY(area);
        QCOMPARE(area->order, 2);
        QCOMPARE(area->color, kept.isEmpty() ? std::nullopt : std::optional<QString>(kept));
    }

    // --- studio theme -------------------------------------------------------------------------------

    void hexWritesAlphaLast_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("expected");
        QTest::newRow("opaque") << QColor(0x0A, 0x0B, 0x0C) << "#0A0B0CFF";
        QTest::newRow("transparent black") << QColor(0, 0, 0, 0) << "#00000000";
        QTest::newRow("upper case") << QColor::fromRgba(0x1fd97548) << "#D975481F";
    }
    void hexWritesAlphaLast()
    {
        QFETCH(QColor, color);
        QFETCH(QString, expected);
        QCOMPARE(StudioTheme::hex(color), expected);
    }

    void tokensFollowTheLiveTheme_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("dark ground") << true << "ground" << "#1F1E1BFF";
        QTest::newRow("dark tint") << true << "tint" << "#EDE8DF1A";
        QTest::newRow("dark ridge") << true << "ridge" << "#FFFFFF0D";
        QTest::newRow("dark hairline") << true << "hairline" << "#EDE8DF24";
        QTest::newRow("light selected") << false << "selected" << "#201C1612";
        QTest::newRow("light paper") << false << "paper" << "#FFFEFAFF";
        QTest::newRow("light ridge") << false << "ridge" << "#FFFFFF8C";
        QTest::newRow("danger border") << false << "dangerBorder" << "#E53E3E66";
    }
    void tokensFollowTheLiveTheme()
    {
        QFETCH(bool, dark);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        ActiveTheme::instance().setDark(dark, false);
        QWidget view;
        const QJsonObject payload = studioObject(studioThemeOf(&view));
        QCOMPARE(payload.value(QStringLiteral("mode")).toString(), dark ? QStringLiteral("dark") : QStringLiteral("light"));
        QCOMPARE(payload.value(QStringLiteral("tokens")).toObject().value(key).toString(), expected);
    }

    void tokensKeepTheirOrderAndCarryBothFontsOnceLoaded()
    {
        QWidget view;
        const OrderedJsonObject before = StudioTheme::tokens(studioThemeColorsOf(&view));
        QVERIFY(!studioObject(before).contains(QStringLiteral("fontFaceUrl")));
        QCOMPARE(studioObject(before).value(QStringLiteral("fontFamily")).toString(), QStringLiteral("NeueHaasGrotesk"));

        // Two editors opening together: one load.
        auto first = startVoidTaskOutcome(StudioTheme::preloadFonts());
        auto second = startVoidTaskOutcome(StudioTheme::preloadFonts());
        QTRY_VERIFY(first->done && second->done);
        QCOMPARE(StudioTheme::fontLoadsForTests(), 1);

        const OrderedJsonObject after = StudioTheme::tokens(studioThemeColorsOf(&view));
        const QJsonObject tokens = studioObject(after);
        for (const char* key : { "fontFaceUrl", "fontFaceUrlMedium" }) {
            const QString url = tokens.value(QLatin1String(key)).toString();
            QVERIFY2(url.startsWith(QStringLiteral("data:font/woff2;base64,")), key);
            const QByteArray bytes = QByteArray::fromBase64(url.mid(url.indexOf(QLatin1Char(',')) + 1).toLatin1());
            QVERIFY2(bytes.startsWith("wOF2"), key);
        }
        QVERIFY(tokens.value(QStringLiteral("fontFaceUrl")) != tokens.value(QStringLiteral("fontFaceUrlMedium")));

        const QStringList expected {
            "ground", "surface", "raised", "paper", "inkPrimary", "inkSecondary", "inkTertiary", "hairline",
            "divider", "ridge", "tint", "selected", "accent", "accentTint", "accentOn", "sunStart", "sunEnd", "danger",
            "dangerTint", "dangerBorder", "radiusS", "radiusM", "radiusL", "topBar", "rail", "flyout", "control",
            "bottomBar", "hairlineWidth", "fontFamily", "fontFaceUrl", "fontFaceUrlMedium", "baseSize", "labelSize",
        };
        QCOMPARE(studioKeysInOrder(after), expected);
    }

    void aFontThatCannotBeReadIsLeftOutAndNotRetried()
    {
        QTemporaryDir dir;
        StudioTheme::resetForTests(QString::fromLatin1(StudioTheme::kRegularFontAsset), dir.filePath(QStringLiteral("missing.woff2")));
        auto loaded = startVoidTaskOutcome(StudioTheme::preloadFonts());
        QTRY_VERIFY(loaded->done);
        auto again = startVoidTaskOutcome(StudioTheme::preloadFonts());
        QTRY_VERIFY(again->done);
        QCOMPARE(StudioTheme::fontLoadsForTests(), 1);
        QWidget view;
        const QJsonObject tokens = studioObject(StudioTheme::tokens(studioThemeColorsOf(&view)));
        QVERIFY(tokens.contains(QStringLiteral("fontFaceUrl")));
        QVERIFY(!tokens.contains(QStringLiteral("fontFaceUrlMedium")));
    }
};

QUENBY_TEST(StudioCoreTest)

#include "studio_core_test.moc"
