#include "test_registry.h"
#include "widget_helpers.h"

#include "signin_page_support.h"
#include "shell/account_menu.h"
#include "widgets/auth/confirm_sign_out.h"
#include "shell/left_rail.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/clean_button.h"
#include "theme/pressable_widget.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "toolkit/widgets/overlay_host.h"
#include "services/update/update_service.h"
#include "widgets/chat/content_message_card.h"
#include "widgets/chat/link_cards.h"
#include "widgets/shell/scope_menus.h"
#include "widgets/update/update_pill.h"
#include "widgets/update/update_view_parts.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QJsonObject>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// What a screen reader announces for `widget`: its accessible name, else the object name of the
// control it belongs to (a text field's editor is named by its field).
QString keyboardName(QWidget* widget)
{
    if (!widget)
        return QStringLiteral("<none>");
    if (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget)) {
        const QString name = node->text(QAccessible::Name);
        if (!name.isEmpty())
            return name;
    }
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            return w->objectName();
    }
    return QString::fromLatin1(widget->metaObject()->className());
}

QWidget* keyboardFocus() { return QApplication::focusWidget(); }

// Presses Tab `count` times from the focused widget and lists the names focus visits.
QStringList keyboardTabWalk(int count)
{
    QStringList visited;
    for (int i = 0; i < count; ++i) {
        QWidget* from = keyboardFocus();
        if (!from)
            break;
        QTest::keyClick(from, Qt::Key_Tab);
        visited << keyboardName(keyboardFocus());
    }
    return visited;
}

// Moves the focus by Tab until it reaches the control named `name`; false when it never does.
bool keyboardTabTo(const QString& name, int limit = 40)
{
    for (int i = 0; i < limit && keyboardName(keyboardFocus()) != name; ++i)
        QTest::keyClick(keyboardFocus(), Qt::Key_Tab);
    return keyboardName(keyboardFocus()) == name;
}

// Every visible control that assistive technology sees as a button under `root`, and those without a name.
QStringList keyboardUnnamedButtons(QWidget* root, int* buttons)
{
    QStringList unnamed;
    QList<QWidget*> all { root };
    all += root->findChildren<QWidget*>();
    for (QWidget* widget : all) {
        if (!widget->isVisible())
            continue;
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
        if (!node || (node->role() != QAccessible::Button && node->role() != QAccessible::PushButton))
            continue;
        ++*buttons;
        if (node->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char('/') + widget->objectName();
    }
    return unnamed;
}

// A control under test inside `host`, and the control Down should move the focus to (null: none).
struct KeyboardControl {
    QWidget* host = nullptr;
    QAbstractButton* control = nullptr;
    QAbstractButton* below = nullptr;
};

// Builds the control of `kind` in a host of its own; its action adds one to `*actions`.
KeyboardControl keyboardControl(const QString& kind, int* actions)
{
    const auto count = [actions] { ++*actions; };
    if (kind == QLatin1String("update close")) {
        auto* close = new UpdateCloseButton(count);
        return { close, close };
    }
    if (kind == QLatin1String("update pill")) {
        UpdateInfo info;
        info.version = QStringLiteral("2.0.0");
        UpdateService::instance().available().setValue(std::make_shared<const UpdateInfo>(info));
        auto* pill = new UpdatePill;
        QObject::connect(pill, &QAbstractButton::clicked, pill, count);
        return { pill, pill };
    }
    if (kind == QLatin1String("scope switcher")) {
        DashboardPickGroup band;
        band.kind = QStringLiteral("location");
        band.label = QStringLiteral("Sites");
        band.items = { DashboardPick { QStringLiteral("t1"), QStringLiteral("North"), band.kind, {}, {}, {} },
                       DashboardPick { QStringLiteral("t2"), QStringLiteral("South"), band.kind, {}, {}, {} } };
        ScopeSwitcherRowsParams params;
        params.bands = { band };
        params.onEverything = count;
        auto* rows = new ScopeSwitcherRows(params);
        const QList<ScopeMenuRow*> found = rows->findChildren<ScopeMenuRow*>();
        return { rows, found.at(0), found.at(1) };
    }
    if (kind == QLatin1String("scope add row")) {
        ScopeSwitcherRowsParams params;
        params.onAddAnother = count;
        auto* rows = new ScopeSwitcherRows(params);
        return { rows, rows->findChild<ScopeMenuAddRow*>(), nullptr };
    }
    if (kind == QLatin1String("plain link")) {
        auto* link = new PlainLinkView(QStringLiteral("https://example.test/page"), QStringLiteral("Example"),
                                       PlainLinkView::Origin::router);
        return { link, link };
    }
    // A news card: the source name and the headline open the story.
    const QJsonObject news { { QStringLiteral("platform"), QStringLiteral("news") },
                             { QStringLiteral("sourceName"), QStringLiteral("Herald") },
                             { QStringLiteral("sourceUrl"), QStringLiteral("https://news.example/story") },
                             { QStringLiteral("articleHeadline"), QStringLiteral("Rates cut again") } };
    auto* card = new ContentMessageCard(QString(), news, QDateTime(QDate(2025, 3, 5), QTime(9, 7), Qt::UTC));
    const QString part = kind == QLatin1String("card source") ? QStringLiteral("contentCardSourceName")
                                                              : QStringLiteral("contentCardHeadline");
    return { card, card->findChild<QAbstractButton*>(part) };
}

// The sign-in page's AI disclosure, whose "Privacy Policy" link Tab reaches.
const QString keyboardDisclosure = QStringLiteral(
    "Orlo uses third-party AI to process your information. For more detail, see our Privacy Policy.");

Router* keyboardRailRouter(QObject* owner)
{
    RouterConfig config;
    config.initialLocation = QStringLiteral("/dashboard");
    for (const char* path : { "/dashboard", "/unified-home", "/notifications", "/profile/research-context", "/ccc",
                              "/settings/sign-in-options", "/settings/accounts" })
        config.routes.push_back(Route::page(QString::fromLatin1(path), [](const RouteState&) { return new QWidget; }));
    return new Router(config, owner);
}

} // namespace

