#include "test_registry.h"

#include "pages/auth/auth_layout.h"
#include "pages/auth/sign_in_form_parts.h"
#include "seed_demo.h"
#include "seed_sign_in.h"
#include "services/auth/auth_service.h"
#include "services/auth/auth_state.h"
#include "services/http/api_http_client.h"
#include "signin_page_support.h"
#include "state/return_location.h"
#include "theme/clean_button.h"
#include "theme/primary_button.h"
#include "theme/toast.h"
#include "event_helpers.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

QString loginTestToastTitles()
{
    QStringList titles;
    for (const auto& item : ToastQueue::instance().items())
        titles.append(item->title);
    return titles.join(QLatin1Char('|'));
}

} // namespace

class LoginScreenTest : public QObject {
    Q_OBJECT
private slots:
    void init() { world_ = std::make_unique<SigninPageWorld>(); }
    void cleanup() { world_.reset(); }

    // The demo login typed with spaces around the e-mail: the e-mail goes out trimmed and the password as
    // typed; the user is signed in and lands where the post-sign-in navigation says (an onboarded owner
    // on the wide window: the remembered location when there is one, else the dashboard).
    void emailSignInLandsWherePostSignInNavigationSays_data()
    {
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("landing");
        QTest::newRow("home for the width") << QString() << "/dashboard";
        QTest::newRow("remembered location") << "/tasks" << "/tasks";
    }
    void emailSignInLandsWherePostSignInNavigationSays()
    {
        QFETCH(QString, remembered);
        QFETCH(QString, landing);
        SigninPageWorld& w = *world_;
        QVERIFY(w.pageReady());
        QCOMPARE(w.location(), QStringLiteral("/login"));
        if (!remembered.isEmpty())
            ReturnLocation::remember(remembered);

        w.typeCredentials(QStringLiteral("  ") + QLatin1String(kSignInDemoEmail) + QStringLiteral(" "), QLatin1String(kSignInDemoPassword));
        w.pressEmailSignIn();
        QTRY_COMPARE(w.location(), landing);
        const auto login = w.fx.service.lastRequest("POST", "/auth/login");
        QVERIFY(login);
        QCOMPARE(login->json().toObject().value("email").toString(), QLatin1String(kSignInDemoEmail));
        QCOMPARE(login->json().toObject().value("password").toString(), QLatin1String(kSignInDemoPassword));
        QVERIFY(AuthState::instance().isAuthenticated());
        QVERIFY(!AuthState::instance().completingSignIn());
    }

