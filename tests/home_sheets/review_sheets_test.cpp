#include "home_sheets_fixture.h"
#include "seed_home_sheets.h"
#include "test_registry.h"

#include "theme/app_theme.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "widgets/home_v2/memory_review_sheet.h"
#include "widgets/home_v2/tracking_health_sheet.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

namespace {

QString reviewSheetsLabel(QWidget* root, const char* name)
{
    auto* label = root->findChild<QLabel*>(QLatin1String(name));
    return label && label->isVisibleTo(root) ? label->text() : QString();
}

QString reviewSheetsButtonText(PressableWidget* button)
{
    if (auto* primary = qobject_cast<PrimaryButton*>(button))
        return primary->params().text;
    auto* label = button->findChild<QLabel*>();
    return label ? label->text() : QString();
}

TrackingHealthRequest reviewSheetsTracker(const QString& id, const QString& severity, std::optional<QString> lastError = std::nullopt)
{
    return { .lastError = std::move(lastError), .severity = severity, .streamId = id,
             .subtitle = QStringLiteral("Last item 9 days ago"), .title = QStringLiteral("Shop mailbox") };
}

MemoryReviewRequest reviewSheetsCapture(const QString& id)
{
    return { .content = QStringLiteral("Prefers calls before noon"), .pendingActionId = id,
             .subjectName = QStringLiteral("Dana Reyes"), .title = QStringLiteral("Call times") };
}

} // namespace

// The tracker check-in and the memory review sheets against the stand-in: what they say, what they
// send, how they close and how a failure leaves them.
class ReviewSheetsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<HomeSheetsFixture> h_;

