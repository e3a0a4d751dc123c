#include "test_registry.h"

#include "pages/auth/auth_layout.h"
#include "shell/page_top_bar.h"
#include "platform/url_launcher.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "toolkit/widgets/context_utils.h"
#include "toolkit/widgets/overlay_host.h"
#include "widget_helpers.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

QCoro::Task<> layoutTestKeep(QCoro::Task<XLinkHandoffChoice> task, std::shared_ptr<std::optional<XLinkHandoffChoice>> out)
{
    const XLinkHandoffChoice choice = co_await std::move(task);
    *out = choice;
}

} // namespace

class AuthLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        UrlLauncher::setHandler({});
        ContextUtils::setToastPresenter({});
    }

    // Short windows (below 940) use 16 and 24 around the logo; taller ones 8 % of the height and 40.
    void spacingFollowsTheWindowHeight_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("above");
        QTest::addColumn<int>("below");
        QTest::newRow("900 high") << 900 << 16 << 24;
        QTest::newRow("1000 high") << 1000 << 80 << 40;
    }
    void spacingFollowsTheWindowHeight()
    {
        QFETCH(int, height);
        QFETCH(int, above);
        QFETCH(int, below);
        QCOMPARE(AuthLayout::spaceAboveLogo(height), above);
        QCOMPARE(AuthLayout::spaceBelowLogo(height), below);
        // Laid out: the card starts below the logo by that much.
        AuthLayout layout({QStringLiteral("Title"), QStringLiteral("Subtitle"), new QWidget, {}, nullptr, false});
        QVERIFY(testing_kit::showAt(&layout, QSize(800, height)));
        const int logoBottom = layout.logo()->mapTo(&layout, QPoint(0, layout.logo()->height())).y();
        const int cardTop = layout.card()->mapTo(&layout, QPoint()).y();
        QCOMPARE(cardTop - logoBottom, below);
    }

    // The card keeps 24 from each edge on a narrow window and stops at 440 on a wide one.
    void cardWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("cardWidth");
        QTest::newRow("narrow") << 360 << 360 - 48;
        QTest::newRow("wide") << 1200 << 440;
    }
    void cardWidth()
    {
        QFETCH(int, width);
        QFETCH(int, cardWidth);
        AuthLayout layout({QStringLiteral("Title"), QStringLiteral("Subtitle"), new QWidget, {}, nullptr, false});
        QVERIFY(testing_kit::showAt(&layout, QSize(width, 1400)));
        QTRY_COMPARE(layout.card()->width(), cardWidth);
        QCOMPARE(layout.card()->mapTo(&layout, QPoint()).x(), (width - cardWidth) / 2);
    }

    // Without a contact callback only the theme, console and help actions; with one, the contact action
    // before help, and pressing it runs the callback.
    void topBarActions()
    {
        AuthLayout bare({QStringLiteral("T"), QStringLiteral("S"), nullptr, {}, nullptr, false});
        QCOMPARE(bare.actionNames(), (QStringList {"ThemeToggleAction", "TerminalToggleAction", "PageHelpAction"}));
        int contacted = 0;
        AuthLayout withContact({QStringLiteral("T"), QStringLiteral("S"), nullptr, [&contacted] { ++contacted; }, nullptr, false});
        QCOMPARE(withContact.actionNames(), (QStringList {"ThemeToggleAction", "TerminalToggleAction", "HelpAction", "PageHelpAction"}));
        QVERIFY(testing_kit::showAt(&withContact, QSize(800, 900)));
        QVERIFY(testing_kit::clickChild(&withContact, QStringLiteral("HelpAction")));
        QCOMPARE(contacted, 1);
        QVERIFY(!withContact.findChild<QWidget*>(QStringLiteral("PageTopBarBack")));
    }

    // The actions end 138 from the right edge, where the window's caption buttons are drawn, at any width.
    void topBarActionsClearTheCaptionButtons_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1280 wide") << 1280;
        QTest::newRow("900 wide") << 900;
        QTest::newRow("narrow") << 420;
    }
    void topBarActionsClearTheCaptionButtons()
    {
        QFETCH(int, width);
        AuthLayout layout({QStringLiteral("T"), QStringLiteral("S"), nullptr, [] { }, nullptr, false});
        QVERIFY(testing_kit::showAt(&layout, QSize(width, 800)));
        QWidget* row = layout.topBar()->actionsRow();
        QVERIFY(row);
        const QRect actions(row->mapTo(&layout, QPoint()), row->size());
        QVERIFY(actions.width() > 0);
        QCOMPARE(actions.right() + 1, width - PageTopBar::kActionsRightInset);
        for (QWidget* action : row->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            QVERIFY2(action->mapTo(&layout, QPoint(action->width(), 0)).x() <= width - PageTopBar::kActionsRightInset,
                qPrintable(action->objectName()));
    }

    // A click on empty space takes the focus out of a field.
    void clickingEmptySpaceDropsTheFocus()
    {
        auto* field = new ElegantTextField(ElegantTextFieldParams {});
        AuthLayout layout({QStringLiteral("T"), QStringLiteral("S"), field, {}, nullptr, false});
        QVERIFY(testing_kit::showAt(&layout, QSize(800, 900)));
        layout.activateWindow();
        field->editor()->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(field->editor()->hasFocus());
        testing_kit::click(&layout, QPoint(10, 400));
        QTRY_VERIFY(!field->editor()->hasFocus());
    }

    // The sign-up link opens the web site's /signup page; when no browser takes it, the "Visit " toast.
    void requestAccessLink()
    {
        QList<QUrl> opened;
        QStringList toasts;
        ContextUtils::setToastPresenter([&toasts](QWidget*, const Notice& notice) { toasts.append(notice.title); });
        RequestAccessPrompt prompt;
        QCOMPARE(prompt.message(), QStringLiteral("New to Quenby? Sign up on the web, then sign in here."));
        QCOMPARE(prompt.linkText(), QStringLiteral("Sign up at quenby.app"));
        UrlLauncher::setHandler([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
        prompt.activateLink();
        QCOMPARE(opened, (QList<QUrl> {QUrl(QStringLiteral("https://quenby.app/signup"))}));
        QVERIFY(toasts.isEmpty());
        UrlLauncher::setHandler([](const QUrl&) { return false; });
        prompt.activateLink();
        QCOMPARE(toasts, QStringList {QStringLiteral("Visit quenby.app to sign up.")});
        RequestAccessPrompt custom(QStringLiteral("Already have an account?"));
        QCOMPARE(custom.message(), QStringLiteral("Already have an account?"));
    }

    // The X sheet answers openSettings from its button and dismissed when closed any other way.
    void xLinkHandoffSheet_data()
    {
        QTest::addColumn<bool>("pressButton");
        QTest::addColumn<int>("expected");
        QTest::newRow("button") << true << int(XLinkHandoffChoice::openSettings);
        QTest::newRow("escape") << false << int(XLinkHandoffChoice::dismissed);
    }
    void xLinkHandoffSheet()
    {
        QFETCH(bool, pressButton);
        QFETCH(int, expected);
        QWidget window;
        QVERIFY(testing_kit::showAt(&window, QSize(1000, 800)));
        auto out = std::make_shared<std::optional<XLinkHandoffChoice>>();
        layoutTestKeep(XLinkHandoffSheet::show(&window), out);
        QTRY_VERIFY(window.findChild<QWidget*>(QStringLiteral("OpenXSettings")));
        if (pressButton)
            QVERIFY(testing_kit::clickChild(&window, QStringLiteral("OpenXSettings")));
        else
            testing_kit::pressKey(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Escape);
        QTRY_VERIFY(out->has_value());
        QCOMPARE(int(**out), expected);
    }
};
QUENBY_TEST(AuthLayoutTest)

#include "auth_layout_test.moc"