    // "Sign in with Email" follows the fields: an "@" address, a password of 6 characters or more.
    void emailButtonFollowsTheFields_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("five characters") << "a@b.c" << "12345" << false;
        QTest::newRow("six characters") << "a@b.c" << "123456" << true;
        QTest::newRow("six spaces count") << "a@b.c" << "      " << true;
        QTest::newRow("no @") << "ab.c" << "123456" << false;
        QTest::newRow("only spaces") << "    " << "123456" << false;
    }
    void emailButtonFollowsTheFields()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, enabled);
        SigninPageWorld& w = *world_;
        QVERIFY(w.pageReady());
        w.typeCredentials(email, password);
        auto* button = w.page()->findChild<CleanButton*>(QStringLiteral("EmailSignInButton"));
        QCOMPARE(button->isEnabledButton(), enabled);
        QCOMPARE(LoginScreen::canSubmitEmail(email, password, true), false);
    }

    // Refusals and failures are worded in the error box; the fields keep their text and loading ends.
    void emailSignInFailureWording_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("errorCode");
        QTest::addColumn<QString>("shown");
        QTest::newRow("refused") << 401 << QString() << "Invalid email or password. Please check your credentials and try again.";
        QTest::newRow("too many") << 429 << QString() << "Too many login attempts. Please wait and try again.";
        QTest::newRow("unavailable") << 503 << QString() << "Service temporarily unavailable. Please try again later.";
        QTest::newRow("other 403") << 403 << QString() << "Unable to connect to server. Please try again.";
        QTest::newRow("server error") << 500 << QString() << "Unable to connect to server. Please try again.";
        QTest::newRow("wrong app") << 403 << "brand_mismatch" << QString();
        QTest::newRow("no network") << 0 << QString() << "Network error. Please check your internet connection and try again.";
    }
    void emailSignInFailureWording()
    {
        QFETCH(int, status);
        QFETCH(QString, errorCode);
        QFETCH(QString, shown);
        SigninPageWorld& w = *world_;
        if (status == 0) {
            ApiHttpClient::setBaseUrlOverride(MicroserviceHost::Auth, ApiSessionFixture::deadAddress());
        } else {
            w.fx.service.route("POST", "/auth/login", [status, errorCode](const StandInRequest&, StandInReply& reply) {
                QJsonObject extra;
                if (!errorCode.isEmpty())
                    extra.insert(QStringLiteral("error"), errorCode);
                reply.sendError(status, QStringLiteral("no"), extra);
            });
        }
        QVERIFY(w.pageReady());
        w.typeCredentials(QStringLiteral("someone@example.com"), QStringLiteral("secret-1"));
        w.pressEmailSignIn();
        QTRY_VERIFY(w.page()->isLoading());
        QTRY_VERIFY(!w.page()->isLoading());
        QCOMPARE(w.page()->error().value_or(QString()), shown);
        auto* box = w.page()->findChild<SignInErrorBox*>();
        QCOMPARE(box->isVisible(), !shown.isEmpty());
        if (!shown.isEmpty())
            QCOMPARE(box->message(), shown);
        QCOMPARE(w.page()->emailController()->text(), QStringLiteral("someone@example.com"));
        QCOMPARE(w.location(), QStringLiteral("/login"));
        QVERIFY(!AuthState::instance().isAuthenticated());
    }

    void thrownTextsAreWorded_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("shown");
        QTest::newRow("reason after the marker") << "Exception:  Account locked " << "Account locked";
        QTest::newRow("up to the next marker") << "Exception: first Exception: second" << "first";
        QTest::newRow("plain") << "boom" << "Failed to sign in. Please try again.";
    }
    void thrownTextsAreWorded()
    {
        QFETCH(QString, what);
        QFETCH(QString, shown);
        const auto failure = std::make_exception_ptr(std::runtime_error(what.toStdString()));
        QCOMPARE(LoginScreen::emailSignInErrorText(failure).value_or(QString()), shown);
    }

    // A session that cannot be read after signing in does not fail the sign-in: three attempts, the user
    // is signed in, and the home route decides where to go.
    void unreadableSessionFallsBackToTheHomeRoute()
    {
        SigninPageWorld& w = *world_;
        SigninPageConsole console;
        w.fx.service.route("GET", "/auth/me", [](const StandInRequest&, StandInReply& reply) { reply.sendError(500, QStringLiteral("down")); });
        QStringList asked;
        LoginScreen::setHomeRouteReader([&asked](QPointer<QWidget>) -> QCoro::Task<QString> {
            asked.append(QStringLiteral("home"));
            co_return QStringLiteral("/unified-home");
        });
        QVERIFY(w.pageReady());
        w.typeCredentials(QLatin1String(kSignInDemoEmail), QLatin1String(kSignInDemoPassword));
        w.pressEmailSignIn();
        QTRY_COMPARE_WITH_TIMEOUT(w.location(), QStringLiteral("/unified-home"), 10000);
        QCOMPARE(console.count(QStringLiteral("[LoginScreen] Session context null on attempt")), 3);
        QCOMPARE(asked.size(), 1);
        QVERIFY(AuthState::instance().isAuthenticated());
        QVERIFY(!AuthState::instance().completingSignIn());
    }

    // The quick sign-in button exists only with a saved name and the verification's label.
    void quickSignInButtonNeedsNameAndLabel_data()
    {
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("savedName");
        QTest::addColumn<QString>("text");
        QTest::newRow("saved, two words") << true << "Dana Reyes" << "Continue as Dana · Windows Hello";
        QTest::newRow("nothing saved") << true << QString() << QString();
        QTest::newRow("no verification") << false << "Dana Reyes" << QString();
    }
    void quickSignInButtonNeedsNameAndLabel()
    {
        QFETCH(bool, available);
        QFETCH(QString, savedName);
        QFETCH(QString, text);
        // The saved sign-in is written before the page is built again.
        SigninPageWorld* w = world_.get();
        w->verification->available = available;
        if (!savedName.isEmpty())
            w->fx.run(AuthService::instance().quickSignInStore().write(savedName, QStringLiteral("r-saved"), QStringLiteral("u1")));
        w->router->go(QStringLiteral("/contact"));
        w->router->go(QStringLiteral("/login"));
        QVERIFY(w->pageReady());
        auto* button = w->page()->findChild<PrimaryButton*>(QStringLiteral("QuickSignInButton"));
        QCOMPARE(button->isVisible(), !text.isEmpty());
        if (!text.isEmpty())
            QCOMPARE(button->params().text, text);
    }

    // Pressing quick sign-in asks for verification with the label; a cancelled verification leaves the
    // page idle without a message; an expired saved sign-in removes the button and says so in a toast;
    // a working one signs in and lands on the home.
    void quickSignInOutcomes_data()
    {
        QTest::addColumn<bool>("verified");
        QTest::addColumn<int>("refreshStatus");
        QTest::addColumn<bool>("buttonAfter");
        QTest::addColumn<QString>("landing");
        QTest::newRow("cancelled verification") << false << 200 << true << "/login";
        QTest::newRow("expired") << true << 401 << false << "/login";
        QTest::newRow("restored") << true << 200 << false << "/dashboard";
    }
    void quickSignInOutcomes()
    {
        QFETCH(bool, verified);
        QFETCH(int, refreshStatus);
        QFETCH(bool, buttonAfter);
        QFETCH(QString, landing);
        SigninPageWorld& w = *world_;
        w.fx.service.route("POST", "/auth/refresh", [refreshStatus](const StandInRequest&, StandInReply& reply) {
            if (refreshStatus != 200) {
                reply.sendError(refreshStatus, QStringLiteral("expired"));
                return;
            }
            reply.sendJson(QJsonObject {{QStringLiteral("access_token"), QStringLiteral("a2")},
                                        {QStringLiteral("refresh_token"), QStringLiteral("r2")},
                                        {QStringLiteral("expires_in"), 3600}});
        });
        w.fx.run(AuthService::instance().quickSignInStore().write(QStringLiteral("Dana Reyes"), QStringLiteral("r-saved"), QStringLiteral("u1")));
        w.router->go(QStringLiteral("/contact"));
        w.router->go(QStringLiteral("/login"));
        QVERIFY(w.pageReady());
        w.verification->verified = verified;
        auto* button = w.page()->findChild<PrimaryButton*>(QStringLiteral("QuickSignInButton"));
        QVERIFY(button->isVisible());
        testing_kit::click(button);
        QTRY_COMPARE(w.verification->reasons, QStringList {QStringLiteral("Sign in with Windows Hello")});
        QTRY_COMPARE(w.location(), landing);
        if (landing == QLatin1String("/login")) {
            QTRY_VERIFY(!w.page()->isLoading());
            QVERIFY(!w.page()->isQuickSignInBusy());
            QVERIFY(!w.page()->error());
            QCOMPARE(button->isVisible(), buttonAfter);
            QCOMPARE(loginTestToastTitles().contains(QStringLiteral("That saved sign-in expired. Please sign in again.")), !buttonAfter);
        } else {
            QVERIFY(AuthState::instance().isAuthenticated());
        }
    }

    // A quick sign-in whose landing fails hands the error on, and leaves neither the page busy nor the
    // router holding "/login" for the signed-in user.
    void failedQuickLandingLeavesNoCompletingFlag()
    {
        SigninPageWorld& w = *world_;
        w.fx.service.route("POST", "/auth/refresh", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject {{QStringLiteral("access_token"), QStringLiteral("a2")},
                                        {QStringLiteral("refresh_token"), QStringLiteral("r2")},
                                        {QStringLiteral("expires_in"), 3600}});
        });
        w.fx.service.routeData("GET", "/auth/me", QJsonObject {
            {QStringLiteral("userId"), QStringLiteral("u1")},
            {QStringLiteral("hasOwnWorkspace"), false},
            {QStringLiteral("teamMemberships"), QJsonArray {QJsonObject {{QStringLiteral("leaderId"), QStringLiteral("L1")},
                                                                         {QStringLiteral("operatorId"), QStringLiteral("L1")},
                                                                         {QStringLiteral("leaderName"), QStringLiteral("Lee")}}}}});
        PostAuthTeamContext teams = PostAuthNavigation::teamContext();
        teams.setCurrentTeam = [](QString, SessionTeamMembership) -> QCoro::Task<> {
            throw std::runtime_error("team switch failed");
            co_return;
        };
        PostAuthNavigation::setTeamContext(teams);
        w.fx.run(AuthService::instance().quickSignInStore().write(QStringLiteral("Dana"), QStringLiteral("r-saved"), QStringLiteral("u1")));
        w.router->go(QStringLiteral("/contact"));
        w.router->go(QStringLiteral("/login"));
        QVERIFY(w.pageReady());
        QString thrown;
        auto run = [](LoginScreen* page, QString* out) -> QCoro::Task<> {
            try {
                co_await page->handleQuickSignIn();
            } catch (const std::exception& error) {
                *out = QString::fromUtf8(error.what());
            }
        };
        run(w.page(), &thrown);
        QTRY_COMPARE(thrown, QStringLiteral("team switch failed"));
        QVERIFY(!w.page()->isLoading());
        QVERIFY(!w.page()->isQuickSignInBusy());
        QVERIFY(AuthState::instance().isAuthenticated());
        QVERIFY(!AuthState::instance().completingSignIn());
    }

    // "Forgot password?" shows the password page; coming back keeps the e-mail and clears the error.
    void forgotPasswordAndBack()
    {
        SigninPageWorld& w = *world_;
        QVERIFY(w.pageReady());
        w.fx.service.route("POST", "/auth/login", [](const StandInRequest&, StandInReply& reply) { reply.sendError(401, QStringLiteral("no")); });
        w.typeCredentials(QStringLiteral("kept@example.com"), QStringLiteral("wrong-password"));
        w.pressEmailSignIn();
        QTRY_VERIFY(w.page()->error());
        QVERIFY(testing_kit::clickChild(w.page(), QStringLiteral("ForgotPasswordButton")));
        QVERIFY(w.page()->isShowingForgotPassword());
        QVERIFY(testing_kit::clickChild(w.page(), QStringLiteral("BackToLogin")));
        QVERIFY(!w.page()->isShowingForgotPassword());
        QVERIFY(!w.page()->error());
        QCOMPARE(w.page()->emailController()->text(), QStringLiteral("kept@example.com"));
        QVERIFY(w.page()->layoutView()->isVisible());
    }

    // The eye flips the hidden password; the privacy link opens the web site's /privacy page, and a
    // refused open says "Could not open link".
    void passwordToggleAndPrivacyLink()
    {
        SigninPageWorld& w = *world_;
        QVERIFY(w.pageReady());
        QVERIFY(w.page()->isPasswordHidden());
        QVERIFY(testing_kit::clickChild(w.page(), QStringLiteral("ObscureToggle")));
        QVERIFY(!w.page()->isPasswordHidden());
        w.page()->openPrivacyPolicy();
        QCOMPARE(w.launched.last(), QUrl(QStringLiteral("https://quenby.app/privacy")));
        UrlLauncher::setHandler([](const QUrl&) -> bool { throw std::runtime_error("no browser"); });
        w.page()->openPrivacyPolicy();
        QTRY_VERIFY(loginTestToastTitles().contains(QStringLiteral("Could not open link")));
    }

