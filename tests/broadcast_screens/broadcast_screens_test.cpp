#include "test_registry.h"

#include "api_session_fixture.h"
#include "detail_page_testing.h"
#include "broadcast_test_page.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_broadcast_screens.h"
#include "seed_pending_detail.h"
#include "widget_helpers.h"

#include "pages/pending_action/screens/broadcast_screen_parts.h"
#include "pages/pending_action/screens/broadcast_screen_state.h"
#include "pages/pending_action/screens/broadcast_screens.h"
#include "platform/url_launcher.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "toolkit/fake_clock.h"
#include "toolkit/widgets/overlay_host.h"

#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

template <typename T = QWidget>
T* shownChild(QWidget* root, const QString& name)
{
    for (T* child : root->findChildren<T*>(name)) {
        if (child->isVisibleTo(root))
            return child;
    }
    return nullptr;
}

QStringList toastTitles()
{
    QStringList titles;
    for (const auto& item : ToastQueue::instance().items())
        titles << item->title;
    return titles;
}

QString toastMessage(const QString& title)
{
    for (const auto& item : ToastQueue::instance().items()) {
        if (item->title == title)
            return item->message.value_or(QString());
    }
    return QStringLiteral("<none>");
}

QList<RecipientCheckboxRow*> recipientRows(QWidget* page)
{
    QList<RecipientCheckboxRow*> rows;
    for (RecipientCheckboxRow* row : page->findChildren<RecipientCheckboxRow*>()) {
        if (row->isVisibleTo(page))
            rows << row;
    }
    return rows;
}

QString labelText(QLabel* label) { return label ? label->text() : QStringLiteral("<no label>"); }

QString buttonText(QWidget* button)
{
    if (auto* primary = qobject_cast<PrimaryButton*>(button))
        return primary->params().text;
    if (auto* clean = qobject_cast<CleanButton*>(button))
        return clean->params().text;
    return {};
}

bool buttonEnabled(QWidget* button)
{
    if (auto* primary = qobject_cast<PrimaryButton*>(button))
        return primary->isEnabledButton();
    if (auto* clean = qobject_cast<CleanButton*>(button))
        return clean->isEnabledButton();
    return false;
}

} // namespace

class BroadcastScreensTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ApiSessionFixture> fx_;
    std::unique_ptr<BroadcastTestPage> page_;
    std::unique_ptr<QTemporaryDir> downloads_;
    QList<QUrl> opened_;
    FakeClock toastClock_; // toasts stay queued however slow the run
    QStringList openable_;

    // Opens the screen for a stored row, as the page does: the row is read, then drawn.
    BroadcastTestPage* open(const QString& id)
    {
        testing_kit::AnswerWatch summary(QStringLiteral("/pending-actions/") + id + QStringLiteral("/recipients-summary"));
        page_ = std::make_unique<BroadcastTestPage>(id);
        if (!fx_->run(page_->loadPendingAction(false)))
            return nullptr;
        page_->loadingReloads = 0;
        if (!testing_kit::showAt(page_.get(), QSize(900, 900)))
            return nullptr;
        if (recipient_send::showsRecipients(page_->pendingAction()) && page_->pendingAction().value("status") == QLatin1String("PENDING"))
            summary.wait();
        return page_.get();
    }

    void tapRecipient(int index) { testing_kit::click(recipientRows(page_.get()).at(index)); }

    void changeServerRecipients(const QString& id)
    {
        QJsonObject row = broadcastSeedRow(id);
        QJsonObject payload = row.value("payload").toObject();
        QJsonArray recipients = payload.value("recipients").toArray();
        recipients.append(QJsonObject { { "subjectId", "late" }, { "name", "Late sign-up" }, { "channel", "sms" } });
        payload.insert("recipients", recipients);
        row.insert("payload", payload);
        broadcastSeedPutRows({ row });
    }

