#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "config/team_context_seam.h"
#include "pages/account/command_centre_page.h"
#include "services/auth/auth_service.h"
#include "state/dashboard_area_registry.h"
#include "theme/active_theme.h"
#include "toolkit/fake_clock.h"
#include "toolkit/router.h"
#include "toolkit/widgets/router_view.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTest>

namespace {

class CccTestFlags : public PermissionFlagSet {
public:
    explicit CccTestFlags(QStringList granted)
        : granted_(std::move(granted))
    {
    }
    bool hasPermission(const QString& key) const override { return granted_.contains(key); }
    QStringList grantedKeys() const override { return granted_; }

private:
    QStringList granted_;
};

QWidget* cccTestPage(const RouteState& state)
{
    auto* label = new QLabel(state.location);
    label->setObjectName(QStringLiteral("page"));
    return label;
}

} // namespace

class CommandCentrePageTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        User user;
        user.id = QStringLiteral("member-1");
        AuthService::instance().setCurrentUser(user);
        TeamContextSeam::resetForTesting();
        RouterConfig config;
        config.initialLocation = QStringLiteral("/unified-home/ccc");
        const QStringList others { "/dashboard", "/notifications-hub", "/settings-hub", "/help", "/notes", "/tasks",
                                   "/insight/:id", "/messaging", "/updates" };
        config.routes.push_back(Route::page(QStringLiteral("/unified-home"), cccTestPage, PageTransition::PlatformAware,
            { Route::page(QStringLiteral("ccc"), [this](const RouteState&) {
                  return new CCCPage([this] { return home_; });
              }) }));
        for (const QString& path : others)
            config.routes.push_back(Route::page(path, cccTestPage));
        router_ = std::make_unique<Router>(config);
        view_ = std::make_unique<RouterView>(router_.get());
        view_->setTransitionDuration(0);
        home_ = QStringLiteral("/unified-home");
    }
    void cleanup()
    {
        view_.reset();
        router_.reset();
        TeamContextSeam::resetForTesting();
        AuthService::instance().setCurrentUser(std::nullopt);
        ActiveTheme::instance().setDark(false, false);
    }

    void ownerSeesEveryAreaAndNoBanner()
    {
        CCCPage* page = show(QSize(420, 2000));
        QVERIFY(page);
        QStringList titles;
        for (const MenuSection& section : page->shownSections())
            titles << section.title;
        QStringList expected { QStringLiteral("WHAT I RUN FOR YOU") };
        for (const char* area : { "money", "sales", "customers", "messaging", "reputation", "marketing", "ops", "market" })
            expected << DashboardAreaRegistry::labelFor(QString::fromLatin1(area)).value_or(QString::fromLatin1(area)).toUpper();
        QCOMPARE(titles, expected);
        QVERIFY(page->actingBannerText().isEmpty());
        QCOMPARE(page->shownSections().at(1).route, QStringLiteral("/insight/area.money"));
        QCOMPARE(page->shownSections().at(3).route, std::nullopt);
        shot(page, "ccc_owner");
    }

    // A member sees only what they may open; items without a permission always show; empty sections go.
    void memberSeesWhatTheTeamGrants()
    {
        TeamContextSeam::setCurrentTeam(TeamMembershipView {
            QStringLiteral("leader-9"), QStringLiteral("Ana Lima"), std::make_shared<CccTestFlags>(QStringList { "task_view" }) });
        CCCPage* page = show(QSize(420, 1400));
        QVERIFY(page);
        QCOMPARE(page->actingBannerText(), QStringLiteral("Acting on behalf of Ana Lima"));
        QStringList routes;
        for (const MenuSection& section : page->shownSections())
            for (const MenuItem& item : section.items)
                routes << item.route;
        QCOMPARE(routes, (QStringList { "/messaging", "/your-activity", "/broadcast/activity", "/tasks", "/updates",
                                        "/profile/competitors" }));
        shot(page, "ccc_member");

        // The leader in their own team sees no banner.
        TeamContextSeam::setCurrentTeam(TeamMembershipView { QStringLiteral("member-1"), QStringLiteral("Me"), nullptr });
        page->rebuild();
        QVERIFY(page->actingBannerText().isEmpty());
    }

    void rowsAndBarButtonsGoWhereTheySay_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("location");
        QTest::newRow("row") << "item:/tasks" << "/tasks";
        QTest::newRow("section title") << "sectionLink" << "/insight/area.money";
        QTest::newRow("notifications") << "cccNotifications" << "/notifications-hub";
        QTest::newRow("settings") << "cccSettings" << "/settings-hub";
        QTest::newRow("help") << "cccHelp" << "/help";
        QTest::newRow("back goes home") << "cccBack" << "/dashboard";
    }
    void rowsAndBarButtonsGoWhereTheySay()
    {
        QFETCH(QString, control);
        QFETCH(QString, location);
        home_ = QStringLiteral("/dashboard");
        CCCPage* page = show(QSize(420, 2000));
        QVERIFY(page);
        QWidget* target = nullptr;
        for (QWidget* child : page->findChildren<QWidget*>(control))
            if (child->isVisible() && !target)
                target = child;
        QVERIFY(target);
        testing_kit::click(target);
        QTRY_COMPARE(router_->location().value(), location);
    }

    void fastRightSwipeGoesHomeOnlyWhenNarrow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("ms");
        QTest::addColumn<bool>("home");
        QTest::newRow("narrow fast right") << 420 << 200 << 100 << true;
        QTest::newRow("narrow slow right") << 420 << 200 << 1000 << false;
        QTest::newRow("narrow fast left") << 420 << -200 << 100 << false;
        QTest::newRow("expanded fast right") << 1000 << 200 << 100 << false;
    }
    void fastRightSwipeGoesHomeOnlyWhenNarrow()
    {
        QFETCH(int, width);
        QFETCH(int, dx);
        QFETCH(int, ms);
        QFETCH(bool, home);
        FakeClock clock;
        CCCPage* page = show(QSize(width, 900));
        QVERIFY(page);
        page->setClock(&clock);
        const QPoint start(width / 2 - dx / 2, 300);
        const QPoint end = start + QPoint(dx, 4);
        QMouseEvent press(QEvent::MouseButtonPress, start, page->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page, &press);
        clock.advance(ms);
        QMouseEvent release(QEvent::MouseButtonRelease, end, page->mapToGlobal(end), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page, &release);
        QVERIFY(testing_kit::drainEvents());

        QCOMPARE(router_->location().value() == home_, home);
        QVERIFY(CCCPage::isBackSwipe(600, false));
        QVERIFY(!CCCPage::isBackSwipe(500, false));
    }

private:
    CCCPage* show(QSize size)
    {
        if (!testing_kit::showAt(view_.get(), size))
            return nullptr;
        QCoreApplication::processEvents();
        return view_->findChild<CCCPage*>();
    }
    void shot(QWidget* page, const QString& name)
    {
        ActiveTheme::instance().setDark(false, false);
        QCoreApplication::processEvents();
        testing_kit::saveShot(page, name + QStringLiteral("_light"));
        ActiveTheme::instance().setDark(true, false);
        QCoreApplication::processEvents();
        testing_kit::saveShot(page, name + QStringLiteral("_dark"));
        ActiveTheme::instance().setDark(false, false);
    }

    std::unique_ptr<Router> router_;
    std::unique_ptr<RouterView> view_;
    QString home_;
};

QUENBY_TEST(CommandCentrePageTest)
#include "command_centre_page_test.moc"