private:
    std::unique_ptr<SigninPageWorld> world_;
};
QUENBY_TEST(LoginScreenTest)

// The e-mail and password fields wear the sign-in look, not the kit's, in both themes: the outline in
// the neutral border colour at half strength (as painted), the focus and error outlines, a 15-pixel
// label in the secondary text colour at 70 %, 16-pixel text and padding 16 by 14.
class SignInFieldLookTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }

    void fieldsWearTheSignInLook_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("field");
        for (const bool dark : {false, true}) {
            const char* theme = dark ? "dark" : "light";
            QTest::addRow("%s email", theme) << dark << QStringLiteral("EmailField");
            QTest::addRow("%s password", theme) << dark << QStringLiteral("PasswordField");
        }
    }
    void fieldsWearTheSignInLook()
    {
        QFETCH(bool, dark);
        QFETCH(QString, field);
        ActiveTheme::instance().setDark(dark, false);
        SigninPageWorld w;
        QVERIFY(w.pageReady());
        testing_kit::FakeMotion motion;
        motion.settle();
        auto* input = w.page()->findChild<ElegantTextField*>(field);
        QVERIFY(input);

        const QColor neutral = AppTheme::bdrNeutral(input);
        const QColor outline = ColorMath::withAlpha(neutral, neutral.alphaF() * 0.5);
        QColor label = AppTheme::txtSecondary(input);
        label.setAlphaF(label.alphaF() * 0.7);
        const ElegantTextFieldLook idle = input->look();
        QCOMPARE(idle.borderColor.name(QColor::HexArgb), outline.name(QColor::HexArgb));
        QCOMPARE(idle.borderWidth, 1.0);
        QCOMPARE(idle.padding, QMargins(16, 14, 16, 14));
        QCOMPARE(idle.labelSize, 15.0);
        QCOMPARE(idle.labelColor.name(QColor::HexArgb), label.name(QColor::HexArgb));
        QCOMPARE(idle.floatedLabelColor.name(QColor::HexArgb), label.name(QColor::HexArgb));
        QCOMPARE(idle.textStyle.size, 16.0);
        QCOMPARE(*idle.textStyle.color, AppTheme::txtPrimary(input));
        const ElegantTextFieldLook focused = ElegantTextField::lookFor(input->params(), true, false, input);
        QCOMPARE(focused.borderColor, AppTheme::focusBorder(input));
        QCOMPARE(focused.borderWidth, 1.25);
        const ElegantTextFieldLook failed = ElegantTextField::lookFor(input->params(), false, true, input);
        QCOMPARE(failed.borderColor, QColor::fromRgba(0xFFE53E3E));
        QCOMPARE(failed.borderWidth, 1.0);

        // As painted: the left outline at mid-height is the half-strength neutral over the card colour,
        // and the box is the text's line plus 14 above and below.
        const QRectF box = input->boxRect();
        QCOMPARE(box.height(), input->editor()->height() + 28.0);
        const QImage shot = input->grab().toImage();
        const QColor painted = shot.pixelColor(int(box.left()), int(box.center().y()));
        const QColor expected = ColorMath::compositeOver(outline, *idle.fill);
        const int difference = qAbs(painted.red() - expected.red()) + qAbs(painted.green() - expected.green())
            + qAbs(painted.blue() - expected.blue());
        QVERIFY2(difference <= 12, qPrintable(QStringLiteral("outline %1, expected %2").arg(painted.name(), expected.name())));
    }
};
QUENBY_TEST(SignInFieldLookTest)

#include "login_screen_test.moc"
