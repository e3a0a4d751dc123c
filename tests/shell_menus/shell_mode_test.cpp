#include "test_registry.h"

#include "shell/shell_mode.h"

#include <QTest>

Q_DECLARE_METATYPE(std::optional<ShellMode>)

class ShellModeTest : public QObject {
    Q_OBJECT
private slots:
    void pathsMapToTheirMode_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<std::optional<ShellMode>>("mode");
        const auto row = [](const char* name, const char* path, std::optional<ShellMode> mode) {
            QTest::newRow(name) << QString::fromLatin1(path) << mode;
        };
        row("dashboard", "/dashboard", ShellMode::Dashboard);
        row("dashboard lookalike", "/dashboardx", std::nullopt);
        row("empty path", "", std::nullopt);
        row("root", "/", std::nullopt);
        row("team selector", "/team-selector", std::nullopt);
        row("chat home has its own prefix", "/chat-home", ShellMode::Conversation);
        row("conversation id", "/conversation/abc-123", ShellMode::Conversation);
        row("chat lookalike", "/chatx", std::nullopt);
        row("speech", "/speech", ShellMode::Conversation);
        row("campaign reports before analytics", "/analytics/campaigns", ShellMode::Notifications);
        row("campaign report detail", "/analytics/campaigns/7", ShellMode::Notifications);
        row("analytics", "/analytics", ShellMode::CommandCenter);
        row("social analytics", "/analytics/social", ShellMode::CommandCenter);
        row("pending action", "/pending-action/9", ShellMode::Notifications);
        row("settings", "/settings", ShellMode::Settings);
        row("settings page", "/settings/theme", ShellMode::Settings);
        row("accounts before settings", "/settings/accounts", ShellMode::Setup);
        row("below accounts", "/settings/accounts/google/42", ShellMode::Setup);
        row("screen awareness", "/settings/screen-awareness", ShellMode::Setup);
        row("accounts lookalike", "/settings/accountsx", ShellMode::Settings);
        row("delete account", "/delete-account", ShellMode::Settings);
        row("help", "/help/prompts", ShellMode::Setup);
        row("ccc", "/ccc", ShellMode::CommandCenter);
        row("insight area", "/insight/area.money", ShellMode::CommandCenter);
        row("scope", "/scope", ShellMode::Scope);
    }
    void pathsMapToTheirMode()
    {
        QFETCH(QString, path);
        QFETCH(std::optional<ShellMode>, mode);
        QCOMPARE(ShellModes::modeForPath(path), mode);
    }

    // Every prefix leads to its own mode unless an earlier mode claims it: only the two exceptions the
    // mode order is there for.
    void everyPrefixLeadsToItsModeButTheOrderedExceptions()
    {
        QStringList claimedEarlier;
        for (ShellMode mode : allShellModes())
            for (const QString& prefix : ShellModes::prefixesOf(mode)) {
                const auto found = ShellModes::modeForPath(prefix);
                QVERIFY2(found.has_value(), qPrintable(prefix));
                if (*found != mode)
                    claimedEarlier << prefix;
            }
        QCOMPARE(claimedEarlier, QStringList {});
    }
};

QUENBY_TEST(ShellModeTest)
#include "shell_mode_test.moc"