// The keyboard reaches every control of the sign-in page, the account menu, a dialog and the rail in
// reading order; Enter and Space press them; Esc closes a popup and gives the focus back to its opener;
// every button a screen reader meets has a name.
class KeyboardAccessTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        ActiveTheme::instance().setDark(false, false);
        AuthService::instance().setCurrentUser(std::nullopt);
    }

    void surfaces_data()
    {
        QTest::addColumn<QString>("surface");
        QTest::addColumn<QString>("start");      // the control the walk starts from
        QTest::addColumn<QStringList>("order");  // the names Tab visits after it
        // The e-mail button takes no presses while the fields are empty, so Tab passes it by; after the last
        // provider the walk comes round to the top bar.
        QTest::newRow("sign-in page") << "signin" << "Theme: System"
            << QStringList { "Show console", "Contact us", "Help", "Email", "Password", "Show", "Forgot password?",
                             keyboardDisclosure, "Sign in with X", "Sign in with Google", "Sign in with Microsoft", "Theme: System" };
        QTest::newRow("account menu") << "account" << "Open your account menu" << QStringList { "Sign out" };
        // Tab goes round inside the dialog.
        QTest::newRow("dialog") << "dialog" << "Delete note" << QStringList { "Cancel", "Delete", "Cancel", "Delete" };
        QTest::newRow("rail") << "rail" << "Dashboard"
            << QStringList { "New conversation", "Notifications", "Setup", "Command Center", "Settings", "Open your account menu" };
    }
    void surfaces()
    {
        QFETCH(QString, surface);
        QFETCH(QString, start);
        QFETCH(QStringList, order);
        if (surface == "signin")
            signinPage(start, order);
        else if (surface == "account")
            accountMenu(start, order);
        else if (surface == "dialog")
            dialog(start, order);
        else
            rail(start, order);
    }

    // The app's own pressable controls: Tab reaches each with the focus ring, Space and Enter press it
    // (clicked() and the control's action follow), it has a name, and Down moves along its group.
    void appControls_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        // Links count the addresses handed to the launcher; the others their callback (the pill its clicks).
        QTest::newRow("update close") << "update close" << "Close";
        QTest::newRow("update pill") << "update pill" << "Update available: v2.0.0";
        QTest::newRow("scope switcher row") << "scope switcher" << "Everything you run";
        QTest::newRow("scope add row") << "scope add row" << "+ Add another place";
        QTest::newRow("chat plain link") << "plain link" << "Example";
        QTest::newRow("content card source") << "card source" << "Herald";
        QTest::newRow("content card headline") << "card headline" << "Rates cut again";
    }
    void appControls()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        int actions = 0;
        UrlLauncher::setHandler([&actions](const QUrl&) {
            ++actions;
            return true;
        });
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* before = new CleanButton({ [] {}, QStringLiteral("Before") }, &window);
        column->addWidget(before);
        const KeyboardControl made = keyboardControl(kind, &actions);
        QVERIFY(made.control);
        column->addWidget(made.host);
        QVERIFY(testing_kit::showAt(&window, QSize(520, 420)));
        before->setFocus(Qt::TabFocusReason);

        QVERIFY2(keyboardTabTo(name), qPrintable(keyboardName(keyboardFocus())));
        QCOMPARE(keyboardFocus(), made.control);
        auto* pressable = qobject_cast<PressableWidget*>(made.control);
        QVERIFY(pressable && pressable->hasVisibleFocus());
        testing_kit::saveShot(&window, QStringLiteral("keyboard_focus_") + QString(kind).replace(QLatin1Char(' '), QLatin1Char('_')));
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(made.control);
        QVERIFY(node);
        QCOMPARE(node->role(), QAccessible::Button);
        QCOMPARE(node->text(QAccessible::Name), name);

        QSignalSpy clicked(made.control, &QAbstractButton::clicked);
        QTest::keyClick(made.control, Qt::Key_Space);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(actions, 1);
        QTest::keyClick(made.control, Qt::Key_Return);
        QCOMPARE(clicked.size(), 2);
        QCOMPARE(actions, 2);

        if (made.below) {
            made.control->setFocus(Qt::TabFocusReason);
            QTest::keyClick(made.control, Qt::Key_Down);
            QCOMPARE(keyboardFocus(), made.below);
            QCOMPARE(actions, 2); // moving does not press
        }
        UrlLauncher::setHandler({});
        UpdateService::instance().available().setValue(nullptr);
    }

    // The focus ring reads in both themes: the band along a focused button's edge is the theme's primary
    // text colour, and a click gives no ring. Pictures: signin_focus_<theme>.
    void focusRingInBothThemes_data()
    {
        testing_kit::addThemeRows();
    }
    void focusRingInBothThemes()
    {
        QFETCH(bool, dark);
        ActiveTheme::instance().setDark(dark, false);
        SigninPageWorld w(QSize(1100, 1000));
        QVERIFY(w.pageReady());
        w.typeCredentials(QStringLiteral("someone@example.com"), QStringLiteral("long enough"));
        auto* button = w.page()->findChild<PressableWidget*>(QStringLiteral("EmailSignInButton"));
        QVERIFY(button);
        const QPoint edge(1, button->height() / 2);
        const QColor unfocused = button->grab().toImage().pixelColor(edge * button->devicePixelRatio());
        w.page()->findChild<QWidget*>(QStringLiteral("PasswordField"))->findChild<QLineEdit*>()->setFocus(Qt::MouseFocusReason);
        QVERIFY(keyboardTabTo(QStringLiteral("Sign in with Email")));
        QVERIFY(button->hasVisibleFocus());
        const QColor ring = button->grab().toImage().pixelColor(edge * button->devicePixelRatio());
        QCOMPARE(ring.rgb(), AppTheme::txtPrimary(button).rgb());
        QVERIFY(ring.rgb() != unfocused.rgb());
        testing_kit::saveShot(w.window.get(), QStringLiteral("signin_focus_") + (dark ? "dark" : "light"));
        QVERIFY(keyboardTabTo(QStringLiteral("Help")));
        testing_kit::saveShot(w.window.get(), QStringLiteral("signin_focus_icon_") + (dark ? "dark" : "light"));

        // Focus that comes with a click shows no ring.
        w.page()->findChild<QWidget*>(QStringLiteral("PasswordField"))->findChild<QLineEdit*>()->setFocus(Qt::MouseFocusReason);
        button->setFocus(Qt::MouseFocusReason);
        QVERIFY(!button->hasVisibleFocus());
    }

