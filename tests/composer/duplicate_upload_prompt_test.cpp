#include "test_registry.h"

#include "composer_fixture.h"
#include "event_helpers.h"
#include "widget_helpers.h"

#include "services/attachments/attachment_staging_controller.h"
#include "toolkit/error_hooks.h"
#include "widgets/composer/duplicate_upload_prompt.h"
#include "widgets/composer/voice_dictation_waveform.h"

#include <QTest>

namespace {

Attachment duplicatePromptStaged(const QString& matchId, const QString& fetchUrl, std::optional<QString> processing)
{
    Attachment a = Attachment::fromLocalFile(QStringLiteral("plan.pdf"), QStringLiteral("local-1"), QStringLiteral("/tmp/plan.pdf"),
                                             QStringLiteral("application/pdf"), 9);
    a.uploadStatus = UploadStatus::duplicate;
    a.uploadProgress = 100;
    a.duplicateOf = ExistingDocumentMatch {matchId, QStringLiteral("Quarterly plan.pdf"), fetchUrl, std::move(processing)};
    return a;
}

} // namespace

class DuplicateUploadPromptTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        fx_ = std::make_unique<ComposerFixture>();
        window_ = std::make_unique<QWidget>();
        QVERIFY(testing_kit::showAt(window_.get(), QSize(1000, 700)));
        staging_ = new AttachmentStagingController(window_.get());
    }
    void cleanup()
    {
        window_.reset();
        fx_.reset();
    }

    void readAgainOnlyAfterAFailedRead_data()
    {
        QTest::addColumn<QString>("processing");
        QTest::addColumn<bool>("offered");
        QTest::newRow("FAILED") << "FAILED" << true;
        QTest::newRow("failed") << "failed" << true;
        QTest::newRow("completed") << "completed" << false;
        QTest::newRow("absent") << QString() << false;
    }
    void readAgainOnlyAfterAFailedRead()
    {
        QFETCH(QString, processing);
        QFETCH(bool, offered);
        DuplicateUploadCard* card = open(duplicatePromptStaged(QStringLiteral("doc-dup-1"), QStringLiteral("https://f/1"),
                                                               processing.isNull() ? std::nullopt : std::optional<QString>(processing)));
        QVERIFY(card);
        QCOMPARE(card->offersReadAgain(), offered);
    }

    void noPromptWithoutAnAddress()
    {
        ErrorHooks::guardDetached(showDuplicateUploadPrompt(window_.get(), duplicatePromptStaged(QStringLiteral("d"), QString(), std::nullopt), staging_));
        testing_kit::drainEvents();
        QVERIFY(!window_->findChild<DuplicateUploadCard*>());
    }

    // A failed copy keeps the sheet open with its error and the same choice; the first choice then
    // works without a request.
    void failedCopyKeepsTheSheetOpen()
    {
        const Attachment staged = duplicatePromptStaged(QStringLiteral("broken-1"), QStringLiteral("https://f/b"), std::nullopt);
        staging_->add(staged);
        DuplicateUploadCard* card = open(staged);
        QVERIFY(card);
        testing_kit::click(card->choiceRow(DuplicateResolutionChoice::addSeparately));
        QCOMPARE(card->choice(), DuplicateResolutionChoice::addSeparately);
        testing_kit::click(card->confirmButton());
        QTRY_VERIFY(!card->errorText().isEmpty());
        QCOMPARE(card->errorText(), QStringLiteral("That didn't work — try again, or pick \"Use the one I have\" instead."));
        QVERIFY(!card->isBusy());
        QCOMPARE(card->choice(), DuplicateResolutionChoice::addSeparately);
        QCOMPARE(staging_->attachments().first().uploadStatus, UploadStatus::duplicate);

        const int requests = int(fx_->session.service.requests().size());
        testing_kit::click(card->choiceRow(DuplicateResolutionChoice::useExisting));
        testing_kit::click(card->confirmButton());
        QTRY_COMPARE(staging_->attachments().first().uploadStatus, UploadStatus::success);
        QCOMPARE(staging_->attachments().first().id, QStringLiteral("broken-1"));
        QCOMPARE(int(fx_->session.service.requests().size()), requests);
        QTRY_VERIFY(!window_->findChild<DuplicateUploadCard*>());
    }

    void waveformBars_data()
    {
        QTest::addColumn<QList<double>>("levels");
        QTest::addColumn<qreal>("last");
        QTest::addColumn<qreal>("first");
        QTest::newRow("empty: all at the floor") << QList<double>() << qreal(2) << qreal(2);
        QTest::newRow("newest on the right, padded left") << QList<double> {0.08} << qreal(24) << qreal(2);
        QTest::newRow("quarter scale is half height") << QList<double> {0.02} << qreal(12) << qreal(2);
        QTest::newRow("above full scale clamps") << QList<double> {1.0} << qreal(24) << qreal(2);
    }
    void waveformBars()
    {
        QFETCH(QList<double>, levels);
        QFETCH(qreal, last);
        QFETCH(qreal, first);
        const QList<qreal> heights = VoiceDictationWaveform::barHeights(levels, 24);
        QCOMPARE(heights.size(), 32);
        QCOMPARE(heights.last(), last);
        QCOMPARE(heights.first(), first);
        QCOMPARE(VoiceDictationWaveform::firstBarLeft(389), qreal(100));
    }

private:
    DuplicateUploadCard* open(const Attachment& attachment)
    {
        ErrorHooks::guardDetached(showDuplicateUploadPrompt(window_.get(), attachment, staging_));
        DuplicateUploadCard* card = nullptr;
        (void)QTest::qWaitFor([&] { return (card = window_->findChild<DuplicateUploadCard*>()) != nullptr; });
        testing_kit::settleAnimations();
        return card;
    }

    std::unique_ptr<ComposerFixture> fx_;
    std::unique_ptr<QWidget> window_;
    AttachmentStagingController* staging_ = nullptr;
};

QUENBY_TEST(DuplicateUploadPromptTest)

#include "duplicate_upload_prompt_test.moc"
