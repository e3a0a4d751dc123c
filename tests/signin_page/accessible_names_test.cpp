#include "test_registry.h"

#include "signin_page_support.h"
#include "seed_demo.h"
#include "shell/account_menu.h"
#include "shell/app_sidebar.h"
#include "sign_in_reset.h"
#include "theme/circular_loader.h"
#include "theme/shimmer_loader.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QTest>

namespace {

// The visible buttons under `root` that assistive technology would read without a name (class and
// object name of each); `seen` counts the visible buttons.
QStringList sweepUnnamedButtons(QWidget* root, int* seen)
{
    QStringList unnamed;
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (!button->isVisible())
            continue;
        ++*seen;
        QString name;
        if (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(button))
            name = node->text(QAccessible::Name);
        if (name.trimmed().isEmpty())
            name = button->text();
        if (name.trimmed().isEmpty())
            unnamed << QString::fromLatin1(button->metaObject()->className()) + QLatin1Char('/') + button->objectName();
    }
    return unnamed;
}

// Fails with the offenders when a visible button under `root` has no name.
bool sweepAllNamed(QWidget* root, const QString& where)
{
    int seen = 0;
    const QStringList unnamed = sweepUnnamedButtons(root, &seen);
    if (seen == 0) {
        qWarning().noquote() << where << ": no buttons shown";
        return false;
    }
    if (!unnamed.isEmpty()) {
        qWarning().noquote() << where << ": buttons without a name:" << unnamed.join(QStringLiteral(", "));
        return false;
    }
    return true;
}

// Whether a placeholder or spinner is still shown under `root` (the page is still loading).
bool sweepLoading(QWidget* root)
{
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if ((qobject_cast<ShimmerLoader*>(widget) || qobject_cast<CircularLoader*>(widget)) && widget->isVisible())
            return true;
    }
    return false;
}

User sweepDemoUser()
{
    User user;
    user.id = QString::fromLatin1(kDemoUserId);
    user.email = QStringLiteral("demo@example.com");
    user.name = QStringLiteral("Demo User");
    return user;
}

} // namespace

// Every button shown on the signed-out pages and in the signed-in shell (against the stand-in service, with
// its popups open) has a name for assistive technology.
class AccessibleNamesTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        forgetCachedSession();
        AuthService::instance().setCurrentUser(std::nullopt);
    }

    void signedOutPages_data()
    {
        QTest::addColumn<QString>("location");
        QTest::newRow("sign-in page") << "/login";
        QTest::newRow("contact page") << "/contact";
        QTest::newRow("e-mail code page") << "/collect-email";
    }
    void signedOutPages()
    {
        QFETCH(QString, location);
        SigninPageWorld w(QSize(1200, 1000));
        QVERIFY(w.pageReady());
        if (location != QLatin1String("/login")) {
            w.router->go(location);
            QTRY_COMPARE(w.location(), location);
            QTRY_VERIFY(!sweepLoading(w.window.get()));
        }
        QVERIFY(sweepAllNamed(w.window.get(), location));
    }

    void signedInShell_data()
    {
        QTest::addColumn<QString>("location");
        QTest::newRow("dashboard") << "/dashboard";
        QTest::newRow("home") << "/unified-home";
        QTest::newRow("notifications") << "/notifications";
        QTest::newRow("settings") << "/settings";
        QTest::newRow("setup") << "/profile/research-context";
        QTest::newRow("command center") << "/ccc";
    }
    void signedInShell()
    {
        QFETCH(QString, location);
        SigninPageWorld w(QSize(1300, 900));
        QVERIFY(w.pageReady());
        w.fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        AuthService::instance().setCurrentUser(sweepDemoUser());
        signInAsOnboardedOwner();
        w.router->go(location);
        QTRY_VERIFY(w.window->findChild<QWidget*>(QStringLiteral("DesktopShellFrame"))
                    && w.window->findChild<QWidget*>(QStringLiteral("DesktopShellFrame"))->isVisible());
        QTRY_VERIFY(!sweepLoading(w.window.get()));
        QVERIFY(sweepAllNamed(w.window.get(), location));

        // The account menu.
        auto* avatar = w.window->findChild<UserAvatarSlot*>();
        QVERIFY(avatar);
        QVERIFY(testing_kit::clickChild(avatar, QStringLiteral("UserAvatarSlotFace")));
        QTRY_VERIFY(avatar->openMenuWidget() && avatar->openMenuWidget()->isVisible());
        QVERIFY(sweepAllNamed(avatar->openMenuWidget(), location + QStringLiteral(", account menu")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!avatar->openMenuWidget());

        // The conversation sidebar's filter popup, with a source picked so "Clear All" shows.
        auto* sidebar = w.window->findChild<AppSidebar*>();
        if (!sidebar || !sidebar->isVisible())
            return;
        QTRY_VERIFY(!sidebar->rows().isEmpty());
        QVERIFY(testing_kit::clickChild(sidebar, QStringLiteral("SidebarFilter")));
        QVERIFY(sidebar->filterPopup());
        const QList<QAbstractButton*> sources = sidebar->filterPopup()->findChildren<QAbstractButton*>();
        QVERIFY(!sources.isEmpty());
        testing_kit::click(sources.last());
        QTRY_VERIFY(sidebar->filterPopup()->findChild<QWidget*>(QStringLiteral("SidebarFilterClearAll")));
        QVERIFY(sweepAllNamed(sidebar->filterPopup(), location + QStringLiteral(", filter popup")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!sidebar->filterPopup());
    }
};
QUENBY_TEST(AccessibleNamesTest)

#include "accessible_names_test.moc"