private:
    void checkNames(QWidget* root, const QString& shot)
    {
        int buttons = 0;
        const QStringList unnamed = keyboardUnnamedButtons(root, &buttons);
        QVERIFY2(buttons > 0, qPrintable(shot));
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
        testing_kit::saveShot(root->window(), shot);
    }

    void signinPage(const QString& start, const QStringList& order)
    {
        SigninPageWorld w(QSize(1100, 1000));
        QVERIFY(w.pageReady());
        checkNames(w.window.get(), QStringLiteral("keyboard_signin"));
        auto* first = w.window->findChild<QWidget*>(QStringLiteral("ThemeToggleAction"));
        QVERIFY(first);
        first->setFocus(Qt::TabFocusReason);
        QCOMPARE(keyboardName(keyboardFocus()), start);
        QCOMPARE(keyboardTabWalk(order.size()), order);

        // Space on the eye shows the password; Enter on the link opens the reset page.
        auto* password = w.page()->findChild<QWidget*>(QStringLiteral("PasswordField"))->findChild<QLineEdit*>();
        QVERIFY(keyboardTabTo(QStringLiteral("Show")));
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QTest::keyClick(keyboardFocus(), Qt::Key_Space);
        QTRY_COMPARE(password->echoMode(), QLineEdit::Normal);
        // Enter on the disclosure's link opens the privacy policy.
        QVERIFY(keyboardTabTo(keyboardDisclosure));
        QTest::keyClick(keyboardFocus(), Qt::Key_Return);
        QTRY_COMPARE(w.launched.size(), 1);
        QCOMPARE(w.launched.first().path(), QStringLiteral("/privacy"));
        QVERIFY(keyboardTabTo(QStringLiteral("Forgot password?")));
        QTest::keyClick(keyboardFocus(), Qt::Key_Return);
        QVERIFY(w.page()->isShowingForgotPassword());
    }

    void accountMenu(const QString& start, const QStringList& order)
    {
        User user;
        user.id = QStringLiteral("u1");
        user.email = QStringLiteral("ada@example.com");
        user.name = QStringLiteral("Ada Lovelace");
        AuthService::instance().setCurrentUser(user);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* before = new CleanButton({ [] {}, QStringLiteral("Before") }, &window);
        column->addWidget(before);
        auto* slot = new UserAvatarSlot(&window);
        column->addWidget(slot);
        QVERIFY(testing_kit::showAt(&window, QSize(600, 500)));
        before->setFocus(Qt::TabFocusReason);
        QVERIFY(keyboardTabTo(start));
        QWidget* opener = keyboardFocus();

        QTest::keyClick(opener, Qt::Key_Return);
        QTRY_VERIFY(slot->openMenuWidget() && slot->openMenuWidget()->isVisible());
        AccountMenu* menu = slot->openMenuWidget();
        QTRY_VERIFY(menu->isAncestorOf(keyboardFocus()));
        QCOMPARE(QStringList { keyboardName(keyboardFocus()) } + keyboardTabWalk(order.size() - 1), order);
        checkNames(menu, QStringLiteral("keyboard_account_menu"));

        // Esc closes the menu and the avatar has the focus again.
        QTest::keyClick(keyboardFocus(), Qt::Key_Escape);
        QTRY_VERIFY(!slot->openMenuWidget());
        QCOMPARE(keyboardFocus(), opener);
        QVERIFY(static_cast<PressableWidget*>(opener)->hasVisibleFocus());

        // Space opens it as well; Enter on "Sign out" runs the sign-out flow.
        int signOuts = 0;
        const auto saved = UserAvatarSlot::signOutFlow();
        UserAvatarSlot::signOutFlow() = [&signOuts](QWidget*) -> QCoro::Task<SignOutOutcome> {
            ++signOuts;
            co_return SignOutOutcome::cancelled;
        };
        QTest::keyClick(opener, Qt::Key_Space);
        QTRY_VERIFY(slot->openMenuWidget() && slot->openMenuWidget()->isAncestorOf(keyboardFocus()));
        QVERIFY(keyboardTabTo(QStringLiteral("Sign out")));
        QTest::keyClick(keyboardFocus(), Qt::Key_Enter);
        QTRY_COMPARE(signOuts, 1);
        QTRY_VERIFY(!slot->openMenuWidget());
        UserAvatarSlot::signOutFlow() = saved;
    }

    void dialog(const QString& start, const QStringList& order)
    {
        auto window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        std::optional<std::optional<bool>> answer;
        int opened = 0;
        QPointer<QWidget> guard(window.get());
        auto open = [&] {
            ++opened;
            answer.reset();
            [](QWidget* context, std::optional<std::optional<bool>>* out) -> QCoro::Task<> {
                *out = co_await showElegantConfirm(QStringLiteral("Delete"), context, QStringLiteral("Delete the note?"));
            }(guard, &answer);
        };
        auto* opener = new CleanButton({ open, start }, window.get());
        column->addWidget(opener);
        QVERIFY(testing_kit::showAt(window.get(), QSize(700, 500)));
        opener->setFocus(Qt::TabFocusReason);

        QTest::keyClick(opener, Qt::Key_Return);
        QCOMPARE(opened, 1);
        QWidget* top = OverlayHost::of(window.get())->topContent();
        QVERIFY(top);
        // The dialog holds the focus itself until Tab moves it to a button.
        QTRY_VERIFY(top->isAncestorOf(keyboardFocus()));
        QVERIFY(!qobject_cast<QAbstractButton*>(keyboardFocus()));
        QCOMPARE(keyboardTabWalk(order.size()), order);
        checkNames(top, QStringLiteral("keyboard_dialog"));

        // Esc dismisses it (no answer) and the opener has the focus again.
        QTest::keyClick(keyboardFocus(), Qt::Key_Escape);
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, std::optional<bool>());
        QCOMPARE(keyboardFocus(), opener);

        // Space opens it again; Space on "Delete" answers yes.
        QTest::keyClick(opener, Qt::Key_Space);
        QCOMPARE(opened, 2);
        QTRY_VERIFY(OverlayHost::of(window.get())->topContent());
        QTRY_VERIFY(OverlayHost::of(window.get())->topContent()->isAncestorOf(keyboardFocus()));
        QVERIFY(keyboardTabTo(QStringLiteral("Delete")));
        QTest::keyClick(keyboardFocus(), Qt::Key_Space);
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, std::optional<bool>(true));
        QTRY_COMPARE(keyboardFocus(), opener);
    }

    void rail(const QString& start, const QStringList& order)
    {
        QWidget owner;
        Router* router = keyboardRailRouter(&owner);
        int avatarTaps = 0;
        LeftRail rail({ Environment::Production, [&avatarTaps](QWidget*) { ++avatarTaps; } });
        rail.setRouter(router);
        QVERIFY(testing_kit::showAt(&rail, QSize(LeftRail::kWidth, 720)));
        checkNames(&rail, QStringLiteral("keyboard_rail"));
        rail.icon(ShellMode::Dashboard)->setFocus(Qt::TabFocusReason);
        QCOMPARE(keyboardName(keyboardFocus()), start);
        QCOMPARE(keyboardTabWalk(order.size()), order);

        // The arrow keys move between the mode icons without going anywhere; Enter goes.
        rail.icon(ShellMode::Dashboard)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(keyboardFocus(), Qt::Key_Down);
        QCOMPARE(keyboardFocus(), rail.icon(ShellMode::Conversation));
        QCOMPARE(router->location().value(), QStringLiteral("/dashboard"));
        QTest::keyClick(keyboardFocus(), Qt::Key_Up);
        QCOMPARE(keyboardFocus(), rail.icon(ShellMode::Dashboard));
        rail.icon(ShellMode::Settings)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(keyboardFocus(), Qt::Key_Return);
        QCOMPARE(router->location().value(), ShellModeRoute::target(ShellMode::Settings));

        // Space on the avatar runs its action.
        QVERIFY(keyboardTabTo(QStringLiteral("Open your account menu")));
        QTest::keyClick(keyboardFocus(), Qt::Key_Space);
        QCOMPARE(avatarTaps, 1);
    }
};
QUENBY_TEST(KeyboardAccessTest)

#include "keyboard_access_test.moc"
