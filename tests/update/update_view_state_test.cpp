#include "test_registry.h"

#include "view_models/update/desktop_update_cta_state.h"
#include "view_models/update/update_notice_state.h"

#include <QTest>

Q_DECLARE_METATYPE(UpdateProgress)

namespace {

UpdateProgress withFraction(std::optional<double> fraction)
{
    UpdateProgress progress = UpdateProgress::downloading(0.0);
    progress.fraction = fraction;
    return progress;
}

} // namespace

class UpdateViewStateTest : public QObject {
    Q_OBJECT
private slots:
    void requiredUpdateControlFollowsThePhase_data()
    {
        QTest::addColumn<UpdateProgress>("progress");
        QTest::addColumn<QString>("line"); // empty: none
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("action");
        const int none = int(UpdateCtaAction::None);
        const int run = int(UpdateCtaAction::RunAction);
        const int restart = int(UpdateCtaAction::RestartToUpdate);
        QTest::newRow("idle offers the check") << UpdateProgress::idle() << "" << "Check for Update" << run;
        QTest::newRow("downloading rounds the percentage") << UpdateProgress::downloading(0.425) << "" << "Downloading… 43%" << none;
        QTest::newRow("downloading without a fraction") << withFraction(std::nullopt) << "" << "Downloading…" << none;
        QTest::newRow("ready, packaged message above")
            << UpdateProgress::readyToInstall("Windows didn't install it yet.") << "Windows didn't install it yet."
            << "Restart to update" << restart;
        QTest::newRow("installing is disabled") << UpdateProgress::installing() << "" << "Restarting…" << none;
        QTest::newRow("error offers the action again") << UpdateProgress::failed("Download failed. Please try again.")
                                                       << "Download failed. Please try again." << "Try again" << run;
    }
    void requiredUpdateControlFollowsThePhase()
    {
        QFETCH(UpdateProgress, progress);
        QFETCH(QString, line);
        QFETCH(QString, button);
        QFETCH(int, action);
        const DesktopUpdateCtaState state = DesktopUpdateCtaState::from(progress, "Check for Update");
        QCOMPARE(state.line.value_or(QString()), line);
        QCOMPARE(state.buttonLabel, button);
        QCOMPARE(int(state.action), action);
    }

    void requiredUpdateScreenTexts()
    {
        const UpdateInfo update {"2.1.0", true, QString("Security fixes."), std::nullopt, std::nullopt};
        const ForceUpdateBlockerTexts withVersion = ForceUpdateBlockerTexts::from(&update);
        QCOMPARE(withVersion.heading, QStringLiteral("A required update is available"));
        QCOMPARE(withVersion.explanation,
                 QStringLiteral("Version 2.1.0 includes critical improvements. Please update to keep using Quenby Orlo."));
        QCOMPARE(withVersion.notes.value_or(QString()), QStringLiteral("Security fixes."));
        const ForceUpdateBlockerTexts without = ForceUpdateBlockerTexts::from(nullptr);
        QCOMPARE(without.explanation,
                 QStringLiteral("This version is no longer supported. Please update to keep using Quenby Orlo."));
        QVERIFY(!without.notes);
    }

