#include "api_session_fixture.h"
#include "seed_account_deletion.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "config/team_context_seam.h"
#include "pages/account/account_deletion_page.h"
#include "platform/url_launcher.h"
#include "services/auth/auth_service.h"
#include "theme/active_theme.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/surfaces/elegant_banner.h"
#include "theme/ui/elegant/fields/elegant_choice_chips.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/surfaces/friendly_error_view.h"
#include "utils/operator_zone.h"

#include <QLabel>
#include <QTest>

namespace {

QString deletionTestLabel(QWidget* root, const char* name)
{
    auto* label = root->findChild<QLabel*>(QString::fromLatin1(name));
    return label && label->isVisible() ? label->text() : QString();
}

QString deletionTestBanner(QWidget* root)
{
    auto* banner = root->findChild<ElegantBanner*>(QStringLiteral("errorBanner"));
    return banner && banner->isVisible() ? banner->message() : QString();
}

AccountDeletion deletionTestRecord(const char* status, std::optional<QDateTime> eraseAfter = std::nullopt)
{
    AccountDeletion record;
    record.status = QString::fromLatin1(status);
    record.eraseAfter = eraseAfter;
    return record;
}

} // namespace

class AccountDeletionPageTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        fx_->clock.setNow(QDateTime(QDate(2030, 3, 10), QTime(9, 0), Qt::UTC));
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 24 * 3600 * 1000LL);
        deletion_ = std::make_unique<AccountDeletionStandIn>([this] { return fx_->clock.now(); });
        deletion_->install(fx_->service);
        User user;
        user.id = QStringLiteral("u-1");
        user.email = QStringLiteral("dana@example.com");
        AuthService::instance().setCurrentUser(user);
        TeamContextSeam::resetForTesting();
        OperatorZone::instance().applySession(QStringLiteral("UTC"), true);
        opened_.clear();
        UrlLauncher::setHandler([this](const QUrl& url) {
            opened_.append(url);
            return true;
        });
    }
    void cleanup()
    {
        page_.reset();
        UrlLauncher::setHandler({});
        AuthService::instance().setCurrentUser(std::nullopt);
        TeamContextSeam::resetForTesting();
        ActiveTheme::instance().setDark(false, false);
        deletion_.reset();
        fx_.reset();
    }

    // Request a code, confirm it, follow the export by polling, download, then cancel.
    void requestFollowDownloadAndCancel()
    {
        open();
        QCOMPARE(page_->step(), AccountDeletionPage::Step::choose);
        shot("deletion_choose");
        QVERIFY(clickDataChoice(1));
        QVERIFY(page_->skipExport());
        QTRY_VERIFY(clickDataChoice(0));
        QVERIFY(!page_->skipExport());

        QTRY_VERIFY(testing_kit::clickChild(page_.get(), QStringLiteral("sendCode")));
        QTRY_COMPARE(page_->step(), AccountDeletionPage::Step::code);
        QCOMPARE(deletion_->codesSent(), 1);
        QCOMPARE(page_->cooldown(), 30);
        fx_->clock.advance(1000);
        QCOMPARE(page_->cooldown(), 29);
        QCOMPARE(resendText(), QStringLiteral("Send a new code (29s)"));

        // A short code is refused on the page; typing clears the message.
        page_->codeController()->setText(QStringLiteral("12345"));
        QVERIFY(testing_kit::clickChild(page_.get(), QStringLiteral("confirmDeletion")));
        QCOMPARE(deletionTestBanner(page_.get()), QStringLiteral("Enter the 6-digit code from your email."));
        QVERIFY(fx_->service.requestsTo("POST", "/auth/delete-account/confirm").isEmpty());
        shot("deletion_code_error");
        page_->codeController()->setText(QStringLiteral("999999"));
        QCOMPARE(page_->error(), std::nullopt);

        // The server's words for a wrong code.
        QVERIFY(testing_kit::clickChild(page_.get(), QStringLiteral("confirmDeletion")));
        QTRY_COMPARE(deletionTestBanner(page_.get()), QStringLiteral("That code is wrong or has expired."));
        QCOMPARE(page_->codeController()->text(), QStringLiteral("999999"));

        page_->codeController()->setText(QString::fromLatin1(AccountDeletionStandIn::kCode));
        QVERIFY(testing_kit::clickChild(page_.get(), QStringLiteral("confirmDeletion")));
        QTRY_VERIFY(page_->status().has_value());
        QCOMPARE(deletionTestLabel(page_.get(), "stateTitle"), QStringLiteral("We're making your download."));
        QVERIFY(page_->isPollScheduled());
        shot("deletion_building");

        // The cooldown ends at 0 even after the step changed.
        fx_->clock.advance(30 * 1000);
        QCOMPARE(page_->cooldown(), 0);

        // The poll picks up the finished export; a dated ready record is not polled again.
        deletion_->finishExport(5);
        const int reads = fx_->service.requestsTo("GET", "/auth/delete-account/status").size();
        fx_->clock.advance(AccountDeletionPage::kPollMs);
        QTRY_COMPARE(page_->status()->status, QStringLiteral("EXPORT_READY"));
        QCOMPARE(fx_->service.requestsTo("GET", "/auth/delete-account/status").size(), reads + 1);
        QCOMPARE(deletionTestLabel(page_.get(), "stateTitle"), QStringLiteral("Your account will be deleted on 15 Mar 2030."));
        QVERIFY(deletionTestLabel(page_.get(), "stateBody").endsWith(QStringLiteral("that's in 5 days.")));
        QVERIFY(!page_->isPollScheduled());
        shot("deletion_ready");

        QVERIFY(testing_kit::clickChild(page_.get(), QStringLiteral("downloadData")));
        QTRY_COMPARE(opened_.size(), 1);
        QCOMPARE(opened_.first(), QUrl(QString::fromLatin1(AccountDeletionStandIn::kDownloadUrl)));

        // Narrow: the outline button fills the row like the primary one.
        auto* cancel = page_->findChild<QWidget*>(QStringLiteral("cancelDeletion"));
        auto* download = page_->findChild<QWidget*>(QStringLiteral("downloadData"));
        QVERIFY(cancel && download);
        QCOMPARE(cancel->width(), cancel->parentWidget()->width());
        QCOMPARE(cancel->width(), download->width());
        QVERIFY(testing_kit::clickChild(page_.get(), QStringLiteral("cancelDeletion")));
        QTRY_VERIFY(!page_->status().has_value());
        QCOMPARE(page_->step(), AccountDeletionPage::Step::choose);
        QVERIFY(!page_->skipExport());
        QVERIFY(deletion_->record().isNull());
        QVERIFY(!page_->isPollScheduled());
    }

    // "Delete now" asks first; confirmed, the record is due and polled every minute, without "Delete now".
    void deleteNowAsksAndHastens()
    {
        deletion_->setRecord(QJsonObject {{"status", "REQUESTED"}, {"canCancel", true}, {"canDeleteNow", true}});
        open();
        QVERIFY(page_->findChild<QWidget*>(QStringLiteral("deleteNow")));
        QVERIFY(testing_kit::clickChild(page_.get(), QStringLiteral("deleteNow")));
        ElegantConfirmDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = page_->window()->findChild<ElegantConfirmDialog*>()) != nullptr);
        shot("deletion_delete_now_dialog", page_->window());
        PrimaryButton* confirmButton = nullptr;
        for (PrimaryButton* button : dialog->findChildren<PrimaryButton*>())
            if (button->params().text == QStringLiteral("Delete now"))
                confirmButton = button;
        QVERIFY(confirmButton);
        testing_kit::click(confirmButton);
        QTRY_VERIFY(page_->status() && page_->status()->eraseAfter.has_value());
        QCOMPARE(deletionTestLabel(page_.get(), "stateTitle"), QStringLiteral("Your account will be deleted within the hour."));
        QCOMPARE(deletionTestLabel(page_.get(), "stateBody"), QStringLiteral("You can still cancel until it starts."));
        QVERIFY(!page_->findChild<QWidget*>(QStringLiteral("deleteNow")));
        QVERIFY(page_->isPollScheduled());
        shot("deletion_due");
    }

    // The server's message is shown only for the refusals it words for people; otherwise the friendly text.
    void cancelRefusalWording_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("banner");
        QTest::newRow("unlisted code") << "bad_thing" << "Something went wrong on my end. Give it a moment and try again.";
        QTest::newRow("listed code") << "server_error" << "internal detail";
    }
    void cancelRefusalWording()
    {
        QFETCH(QString, code);
        QFETCH(QString, banner);
        deletion_->setRecord(QJsonObject {{"status", "EXPORTING"}, {"canCancel", true}});
        fx_->service.route("POST", "/auth/delete-account/cancel", [code](const StandInRequest&, StandInReply& reply) {
            reply.sendError(500, QStringLiteral("internal detail"), QJsonObject {{"error", code}});
        });
        open();
        QVERIFY(testing_kit::clickChild(page_.get(), QStringLiteral("cancelDeletion")));
        QTRY_VERIFY(!deletionTestBanner(page_.get()).isEmpty());
        QCOMPARE(deletionTestBanner(page_.get()), banner);
        QVERIFY(page_->status().has_value());
        if (code == QLatin1String("bad_thing"))
            shot("deletion_error");
    }

    void firstLoadFailureOffersRetry()
    {
        fx_->service.route("GET", "/auth/delete-account/status", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(500, QStringLiteral("down"));
        });
        open();
        QVERIFY(page_->hasLoadError());
        auto* view = page_->findChild<FriendlyErrorView*>();
        QVERIFY(view && view->actionButton());
        shot("deletion_load_error");
        deletion_->install(fx_->service);
        testing_kit::click(view->actionButton());
        QTRY_VERIFY(!page_->hasLoadError() && !page_->isLoading());
        QCOMPARE(page_->step(), AccountDeletionPage::Step::choose);
    }

    void teamModeAsksNothing()
    {
        TeamContextSeam::setCurrentTeam(TeamMembershipView {QStringLiteral("leader-1"), QStringLiteral("Ana"), nullptr});
        page_ = std::make_unique<AccountDeletionPage>();
        page_->setClock(&fx_->clock);
        QVERIFY(testing_kit::showAt(page_.get(), QSize(480, 800)));
        QTRY_VERIFY(page_->findChild<QWidget*>(QStringLiteral("teamNote")));
        QVERIFY(testing_kit::drainEvents());

        QVERIFY(fx_->service.requestsTo("GET", "/auth/delete-account/status").isEmpty());
        shot("deletion_team");
    }

    void stateCopyFollowsTheRecord_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("failedPhase");
        QTest::addColumn<int>("eraseInHours");   // -1000: none
        QTest::addColumn<bool>("canCancel");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("bodyEnd");
        QTest::newRow("erasing") << "ERASING" << "" << -1000 << false << "Your account is being deleted now." << "This can't be stopped.";
        QTest::newRow("failed erase") << "FAILED" << "ERASE" << -1000 << false << "Your account is being deleted now." << "stopped.";
        QTest::newRow("failed export") << "FAILED" << "EXPORT" << -1000 << false << "We couldn't make your download yet." << "ready.";
        QTest::newRow("due, can cancel") << "EXPORT_READY" << "" << -1 << true << "Your account will be deleted within the hour." << "You can still cancel until it starts.";
        QTest::newRow("due, cannot cancel") << "REQUESTED" << "" << 0 << false << "Your account will be deleted within the hour." << "This can't be undone.";
        QTest::newRow("later today") << "EXPORT_READY" << "" << 5 << true << "Your account will be deleted on 10 Mar 2030." << "that's today.";
        QTest::newRow("tomorrow") << "EXPORT_READY" << "" << 24 << true << "Your account will be deleted on 11 Mar 2030." << "that's tomorrow.";
        QTest::newRow("five days") << "EXPORT_READY" << "" << 5 * 24 << true << "Your account will be deleted on 15 Mar 2030." << "that's in 5 days.";
        QTest::newRow("ready, no date") << "EXPORT_READY" << "" << -1000 << true << "Your download is ready." << "be deleted.";
        QTest::newRow("unknown status") << "SOMETHING" << "" << -1000 << true << "We're making your download." << "account is deleted.";
    }
    void stateCopyFollowsTheRecord()
    {
        QFETCH(QString, status);
        QFETCH(QString, failedPhase);
        QFETCH(int, eraseInHours);
        QFETCH(bool, canCancel);
        QFETCH(QString, title);
        QFETCH(QString, bodyEnd);
        const QDateTime now(QDate(2030, 3, 10), QTime(9, 0), Qt::UTC);
        AccountDeletion record = deletionTestRecord(status.toLatin1().constData());
        if (!failedPhase.isEmpty())
            record.failedPhase = failedPhase;
        if (eraseInHours != -1000)
            record.eraseAfter = now.addSecs(eraseInHours * 3600LL);
        record.canCancel = canCancel;
        const auto copy = AccountDeletionPage::stateCopy(record, now, QTimeZone::utc());
        QCOMPARE(copy.title, title);
        QVERIFY2(copy.body.endsWith(bodyEnd), qPrintable(copy.body));
    }

    // Calendar days count in the operator's zone: 23:30 UTC is already the next day in Kolkata.
    void daysCountInTheOperatorZone()
    {
        const QDateTime now(QDate(2030, 3, 10), QTime(12, 0), Qt::UTC);
        const QDateTime erase(QDate(2030, 3, 10), QTime(23, 30), Qt::UTC);
        QCOMPARE(AccountDeletionPage::whenFromToday(erase, now, QTimeZone::utc()), QStringLiteral("today"));
        QCOMPARE(AccountDeletionPage::whenFromToday(erase, now, QTimeZone("Asia/Kolkata")), QStringLiteral("tomorrow"));
        QCOMPARE(AccountDeletionPage::whenFromToday(now.addDays(-2), now, QTimeZone::utc()), QStringLiteral("today"));
    }

    // Only web addresses are handed to the browser.
    void downloadRefusesOtherSchemes()
    {
        deletion_->setRecord(QJsonObject {{"status", "EXPORT_READY"}, {"canDownload", true}});
        fx_->service.route("GET", "/auth/delete-account/download", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject {{"url", "file:///etc/passwd"}});
        });
        open();
        QVERIFY(testing_kit::clickChild(page_.get(), QStringLiteral("downloadData")));
        QTRY_COMPARE(deletionTestBanner(page_.get()), QStringLiteral("We couldn't open your download. Please try again."));
        QVERIFY(opened_.isEmpty());
    }