private slots:
    void initTestCase() { installBroadcastScreens(); }

    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        detail_testing::signIn(*fx_);
        clearPendingDetailRows();
        seedPendingDetail(fx_->service, LocalHost::General);
        seedBroadcastScreenRoutes(fx_->service);
        broadcastSeedPutRows(broadcastSeedDemoRows(fx_->service.url().toString()));
        detail_testing::holdToasts(toastClock_);
        downloads_ = std::make_unique<QTemporaryDir>();
        broadcast_screens::setDownloadFolderForTests(downloads_->path());
        opened_.clear();
        openable_.clear();
        UrlLauncher::setHandler([this](const QUrl& url) {
            opened_ << url;
            return openable_.contains(url.scheme());
        });
    }
    void cleanup()
    {
        page_.reset();
        UrlLauncher::setHandler({});
        broadcast_screens::setDownloadFolderForTests({});
        detail_testing::releaseToasts();
        fx_.reset();
    }

    // ---- recipients ----

    void listsRecipientsWithTheirState()
    {
        QJsonObject row = broadcastSeedRow("rp-21");
        QJsonObject payload = row.value("payload").toObject();
        QJsonArray recipients = payload.value("recipients").toArray();
        QJsonObject first = recipients.at(0).toObject();
        first.insert("approved", true);
        recipients[0] = first;
        recipients.append(QJsonObject { { "channel", "" } });
        recipients.append(QStringLiteral("not a recipient"));
        payload.insert("recipients", recipients);
        row.insert("payload", payload);
        broadcastSeedPutRows({ row });

        BroadcastTestPage* page = open("rp-21");
        QVERIFY(page);
        QCOMPARE(labelText(shownChild<QLabel>(page, "actionTypeHeader")), QStringLiteral("Multi-recipient send [PENDING]"));
        QCOMPARE(labelText(shownChild<QLabel>(page, "recipientCountLine")), QStringLiteral("22 recipients · 1 already approved"));
        const QList<RecipientCheckboxRow*> rows = recipientRows(page);
        QCOMPARE(rows.size(), 22);
        QCOMPARE(rows.at(0)->markGlyph(), RecipientCheckboxRow::kDoneGlyph);
        QVERIFY(!rows.at(0)->isTappable());
        QCOMPARE(rows.at(1)->markGlyph(), RecipientCheckboxRow::kEmptyGlyph);
        QCOMPARE(rows.at(21)->entry().label, QStringLiteral("Recipient"));

        // An approved recipient and one without a key are never chosen.
        tapRecipient(0);
        tapRecipient(21);
        QCOMPARE(BroadcastScreenState::of(page).selection().size(), 0);
        QWidget* some = shownChild(page, "approveSelectedButton");
        QCOMPARE(buttonText(some), QStringLiteral("Approve selected"));
        QVERIFY(!buttonEnabled(some));
    }

    void approvesTheChosenRecipientsInOrder()
    {
        BroadcastTestPage* page = open("rp-21");
        QVERIFY(page);
        tapRecipient(4);
        tapRecipient(2);
        tapRecipient(7);
        tapRecipient(7);
        QCOMPARE(recipientRows(page).at(4)->markGlyph(), RecipientCheckboxRow::kCheckedGlyph);
        QWidget* some = shownChild(page, "approveSelectedButton");
        QCOMPARE(buttonText(some), QStringLiteral("Approve selected (2)"));
        QVERIFY(buttonEnabled(some));

        testing_kit::click(some);
        QTRY_VERIFY(toastTitles().contains("Approved"));
        QCOMPARE(fx_->service.lastRequest("POST", "/pending-actions/rp-21/approve-recipients")->body,
                 QByteArray(R"({"recipientIds":["s5","s3"]})"));
        QTRY_COMPARE(page->loadingReloads, 1);
        QTRY_COMPARE(labelText(shownChild<QLabel>(page, "recipientCountLine")), QStringLiteral("21 recipients · 2 already approved"));
        QVERIFY(BroadcastScreenState::of(page).selection().isEmpty());
        QCOMPARE(recipientRows(page).at(4)->markGlyph(), RecipientCheckboxRow::kDoneGlyph);
        QVERIFY(!page->submitting());
    }

    void keepsTheChoiceWhenApprovingFails()
    {
        BroadcastTestPage* page = open("rp-21");
        QVERIFY(page);
        fx_->service.route("POST", "/pending-actions/:id/approve-recipients", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(500, "down");
        });
        tapRecipient(1);
        testing_kit::click(shownChild(page, "approveSelectedButton"));
        QTRY_VERIFY(toastTitles().contains("Could not approve those recipients"));
        QCOMPARE(toastMessage("Could not approve those recipients"), QStringLiteral("Please try again."));
        QCOMPARE(BroadcastScreenState::of(page).selection().keys(), QStringList { "s2" });
        QVERIFY(!page->submitting());
        QVERIFY(buttonEnabled(shownChild(page, "approveSelectedButton")));
    }

    // Twenty go without a question, with the hash of the list that was shown.
    void twentyRecipientsApproveWithoutAQuestion()
    {
        BroadcastTestPage* page = open("rp-20");
        QVERIFY(page);
        const QString shownHash = broadcastSeedHash(broadcastSeedRow("rp-20"));
        const int summaryReads = fx_->service.requestsTo("GET", "/pending-actions/rp-20/recipients-summary").size();
        testing_kit::click(shownChild(page, "approveAllButton"));
        QTRY_VERIFY(toastTitles().contains("Sent to everyone"));
        QVERIFY(!page->findChild<ElegantConfirmDialog*>());
        QCOMPARE(fx_->service.requestsTo("GET", "/pending-actions/rp-20/recipients-summary").size(), summaryReads);
        QCOMPARE(fx_->service.lastRequest("POST", "/pending-actions/rp-20/approve-all")->body,
                 QByteArray("{\"recipientsHash\":\"" + shownHash.toUtf8() + "\"}"));
        QTRY_VERIFY(shownChild(page, "alreadyProcessed"));
        QVERIFY(!shownChild(page, "recipientActionCard"));
        QCOMPARE(page->loadingReloads, 1);
    }

    void twentyOneRecipientsAskFirst_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("confirm") << "ElegantConfirmButton";
        QTest::newRow("cancel") << "ElegantConfirmCancel";
        QTest::newRow("tap outside") << "";
    }
    void twentyOneRecipientsAskFirst()
    {
        QFETCH(QString, answer);
        BroadcastTestPage* page = open("rp-21");
        QVERIFY(page);
        testing_kit::click(shownChild(page, "approveAllButton"));
        QTRY_VERIFY(page->findChild<ElegantConfirmDialog*>());
        auto* dialog = page->findChild<ElegantConfirmDialog*>();
        QCOMPARE(dialog->findChild<QLabel*>("confirmBody")->text(),
                 QStringLiteral("I'm about to send to 21 recipients. Once approved, it goes out."));
        QCOMPARE(dialog->findChild<QLabel*>("channelMixLine")->text(), QStringLiteral("4 SMS · 17 WHATSAPP"));
        QCOMPARE(dialog->findChild<PrimaryButton*>()->params().text, QStringLiteral("Send to all"));
        QVERIFY(!dialog->findChild<PrimaryButton*>()->params().destructive);
        if (answer.isEmpty())
            OverlayHost::of(page)->dismissTop();
        else
            QVERIFY(testing_kit::clickChild(dialog, answer));
        if (answer == "ElegantConfirmButton") {
            QTRY_VERIFY(toastTitles().contains("Sent to everyone"));
            QCOMPARE(fx_->service.lastRequest("POST", "/pending-actions/rp-21/approve-all")->body,
                     QByteArray("{\"recipientsHash\":\"" + broadcastSeedHash(broadcastSeedRow("rp-21")).toUtf8() + "\"}"));
        } else {
            QVERIFY(testing_kit::drainEvents());
            QVERIFY(fx_->service.requestsTo("POST", "/pending-actions/rp-21/approve-all").isEmpty());
            QVERIFY(!page->submitting());
        }
    }

    // The server counts more than the screen lists: the question follows the server's count.
    void asksOnTheServersCount()
    {
        const QString hash21 = broadcastSeedHash(broadcastSeedRow("rp-21"));
        fx_->service.route("GET", "/pending-actions/:id/recipients-summary", [hash21](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject { { "recipientsHash", hash21 }, { "totalCount", 1 }, { "channelMix", QJsonObject {} } });
        });
        BroadcastTestPage* page = open("rp-21");
        QVERIFY(page);
        testing_kit::click(shownChild(page, "approveAllButton"));
        QTRY_VERIFY(toastTitles().contains("Sent to everyone"));
        QVERIFY(!page->findChild<ElegantConfirmDialog*>());
        QCOMPARE(fx_->service.requestsTo("POST", "/pending-actions/rp-21/approve-all").size(), 1);

        fx_->service.route("GET", "/pending-actions/:id/recipients-summary", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject { { "recipientsHash", "h-big" }, { "totalCount", 240 } });
        });
        page = open("rp-20");
        testing_kit::click(shownChild(page, "approveAllButton"));
        QTRY_VERIFY(page->findChild<ElegantConfirmDialog*>());
        QCOMPARE(page->findChild<ElegantConfirmDialog*>()->findChild<QLabel*>("confirmBody")->text(),
                 QStringLiteral("I'm about to send to 240 recipients. Once approved, it goes out."));
        QVERIFY(!page->findChild<ElegantConfirmDialog*>()->findChild<QLabel*>("channelMixLine"));
    }

    // The list changed on the server after it was shown: approve-all is refused and the list read again.
    void aChangedListWarnsAndReloads()
    {
        BroadcastTestPage* page = open("rp-20");
        QVERIFY(page);
        tapRecipient(0);
        changeServerRecipients("rp-20");
        testing_kit::click(shownChild(page, "approveAllButton"));
        QTRY_VERIFY(toastTitles().contains("Recipients updated — review again"));
        QCOMPARE(toastMessage("Recipients updated — review again"), QStringLiteral("The list changed since I checked. Pull up the latest below."));
        QCOMPARE(fx_->service.requestsTo("POST", "/pending-actions/rp-20/approve-all").size(), 1);
        QTRY_COMPARE(page->loadingReloads, 1);
        QTRY_COMPARE(recipientRows(page).size(), 21);
        QCOMPARE(BroadcastScreenState::of(page).selection().keys(), QStringList { "s1" });
        QCOMPARE(broadcastSeedRow("rp-20").value("status").toString(), QStringLiteral("PENDING"));
        QVERIFY(!page->submitting());
    }

    void summaryTroubleOnTheTap_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("request fails") << 500 << "Could not load the recipient summary" << "Please try again.";
        QTest::newRow("not a success envelope") << 200 << "No recipient summary available" << "";
    }
    void summaryTroubleOnTheTap()
    {
        QFETCH(int, status);
        fx_->service.route("GET", "/pending-actions/:id/recipients-summary", [status](const StandInRequest&, StandInReply& reply) {
            if (status == 200)
                reply.sendJson(QJsonObject { { "status", "error" }, { "data", QJsonObject {} } });
            else
                reply.sendError(status, "down");
        });
        BroadcastTestPage* page = open("rp-21");
        QVERIFY(page);
        testing_kit::click(shownChild(page, "approveAllButton"));
        QFETCH(QString, title);
        QTRY_VERIFY(toastTitles().contains(title));
        QTEST(toastMessage(title), "message");
        QVERIFY(!page->findChild<ElegantConfirmDialog*>());
        QVERIFY(fx_->service.requestsTo("POST", "/pending-actions/rp-21/approve-all").isEmpty());
        QVERIFY(!page->submitting());
    }

    // A summary that is only read on the tap may be newer than the list on screen: always confirmed.
    void aSummaryReadOnTheTapIsConfirmed()
    {
        int reads = 0;
        const QString hash20 = broadcastSeedHash(broadcastSeedRow("rp-20"));
        fx_->service.route("GET", "/pending-actions/:id/recipients-summary", [&reads, hash20](const StandInRequest&, StandInReply& reply) {
            if (++reads == 1)
                return reply.sendError(503, "busy");
            reply.sendData(QJsonObject { { "recipientsHash", hash20 }, { "totalCount", 3 } });
        });
        BroadcastTestPage* page = open("rp-20");
        QVERIFY(page);
        testing_kit::click(shownChild(page, "approveAllButton"));
        QTRY_VERIFY(page->findChild<ElegantConfirmDialog*>());
        QVERIFY(testing_kit::clickChild(page->findChild<ElegantConfirmDialog*>(), "ElegantConfirmButton"));
        QTRY_VERIFY(toastTitles().contains("Sent to everyone"));
        QCOMPARE(fx_->service.lastRequest("POST", "/pending-actions/rp-20/approve-all")->body,
                 QByteArray("{\"recipientsHash\":\"" + hash20.toUtf8() + "\"}"));
    }

    void aSettledSendShowsNoActions()
    {
        BroadcastTestPage* page = open("rp-settled");
        QVERIFY(page);
        QVERIFY(shownChild(page, "alreadyProcessed"));
        QVERIFY(!shownChild(page, "recipientActionCard"));
        QVERIFY(!recipientRows(page).first()->isTappable());
        QVERIFY(fx_->service.requestsTo("GET", "/pending-actions/rp-settled/recipients-summary").isEmpty());
    }

    // ---- broadcast post ----

    void aHandOffPostShowsTheManualPanel()
    {
        BroadcastTestPage* page = open("bc-manual");
        QVERIFY(page);
        QCOMPARE(labelText(shownChild<QLabel>(page, "requesterHeading")), QStringLiteral("Dana Whitfield is requesting your approval"));
        QCOMPARE(labelText(shownChild<QLabel>(page, "metaLine")), QStringLiteral("POST • Spring rally • PENDING"));
        QCOMPARE(labelText(shownChild<QLabel>(page, "expiresLine")), QStringLiteral("Expires: 2026-12-20T18:00:00Z"));
        QCOMPARE(labelText(shownChild<QLabel>(page, "platformName")), QStringLiteral("Instagram"));
        QCOMPARE(buttonText(shownChild(page, "submitButton")), QStringLiteral("Mark as posted"));
        QCOMPARE(labelText(shownChild<QLabel>(page, "manualHint")),
                 QStringLiteral("Once you have posted this on Instagram, mark it done here so I can track it."));
        QCOMPARE(buttonText(shownChild(page, "download_images")), QStringLiteral("Download Images (3)"));
        QCOMPARE(buttonText(shownChild(page, "download_videos")), QStringLiteral("Download Videos (2)"));
        QCOMPARE(buttonText(shownChild(page, "download_documents")), QStringLiteral("Download Documents (2)"));
        QVERIFY(shownChild(page, "openPlatformButton"));
        QVERIFY(!shownChild(page, "postNowButton"));
        QCOMPARE(page->findChildren<MediaPictureTile*>().size(), 5);
        QCOMPARE(page->findChildren<QLabel*>("documentLine").at(1)->text(), QStringLiteral("Document 2"));

        testing_kit::click(shownChild(page, "submitButton"));
        QTRY_VERIFY(toastTitles().contains("Marked as posted"));
        const QJsonObject body = fx_->service.lastRequest("POST", "/broadcast/pending-actions/bc-manual/approve")->json().toObject();
        QCOMPARE(body.value("manuallyPosted"), QJsonValue(true));
        QVERIFY(QRegularExpression(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$)").match(body.value("postedAt").toString()).hasMatch());
        QTRY_COMPARE(page->quietReloads, 1);
        QTRY_VERIFY(shownChild(page, "alreadyProcessed"));
        QVERIFY(!shownChild(page, "broadcastActionCard"));
        QVERIFY(shownChild(page, "broadcastContentCard"));
    }

    void aFailedMarkReportsAndReloads()
    {
        fx_->service.route("POST", "/broadcast/pending-actions/:id/approve", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(502, "upstream");
        });
        BroadcastTestPage* page = open("bc-manual");
        QVERIFY(page);
        testing_kit::click(shownChild(page, "submitButton"));
        QTRY_COMPARE(page->approveErrors, QStringList { "Failed to mark as posted" });
        QTRY_COMPARE(page->quietReloads, 1);
        QVERIFY(!page->submitting());
    }

    void aServicePostedPlatformShowsPostNow()
    {
        BroadcastTestPage* page = open("bc-api");
        QVERIFY(page);
        QCOMPARE(buttonText(shownChild(page, "postNowButton")), QStringLiteral("Post Now"));
        QCOMPARE(buttonText(shownChild(page, "declineButton")), QStringLiteral("Decline"));
        QVERIFY(shownChild(page, "reconnectButton"));
        QVERIFY(!shownChild(page, "manualSendActions"));
        QCOMPARE(labelText(shownChild<QLabel>(page, "requesterHeading")), QStringLiteral("Campaign office is requesting your approval"));

        QJsonObject row = broadcastSeedRow("bc-api");
        row.insert("platformConfig", QJsonObject { { "platformName", "" }, { "supportsApiPosting", "true" } });
        broadcastSeedPutRows({ row });
        page = open("bc-api");
        QVERIFY(shownChild(page, "manualSendActions"));
        QCOMPARE(labelText(shownChild<QLabel>(page, "manualHint")),
                 QStringLiteral("Once you have posted this on the platform, mark it done here so I can track it."));
        QCOMPARE(shownChild(page, "openPlatformButton")->accessibleName(), QStringLiteral("Open "));
        // No pictures, videos or documents: no download buttons.
        QVERIFY(!shownChild(page, "download_images"));
    }

    void downloadsEveryPictureIntoTheDocumentsFolder()
    {
        BroadcastTestPage* page = open("bc-manual");
        QVERIFY(page);
        testing_kit::click(shownChild(page, "download_images"));
        QVERIFY(!buttonEnabled(shownChild(page, "download_videos")));
        QTRY_VERIFY(toastTitles().contains("Downloaded 2 images (1 failed)"));
        QCOMPARE(QDir(downloads_->path()).entryList(QDir::Files), (QStringList { "rally-crowd.jpg", "stage.jpg" }));
        QTRY_VERIFY(buttonEnabled(shownChild(page, "download_videos")));

        testing_kit::click(shownChild(page, "download_images"));
        QTRY_COMPARE(toastTitles().count("Downloaded 2 images (1 failed)"), 2);
        QCOMPARE(QDir(downloads_->path()).entryList(QDir::Files).size(), 4);
        QVERIFY(QFile::exists(downloads_->filePath("stage (1).jpg")));
    }

    void opensTheAppElseTheWebAddress_data()
    {
        QTest::addColumn<QJsonObject>("config");
        QTest::addColumn<QStringList>("openable");
        QTest::addColumn<QStringList>("tried");
        const QJsonObject both { { "platformWebUrl", "https://www.instagram.com/" }, { "platformAppScheme", "instagram://app" } };
        QTest::newRow("the app takes it") << both << QStringList { "instagram", "https" } << QStringList { "instagram://app" };
        QTest::newRow("no app: the web") << both << QStringList { "https" }
                                         << QStringList { "instagram://app", "https://www.instagram.com/" };
        QTest::newRow("unknown app scheme skipped")
            << QJsonObject { { "platformWebUrl", "https://x.example/" }, { "platformAppScheme", "javascript:alert(1)" } }
            << QStringList { "https", "javascript" } << QStringList { "https://x.example/" };
        QTest::newRow("plain http refused") << QJsonObject { { "platformWebUrl", "http://x.example/" } } << QStringList { "http" }
                                            << QStringList {};
        QTest::newRow("nothing to open") << QJsonObject {} << QStringList { "https" } << QStringList {};
    }
    void opensTheAppElseTheWebAddress()
    {
        QFETCH(QJsonObject, config);
        QFETCH(QStringList, openable);
        openable_ = openable;
        broadcast_screens::openPlatform(QJsonObject { { "platform", "instagram" }, { "platformConfig", config } });
        QStringList tried;
        for (const QUrl& url : opened_)
            tried << url.toString();
        QTEST(tried, "tried");
    }

    void aSettledPostShowsItsContentOnly()
    {
        QJsonObject row = broadcastSeedRow("bc-manual");
        row.insert("status", "EXECUTED");
        broadcastSeedPutRows({ row });
        BroadcastTestPage* page = open("bc-manual");
        QVERIFY(page);
        QVERIFY(shownChild(page, "broadcastSummaryCard"));
        QVERIFY(shownChild(page, "broadcastContentCard"));
        QVERIFY(shownChild(page, "alreadyProcessed"));
        QVERIFY(!shownChild(page, "broadcastActionCard"));
    }

    void aRetryableFailureShowsTheNoticeAndRetryLabels()
    {
        QJsonObject row = broadcastSeedRow("bc-api");
        row.insert("status", "FAILED");
        row.insert("canRetry", true);
        broadcastSeedPutRows({ row });
        BroadcastTestPage* page = open("bc-api");
        QVERIFY(page);
        QVERIFY(shownChild(page, "retryNotice"));
        QCOMPARE(buttonText(shownChild(page, "postNowButton")), QStringLiteral("Try again"));
        QCOMPARE(buttonText(shownChild(page, "declineButton")), QStringLiteral("Dismiss"));
    }
};

QUENBY_TEST(BroadcastScreensTest)
#include "broadcast_screens_test.moc"