    void toastNotesAreShortened_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("shown"); // "<none>": no notes
        QTest::newRow("exactly 120 shown whole") << QString(120, 'a') << QString(120, 'a');
        QTest::newRow("121 cut to 117 and dots") << QString(121, 'a') << QString(117, 'a') + "...";
        QTest::newRow("trimmed before measuring") << "  " + QString(120, 'b') + "\n" << QString(120, 'b');
        QTest::newRow("only spaces: none") << "   \n " << "<none>";
    }
    void toastNotesAreShortened()
    {
        QFETCH(QString, notes);
        QFETCH(QString, shown);
        QCOMPARE(shortUpdateNotes(notes).value_or("<none>"), shown);
        QVERIFY(!shortUpdateNotes(std::nullopt));
    }

    void eachUpdateIsAnnouncedOnceAndOnlyWhenInstallable()
    {
        UpdateAnnouncementTracker tracker;
        const UpdateInfo noDownload {"2.0.0", false, std::nullopt, std::nullopt, std::nullopt};
        const UpdateInfo withDownload {"2.0.0", false, std::nullopt, PlatformDownloadDescriptor {"https://x/s.exe", "ab"}, std::nullopt};
        const UpdateInfo newer {"2.0.1", false, std::nullopt, PlatformDownloadDescriptor {"https://x/s.exe", "ab"}, std::nullopt};
        QVERIFY(!tracker.shouldAnnounce(nullptr, false));
        QVERIFY(!tracker.shouldAnnounce(&noDownload, false));
        QVERIFY(tracker.shouldAnnounce(&withDownload, false));
        QVERIFY(!tracker.shouldAnnounce(&withDownload, false)); // the periodic check found it again
        QVERIFY(tracker.shouldAnnounce(&newer, false));
        UpdateAnnouncementTracker packaged;
        QVERIFY(packaged.shouldAnnounce(&noDownload, true));
        QCOMPARE(updateToastTitle("2.0.1"), QStringLiteral("Quenby Orlo 2.0.1 is ready"));
    }

    void progressCardFollowsThePhase_data()
    {
        QTest::addColumn<UpdateProgress>("progress");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("packaged");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text"); // the percentage in phase downloading
        QTest::addColumn<int>("button");
        const int none = int(UpdateCardButton::None);
        QTest::newRow("idle takes no space") << UpdateProgress::idle() << "2.0.0" << false << false << "" << "" << none;
        QTest::newRow("installing without message hidden") << UpdateProgress::installing() << "2.0.0" << false << false << "" << "" << none;
        QTest::newRow("installing with message") << UpdateProgress::installing("Quenby Orlo will close.") << "2.0.0" << false
                                                 << true << "Finishing update" << "Quenby Orlo will close." << none;
        QTest::newRow("downloading with version") << UpdateProgress::downloading(0.5) << "2.0.0" << false << true
                                                  << "Downloading Quenby Orlo 2.0.0" << "50%" << none;
        QTest::newRow("downloading without version") << withFraction(std::nullopt) << "" << false << true << "Downloading update"
                                                     << "0%" << none;
        QTest::newRow("ready, installer") << UpdateProgress::readyToInstall() << "2.0.0" << false << true << "Update ready"
                                          << "Restart to finish updating." << int(UpdateCardButton::RestartToUpdate);
        QTest::newRow("ready, package") << UpdateProgress::readyToInstall() << "2.0.0" << true << true << "Update ready"
                                        << "Restart, and Windows will install the update." << int(UpdateCardButton::RestartToUpdate);
        QTest::newRow("error with text") << UpdateProgress::failed("Download failed. Please try again.") << "2.0.0" << false
                                         << true << "Update failed" << "Download failed. Please try again."
                                         << int(UpdateCardButton::TryAgain);
        QTest::newRow("error without text") << UpdateProgress {UpdatePhase::Error, {}, {}, {}} << "2.0.0" << false << true
                                            << "Update failed" << "Something went wrong." << int(UpdateCardButton::TryAgain);
    }
    void progressCardFollowsThePhase()
    {
        QFETCH(UpdateProgress, progress);
        QFETCH(QString, version);
        QFETCH(bool, packaged);
        QFETCH(bool, visible);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(int, button);
        const UpdateProgressCardState state = UpdateProgressCardState::from(progress, version, packaged);
        QCOMPARE(state.visible, visible);
        QCOMPARE(state.title, title);
        QCOMPARE(progress.phase == UpdatePhase::Downloading ? state.percentText : state.text.value_or(QString()), text);
        QCOMPARE(int(state.button), button);
        QCOMPARE(state.closable, progress.phase == UpdatePhase::ReadyToInstall || progress.phase == UpdatePhase::Error);
    }

    void pillAndMenuCheck()
    {
        QVERIFY(!UpdatePillState::from(nullptr).visible);
        const UpdateInfo optional {"2.0.0", false, std::nullopt, std::nullopt, std::nullopt};
        const UpdateInfo mandatory {"2.0.0", true, std::nullopt, std::nullopt, std::nullopt};
        QCOMPARE(UpdatePillState::from(&optional).tooltip, QStringLiteral("Update available: v2.0.0"));
        QCOMPARE(UpdatePillState::from(&optional).dot, UpdatePillDot::Accent);
        QCOMPARE(UpdatePillState::from(&mandatory).dot, UpdatePillDot::Mandatory);

        QCOMPARE(UpdateCheckAnswer::from(UpdateCheckOutcome::Available).reaction, UpdateCheckReaction::StartDownload);
        QCOMPARE(UpdateCheckAnswer::from(UpdateCheckOutcome::UpToDate).title, QStringLiteral("You're on the latest version."));
        const UpdateCheckAnswer failed = UpdateCheckAnswer::from(UpdateCheckOutcome::Error);
        QCOMPARE(failed.reaction, UpdateCheckReaction::ErrorToast);
        QCOMPARE(failed.title, QStringLiteral("Couldn't check for updates."));
        QCOMPARE(failed.message, QStringLiteral("Please try again."));
    }
};

QUENBY_TEST(UpdateViewStateTest)

#include "update_view_state_test.moc"