private:
    void open()
    {
        page_ = std::make_unique<AccountDeletionPage>();
        page_->setClock(&fx_->clock);
        QVERIFY(testing_kit::showAt(page_.get(), QSize(480, 860)));
        QTRY_VERIFY(!page_->isLoading());
    }
    // A tap on one of the two "Your data" chips (0: download first, 1: skip); false when not shown.
    bool clickDataChoice(int index)
    {
        auto* chips = page_->findChild<ElegantChoiceChipsView*>(QStringLiteral("dataChoice"));
        if (!chips || !chips->isVisible() || chips->chips().size() != 2)
            return false;
        testing_kit::click(chips->chips().at(index));
        return true;
    }
    QString resendText()
    {
        auto* button = page_->findChild<QWidget*>(QStringLiteral("resendCode"));
        auto* label = button ? button->findChild<QLabel*>() : nullptr;
        return label ? label->text() : QString();
    }
    // Both themes of the page (or `target`) as it is now.
    void shot(const QString& name, QWidget* target = nullptr)
    {
        QWidget* widget = target ? target : page_.get();
        ActiveTheme::instance().setDark(false, false);
        QCoreApplication::processEvents();
        testing_kit::saveShot(widget, name + QStringLiteral("_light"));
        ActiveTheme::instance().setDark(true, false);
        QCoreApplication::processEvents();
        testing_kit::saveShot(widget, name + QStringLiteral("_dark"));
        ActiveTheme::instance().setDark(false, false);
    }

    std::unique_ptr<ApiSessionFixture> fx_;
    std::unique_ptr<AccountDeletionStandIn> deletion_;
    std::unique_ptr<AccountDeletionPage> page_;
    QList<QUrl> opened_;
};

QUENBY_TEST(AccountDeletionPageTest)
#include "account_deletion_page_test.moc"