private slots:
    void init() { h_ = std::make_unique<HomeSheetsFixture>(); }
    void cleanup() { h_.reset(); }

    void trackerWordingFollowsTheSeverity_data()
    {
        QTest::addColumn<QString>("severity");
        QTest::addColumn<QString>("lastError");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<bool>("errorBox");
        QTest::newRow("quiet") << "quiet" << QString() << "This tracker has gone quiet."
                               << QStringList { "Yes, expected", "Looks broken — fix it", "Pause this tracker" } << false;
        QTest::newRow("blank error") << "quiet" << "   " << "This tracker has gone quiet."
                                     << QStringList { "Yes, expected", "Looks broken — fix it", "Pause this tracker" } << false;
        QTest::newRow("broken") << "broken" << "401 from the mail server" << "This one looks broken."
                                << QStringList { "Looks broken — fix it", "Pause this tracker", "Dismiss for now" } << true;
    }
    void trackerWordingFollowsTheSeverity()
    {
        QFETCH(QString, severity);
        QFETCH(QString, lastError);
        QFETCH(QString, headline);
        QFETCH(QStringList, actions);
        QFETCH(bool, errorBox);
        TrackingHealthSheet sheet(reviewSheetsTracker(QStringLiteral("sheets-trk-1"), severity,
                                                      lastError.isNull() ? std::nullopt : std::optional<QString>(lastError)));
        QCOMPARE(reviewSheetsLabel(&sheet, "TrackerHeadline"), headline);
        QCOMPARE(QStringList({ reviewSheetsButtonText(sheet.primaryButton()), reviewSheetsButtonText(sheet.secondButton()),
                               reviewSheetsButtonText(sheet.thirdButton()) }),
                 actions);
        QCOMPARE(sheet.findChild<QWidget*>(QStringLiteral("TrackerErrorBox")) != nullptr, errorBox);
        if (errorBox)
            QCOMPARE(reviewSheetsLabel(&sheet, "TrackerLastError"), QStringLiteral("Last error: 401 from the mail server"));
    }

    // "Yes, expected" closes at once with acknowledged and sends nothing; a dismissed sheet gives nothing.
    void acknowledgeSendsNothing()
    {
        auto outcome = std::make_shared<std::optional<std::optional<TrackingHealthDecision>>>();
        h_->start(showTrackingHealthSheet(h_->window.get(), reviewSheetsTracker(QStringLiteral("sheets-trk-1"), QStringLiteral("quiet"))), outcome);
        auto* sheet = h_->waitFor<TrackingHealthSheet>();
        QVERIFY(sheet);
        testing_kit::click(sheet->primaryButton());
        QTRY_VERIFY(outcome->has_value());
        QCOMPARE(**outcome, std::optional<TrackingHealthDecision>(TrackingHealthDecision::acknowledged));
        QVERIFY(h_->fx.service.requests().isEmpty());

        auto dismissed = std::make_shared<std::optional<std::optional<TrackingHealthDecision>>>();
        h_->start(showTrackingHealthSheet(h_->window.get(), reviewSheetsTracker(QStringLiteral("sheets-trk-1"), QStringLiteral("broken"))), dismissed);
        QVERIFY(h_->waitFor<TrackingHealthSheet>());
        h_->dismiss();
        QTRY_VERIFY(dismissed->has_value());
        QCOMPARE(**dismissed, std::optional<TrackingHealthDecision>());
    }

    // A failed pause words it and gives the actions back; the report that follows closes the sheet.
    void failedPauseThenReport()
    {
        const QString id = QString::fromUtf16(seed_home_sheets::kNoPauseTracker);
        auto outcome = std::make_shared<std::optional<std::optional<TrackingHealthDecision>>>();
        h_->start(showTrackingHealthSheet(h_->window.get(), reviewSheetsTracker(id, QStringLiteral("quiet"))), outcome);
        auto* sheet = h_->waitFor<TrackingHealthSheet>();
        QVERIFY(sheet);
        testing_kit::click(sheet->thirdButton()); // "Pause this tracker"
        QVERIFY(sheet->isBusy());
        QVERIFY(!sheet->primaryButton()->canPress());
        QTRY_COMPARE(sheet->errorMessage(), std::optional<QString>(QStringLiteral("I couldn't pause this tracker — try again?")));
        QVERIFY(!sheet->isBusy());
        QVERIFY(sheet->secondButton()->canPress());
        const auto paused = h_->fx.service.lastRequest("PATCH", QStringLiteral("/orlo/input-streams/") + id);
        QVERIFY(paused);
        QCOMPARE(paused->json().toObject(), QJsonObject({ { "status", "PAUSED" } }));

        testing_kit::click(sheet->secondButton()); // "Looks broken — fix it"
        QTRY_VERIFY(outcome->has_value());
        QCOMPARE(**outcome, std::optional<TrackingHealthDecision>(TrackingHealthDecision::reportedBroken));
        QVERIFY(h_->fx.service.lastRequest("POST", QStringLiteral("/orlo/input-streams/") + id + QStringLiteral("/report-broken")));
    }

    void memorySourceLine_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("line");
        QTest::newRow("none") << QString() << "From our chats";
        QTest::newRow("blank") << "  " << "From our chats";
        QTest::newRow("named") << "Dana Reyes" << "Dana Reyes · From our chats";
    }
    void memorySourceLine()
    {
        QFETCH(QString, subject);
        QFETCH(QString, line);
        QCOMPARE(MemoryReviewSheet::sourceLine(subject.isNull() ? std::nullopt : std::optional<QString>(subject)), line);
    }

    // What Keep sends: the edited wording only while editing and only when it really differs.
    void keepSendsTheEditOnlyWhenItDiffers_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("cancelEditing");
        QTest::addColumn<QString>("body");
        QTest::newRow("edit cancelled") << "Calls after lunch" << true << "{}";
        QTest::newRow("spaces only") << "  Prefers calls before noon \n" << false << "{}";
        QTest::newRow("blank") << "   " << false << "{}";
        QTest::newRow("real edit trimmed") << "  Calls after lunch  " << false
                                           << R"({"editedPayload": {"captures": [{"content": "Calls after lunch"}]}})";
    }
    void keepSendsTheEditOnlyWhenItDiffers()
    {
        QFETCH(QString, edit);
        QFETCH(bool, cancelEditing);
        QFETCH(QString, body);
        auto outcome = std::make_shared<std::optional<std::optional<MemoryReviewResult>>>();
        h_->start(showMemoryReviewSheet(h_->window.get(), reviewSheetsCapture(QStringLiteral("sheets-mem-1"))), outcome);
        auto* sheet = h_->waitFor<MemoryReviewSheet>();
        QVERIFY(sheet);
        testing_kit::click(sheet->editButton());
        QVERIFY(sheet->isEditing());
        QCOMPARE(sheet->saveButton()->params().text, QStringLiteral("Save edits"));
        sheet->editorText()->setText(edit);
        if (cancelEditing)
            testing_kit::click(sheet->editButton());
        testing_kit::click(sheet->saveButton());
        QTRY_VERIFY(outcome->has_value());
        QCOMPARE(**outcome, std::optional<MemoryReviewResult>(MemoryReviewResult::approved));
        const auto sent = h_->fx.service.lastRequest("POST", QStringLiteral("/pending-actions/sheets-mem-1/approve"));
        QVERIFY(sent);
        QCOMPARE(sent->json().toObject(), QJsonDocument::fromJson(body.toUtf8()).object());
    }

    // Cancel then Edit keeps the earlier edits; a failed discard says so and leaves the sheet editing.
    void failedDiscardKeepsTheMode()
    {
        const QString id = QString::fromUtf16(seed_home_sheets::kFailingId) + QStringLiteral("-mem");
        auto outcome = std::make_shared<std::optional<std::optional<MemoryReviewResult>>>();
        h_->start(showMemoryReviewSheet(h_->window.get(), reviewSheetsCapture(id)), outcome);
        auto* sheet = h_->waitFor<MemoryReviewSheet>();
        QVERIFY(sheet);
        QCOMPARE(reviewSheetsLabel(sheet, "MemorySource"), QStringLiteral("Dana Reyes · From our chats"));
        testing_kit::click(sheet->editButton());
        sheet->editorText()->setText(QStringLiteral("Calls after lunch"));
        testing_kit::click(sheet->editButton());
        QVERIFY(!sheet->isEditing());
        testing_kit::click(sheet->editButton());
        QCOMPARE(sheet->editorText()->text(), QStringLiteral("Calls after lunch"));

        auto* discardLabel = qobject_cast<QLabel*>(sheet->discardButton()->child());
        const auto drawn = [discardLabel] { return discardLabel->palette().color(discardLabel->foregroundRole()); };
        QCOMPARE(drawn(), AppTheme::errorTextClr(discardLabel));
        testing_kit::click(sheet->discardButton());
        QVERIFY(!sheet->saveButton()->canPress());
        QCOMPARE(drawn(), AppTheme::txtSecondary(discardLabel));
        QTRY_COMPARE(sheet->errorMessage(), std::optional<QString>(QStringLiteral("Could not discard — try again?")));
        QVERIFY(sheet->isEditing());
        QVERIFY(sheet->discardButton()->canPress());
        QVERIFY(h_->fx.service.lastRequest("POST", QStringLiteral("/pending-actions/") + id + QStringLiteral("/reject")));
        QVERIFY(!outcome->has_value());
    }

    void discardRejects()
    {
        auto outcome = std::make_shared<std::optional<std::optional<MemoryReviewResult>>>();
        h_->start(showMemoryReviewSheet(h_->window.get(), reviewSheetsCapture(QStringLiteral("sheets-mem/2"))), outcome);
        auto* sheet = h_->waitFor<MemoryReviewSheet>();
        QVERIFY(sheet);
        testing_kit::click(sheet->discardButton());
        QTRY_VERIFY(outcome->has_value());
        QCOMPARE(**outcome, std::optional<MemoryReviewResult>(MemoryReviewResult::rejected));
        const auto sent = h_->fx.service.lastRequest("POST", QStringLiteral("/pending-actions/sheets-mem/2/reject"));
        QVERIFY(sent);
        QCOMPARE(sent->rawPath, QByteArray("/pending-actions/sheets-mem%2F2/reject"));
    }
};

QUENBY_TEST(ReviewSheetsTest)

#include "review_sheets_test.moc"
