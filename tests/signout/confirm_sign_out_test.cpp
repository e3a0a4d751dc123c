#include "test_registry.h"

#include "api_session_fixture.h"
#include "signout_test_support.h"
#include "theme/ui/elegant/fields/elegant_checkbox.h"
#include "widget_helpers.h"

#include "services/auth/auth_service.h"
#include "widgets/auth/confirm_sign_out.h"
#include "services/biometric_lock_service.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "toolkit/widgets/overlay_host.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <memory>

// A plain page for the dialog to open over.
class ConfirmHostPage : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::bg(this));
    }
};

namespace {

QCoro::Task<SignOutOutcome> confirmRun(QWidget* context)
{
    const SignOutOutcome outcome = co_await confirmSignOut(AuthService::instance(), QStringLiteral("You will need to sign in again."),
                                                           context, QStringLiteral("user_manual_settings"), QStringLiteral("Sign out?"));
    co_return outcome;
}

ElegantConfirmDialog* confirmDialogOf(QWidget& window)
{
    return window.findChild<ElegantConfirmDialog*>();
}

void confirmSettle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

class ConfirmSignOutTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        auth_ = std::make_unique<SignoutFakeAuthScope>();
        fx_->service.route("POST", "/auth/logout", [](const StandInRequest&, StandInReply& reply) { reply.sendData({}); });
        fx_->storeTokens(QStringLiteral("a1"), QStringLiteral("r1"), 3600 * 1000);
        window_ = std::make_unique<ConfirmHostPage>();
        QVERIFY(testing_kit::showAt(window_.get(), QSize(800, 560)));
    }
    void cleanup()
    {
        window_.reset();
        ActiveTheme::instance().setDark(false, false);
        auth_.reset();
        fx_.reset();
    }

    // Without Windows Hello: the caller's text alone, and a plain yes or no.
    void withoutWindowsHelloShowsThePlainBody_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<SignOutOutcome>("outcome");
        QTest::newRow("confirm") << QStringLiteral("ElegantConfirmButton") << SignOutOutcome::signedOutFully;
        QTest::newRow("cancel") << QStringLiteral("ElegantConfirmCancel") << SignOutOutcome::cancelled;
        QTest::newRow("escape") << QString() << SignOutOutcome::cancelled;
    }
    void withoutWindowsHelloShowsThePlainBody()
    {
        QFETCH(QString, answer);
        QFETCH(SignOutOutcome, outcome);
        auth_->state->enrolled.clear();
        auto run = confirmRun(window_.get());
        QTRY_VERIFY(confirmDialogOf(*window_));
        ElegantConfirmDialog* dialog = confirmDialogOf(*window_);
        QVERIFY(!dialog->findChild<KeepQuickSignInBody*>());
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("ElegantConfirmBody"))->text(),
                 QStringLiteral("You will need to sign in again."));
        QCOMPARE(dialog->findChild<PrimaryButton*>()->params().text, QStringLiteral("Sign out"));
        QVERIFY(!dialog->findChild<PrimaryButton*>()->params().destructive);
        if (answer.isEmpty())
            OverlayHost::of(window_.get())->dismissTop();
        else
            QVERIFY(testing_kit::clickChild(dialog, answer));
        QCOMPARE(fx_->run(std::move(run)), outcome);
        const bool signedOut = outcome == SignOutOutcome::signedOutFully;
        QCOMPARE(fx_->service.requestsTo("POST", QStringLiteral("/auth/logout")).size(), signedOut ? 1 : 0);
        QCOMPARE(fx_->stored(QString::fromLatin1(AuthService::kRefreshTokenKey)).has_value(), !signedOut);
    }

    void withWindowsHelloKeepsQuickSignInByDefault()
    {
        auto run = confirmRun(window_.get());
        QTRY_VERIFY(confirmDialogOf(*window_));
        ElegantConfirmDialog* dialog = confirmDialogOf(*window_);
        auto* body = dialog->findChild<KeepQuickSignInBody*>();
        QVERIFY(body);
        QVERIFY(body->keep());
        QVERIFY(body->checkBox()->params().value);
        QCOMPARE(body->findChild<QLabel*>(QStringLiteral("KeepQuickSignInText"))->text(),
                 QStringLiteral("Keep quick sign-in with Windows Hello on this device"));
        confirmSettle();
        testing_kit::saveShot(window_.get(), QStringLiteral("sign_out_confirm_light"));
        ActiveTheme::instance().setDark(true, false);
        confirmSettle();
        testing_kit::saveShot(window_.get(), QStringLiteral("sign_out_confirm_dark"));

        QVERIFY(testing_kit::clickChild(dialog, QStringLiteral("ElegantConfirmButton")));
        QCOMPARE(fx_->run(std::move(run)), SignOutOutcome::signedOutKeepingQuickSignIn);
        QCOMPARE(fx_->stored(QString::fromLatin1(QuickSignInStore::kRefreshTokenKey)), QStringLiteral("r1"));
        QVERIFY(fx_->service.requestsTo("POST", QStringLiteral("/auth/logout")).isEmpty());
    }

    // Unticking (by the row or by the box) signs out fully and removes an entry kept earlier.
    void untickingSignsOutFully_data()
    {
        QTest::addColumn<bool>("viaRow");
        QTest::newRow("row") << true;
        QTest::newRow("checkbox") << false;
    }
    void untickingSignsOutFully()
    {
        QFETCH(bool, viaRow);
        fx_->writeSecure(QString::fromLatin1(QuickSignInStore::kRefreshTokenKey), QStringLiteral("old"));
        fx_->writeSecure(QString::fromLatin1(QuickSignInStore::kDisplayKey), QStringLiteral("Ada"));
        auto run = confirmRun(window_.get());
        QTRY_VERIFY(confirmDialogOf(*window_));
        ElegantConfirmDialog* dialog = confirmDialogOf(*window_);
        auto* body = dialog->findChild<KeepQuickSignInBody*>();
        if (viaRow)
            testing_kit::click(body->row(), QPoint(body->row()->width() - 20, body->row()->height() / 2));
        else
            testing_kit::click(body->checkBox());
        QVERIFY(!body->keep());
        QVERIFY(!body->checkBox()->params().value);
        QVERIFY(testing_kit::clickChild(dialog, QStringLiteral("ElegantConfirmButton")));
        QCOMPARE(fx_->run(std::move(run)), SignOutOutcome::signedOutFully);
        QVERIFY(!fx_->stored(QString::fromLatin1(QuickSignInStore::kDisplayKey)));
        QVERIFY(!fx_->stored(QString::fromLatin1(QuickSignInStore::kRefreshTokenKey)));
        QCOMPARE(fx_->service.requestsTo("POST", QStringLiteral("/auth/logout")).size(), 1);
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
    std::unique_ptr<SignoutFakeAuthScope> auth_;
    std::unique_ptr<ConfirmHostPage> window_;
};

QUENBY_TEST(ConfirmSignOutTest)

#include "confirm_sign_out_test.moc"
