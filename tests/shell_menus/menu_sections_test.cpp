#include "test_registry.h"

#include "config/team_context_seam.h"
#include "services/auth/auth_service.h"
#include "state/dashboard_area_registry.h"
#include "shell/menu_sections.h"

#include <QTest>
#include <QWidget>

Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

class MenuSectionsFlags : public PermissionFlagSet {
public:
    explicit MenuSectionsFlags(QStringList granted)
        : granted_(std::move(granted))
    {
    }
    bool hasPermission(const QString& key) const override { return granted_.contains(key); }
    QStringList grantedKeys() const override { return granted_; }

private:
    QStringList granted_;
};

CurrentTeam menuSectionsTeam(QStringList granted)
{
    return TeamMembershipView { QStringLiteral("leader-1"), QStringLiteral("Lea"), std::make_shared<MenuSectionsFlags>(std::move(granted)) };
}

QStringList menuSectionTitles(const QList<MenuSection>& sections)
{
    QStringList titles;
    for (const MenuSection& section : sections)
        titles << section.title;
    return titles;
}

QStringList menuSectionLabels(const MenuSection& section)
{
    QStringList labels;
    for (const MenuItem& item : section.items)
        labels << item.label;
    return labels;
}

const MenuSection* menuSectionTitled(const QList<MenuSection>& sections, const QString& title)
{
    for (const MenuSection& section : sections)
        if (section.title == title)
            return &section;
    return nullptr;
}

int menuItemCount(const QList<MenuSection>& sections)
{
    int n = 0;
    for (const MenuSection& section : sections)
        n += section.items.size();
    return n;
}

} // namespace

class MenuSectionsTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        DashboardAreaRegistry::resetForTests();
        DashboardAreaRegistry::setAreasFetcher({});
        TeamContextSeam::resetForTesting();
        AuthService::instance().setCurrentUser(std::nullopt);
        setMenuUploadLogsAction({});
    }
    void cleanup() { init(); }

    void menusHaveTheirSectionsInOrder()
    {
        QCOMPARE(menuSectionTitles(notificationsMenuSections()), (QStringList { "WHAT NEEDS YOU", "REPORTS" }));
        QCOMPARE(menuSectionTitles(setupMenuSections()),
                 (QStringList { "WHAT I KNOW ABOUT YOU", "WHAT I AM WATCHING", "WHAT MATTERS TO YOU",
                                "WHAT I AM DOING FOR YOU", "YOUR CONFIGURATIONS", "A FEW TIPS FOR YOU" }));
        QCOMPARE(menuSectionTitles(commandCenterMenuSections()),
                 (QStringList { "WHAT I RUN FOR YOU", "MONEY", "SALES", "CUSTOMERS", "MESSAGES", "REPUTATION",
                                "MARKETING", "OPERATIONS", "MARKET" }));
        QCOMPARE(menuSectionTitles(settingsMenuSections()), (QStringList { "ACCOUNT", "DIAGNOSTICS", "SYSTEM", "SUPPORT" }));
        QCOMPARE(menuItemCount(notificationsMenuSections()), 9);
        QCOMPARE(menuItemCount(setupMenuSections()), 19);
        QCOMPARE(menuItemCount(commandCenterMenuSections()), 26);

        // Area sections link to their insight page and carry their area; customers and the first do not.
        const QList<MenuSection> ccc = commandCenterMenuSections();
        QCOMPARE(ccc.at(1).route, QStringLiteral("/insight/area.money"));
        QCOMPARE(ccc.at(1).areaKey, QStringLiteral("money"));
        QCOMPARE(ccc.at(0).route, std::nullopt);
        QCOMPARE(ccc.at(3).route, std::nullopt);
        QCOMPARE(ccc.at(3).areaKey, std::nullopt);
        for (const MenuSection& section : notificationsMenuSections() + setupMenuSections() + settingsMenuSections())
            QVERIFY2(!section.route && !section.areaKey, qPrintable(section.title));

        // An entry without an asset uses its glyph; count keys and permissions are as listed.
        const MenuItem& spending = ccc.at(1).items.at(1);
        QCOMPARE(spending.iconAsset, std::nullopt);
        QCOMPARE(spending.icon, QChar(58796));
        const MenuItem notifications = notificationsMenuSections().at(0).items.at(0);
        QCOMPARE(notifications.countKey, QStringLiteral("notificationsAll"));
        QCOMPARE(notifications.iconAsset, QStringLiteral("assets/icons/notification.svg"));
        QCOMPARE(setupMenuSections().at(2).items.at(1).permission, QStringLiteral("mandates_view"));
    }

    void ownWorkspaceSeesEveryItem()
    {
        for (const auto& sections : { notificationsMenuSections(), setupMenuSections(), commandCenterMenuSections() }) {
            const QList<MenuSection> kept = filterMenuSectionsByPermission(CurrentTeam {}, sections);
            QCOMPARE(menuSectionTitles(kept), menuSectionTitles(sections));
            QCOMPARE(menuItemCount(kept), menuItemCount(sections));
        }
    }

    void memberWithoutAnalyticsLosesWhatNeedsIt()
    {
        const CurrentTeam team = menuSectionsTeam({ "reviews_view", "contacts_view", "messaging_view" });
        const QList<MenuSection> ccc = filterMenuSectionsByPermission(team, commandCenterMenuSections());
        QVERIFY(!menuSectionTitled(ccc, QStringLiteral("MONEY")));
        const MenuSection* reputation = menuSectionTitled(ccc, QStringLiteral("REPUTATION"));
        QVERIFY(reputation);
        QCOMPARE(menuSectionLabels(*reputation), QStringList { "Reviews" });
        // A kept section keeps its heading link and area.
        QCOMPARE(reputation->route, QStringLiteral("/insight/area.reputation"));
        QCOMPARE(reputation->areaKey, QStringLiteral("reputation"));

        const QList<MenuSection> notifications = filterMenuSectionsByPermission(team, notificationsMenuSections());
        QCOMPARE(menuSectionLabels(notifications.at(1)), (QStringList { "Daily Reports", "Goals we are pursuing" }));
        QCOMPARE(notifications.at(0).items.size(), 4);

        // A membership without any flags keeps only the items that need none.
        const CurrentTeam bare = TeamMembershipView { QStringLiteral("leader-2"), QStringLiteral("Bo"), nullptr };
        const QList<MenuSection> setup = filterMenuSectionsByPermission(bare, setupMenuSections());
        QCOMPARE(menuSectionTitles(setup), (QStringList { "WHAT I KNOW ABOUT YOU", "WHAT I AM WATCHING",
                                                           "WHAT I AM DOING FOR YOU", "A FEW TIPS FOR YOU" }));
        QCOMPARE(menuSectionLabels(setup.at(0)), QStringList { "What you run" });
    }

    // The view-context form reads the router's current team.
    void contextFilterFollowsTheCurrentTeam()
    {
        QWidget view;
        QCOMPARE(menuItemCount(filterMenuSectionsByPermission(&view, commandCenterMenuSections())), 26);
        TeamContextSeam::setCurrentTeam(menuSectionsTeam({ "task_view" }));
        QStringList routes;
        for (const MenuSection& section : filterMenuSectionsByPermission(&view, commandCenterMenuSections()))
            for (const MenuItem& item : section.items)
                routes << item.route;
        QCOMPARE(routes, (QStringList { "/messaging", "/your-activity", "/broadcast/activity", "/tasks", "/updates",
                                        "/profile/competitors" }));
    }

    void areaHeadingsFollowTheServerLabels()
    {
        DashboardAreaRegistry::setAreasFetcher([]() -> QCoro::Task<QList<AreaDescriptor>> {
            co_return QList<AreaDescriptor> { { QStringLiteral("money"), QStringLiteral("Finance"), 0, std::nullopt } };
        });
        QCoro::waitFor(DashboardAreaRegistry::ensureLoaded());
        QVERIFY(DashboardAreaRegistry::isLoaded());
        QCOMPARE(commandCenterMenuSections().at(1).title, QStringLiteral("FINANCE"));
        QCOMPARE(menuAreaSectionTitle(QStringLiteral("money")), QStringLiteral("FINANCE"));
        QCOMPARE(menuAreaSectionTitle(QStringLiteral("warehouse")), QStringLiteral("WAREHOUSE"));
    }

    void uploadLogsOnlyForAdminAndDebugRoles_data()
    {
        QTest::addColumn<std::optional<QString>>("role");
        QTest::addColumn<bool>("listed");
        QTest::newRow("admin lower case") << std::optional<QString>(QStringLiteral("admin")) << true;
        QTest::newRow("debug mixed case") << std::optional<QString>(QStringLiteral("DeBug")) << true;
        QTest::newRow("member") << std::optional<QString>(QStringLiteral("MEMBER")) << false;
        QTest::newRow("no role") << std::optional<QString>() << false;
    }
    void uploadLogsOnlyForAdminAndDebugRoles()
    {
        QFETCH(std::optional<QString>, role);
        QFETCH(bool, listed);
        User user;
        user.id = QStringLiteral("u1");
        user.role = role;
        AuthService::instance().setCurrentUser(user);
        const MenuSection diagnostics = settingsMenuSections().at(1);
        const QStringList expected = listed ? QStringList { "Upload Logs", "Copy IDs" } : QStringList { "Copy IDs" };
        QCOMPARE(menuSectionLabels(diagnostics), expected);
        if (!listed)
            return;
        // The entry runs the upload instead of opening its route.
        QWidget* ranWith = nullptr;
        setMenuUploadLogsAction([&ranWith](QWidget* context) { ranWith = context; });
        QWidget view;
        const MenuItem& upload = diagnostics.items.at(0);
        QVERIFY(upload.onTap);
        upload.onTap(&view);
        QCOMPARE(ranWith, &view);
        QVERIFY(!diagnostics.items.at(1).onTap);
    }

    void noUploadLogsWithoutASignedInUser()
    {
        QCOMPARE(menuSectionLabels(settingsMenuSections().at(1)), QStringList { "Copy IDs" });
    }
};

QUENBY_TEST(MenuSectionsTest)
#include "menu_sections_test.moc"
