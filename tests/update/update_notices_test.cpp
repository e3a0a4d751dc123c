#include "test_registry.h"

#include "update_service_fixture.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/animated_toast.h"
#include "theme/app_theme.h"
#include "theme/primary_button.h"
#include "theme/toast.h"
#include "widgets/update/update_check_action.h"
#include "widgets/update/update_pill.h"
#include "widgets/update/update_progress_card.h"
#include "widgets/update/update_toast_observer.h"
#include "widgets/update/update_view_parts.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

const WindowsPackage kNoticesPackage {"1.0.0.0", "Quenby_abcdefghjk123", "Quenby"};

std::shared_ptr<const UpdateInfo> noticesUpdate(const QString& version, bool withDownload, std::optional<QString> notes = std::nullopt,
                                                bool mandatory = false)
{
    UpdateInfo info;
    info.version = version;
    info.mandatory = mandatory;
    info.notes = std::move(notes);
    if (withDownload)
        info.download = PlatformDownloadDescriptor {"http://127.0.0.1:9/dl/quenby-setup.exe", "00"};
    return std::make_shared<const UpdateInfo>(info);
}

// Lets queued calls (the observer's first frame) run.
void noticesSettle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

QList<std::shared_ptr<ToastItem>> noticesToasts()
{
    return ToastQueue::instance().items();
}

} // namespace

// A shown window over the update fixture, with toasts on a fake clock.
struct NoticesHost {
    UpdateServiceFixture fixture;
    FakeClock toastClock;
    QWidget window;

    explicit NoticesHost(std::optional<WindowsPackage> package = std::nullopt)
        : fixture("1.0.0", std::move(package))
    {
        resetToastQueue();
        ToastQueue::instance().reset();
        ToastQueue::instance().setClock(&toastClock);
        window.setAutoFillBackground(true);
    }
    ~NoticesHost()
    {
        ToastQueue::instance().reset();
        ToastQueue::instance().setClock(nullptr);
    }
    bool show(QSize size = QSize(900, 600)) { return testing_kit::showAt(&window, size); }
};

class UpdateToastObserverTest : public QObject {
    Q_OBJECT
private slots:
    void announcesAnInstallableUpdateOncePerVersion_data()
    {
        QTest::addColumn<bool>("withDownload");
        QTest::addColumn<bool>("packaged");
        QTest::addColumn<bool>("announced");
        QTest::newRow("installer install with a download") << true << false << true;
        QTest::newRow("installer install without a download: nothing to install") << false << false << false;
        QTest::newRow("package install needs no download") << false << true << true;
    }
    void announcesAnInstallableUpdateOncePerVersion()
    {
        QFETCH(bool, withDownload);
        QFETCH(bool, packaged);
        QFETCH(bool, announced);
        NoticesHost host(packaged ? std::optional<WindowsPackage>(kNoticesPackage) : std::nullopt);
        new UpdateToastObserver(&host.window);
        QVERIFY(host.show());
        noticesSettle();
        QCOMPARE(noticesToasts().size(), 0);

        host.fixture.service.available().setValue(noticesUpdate("2.0.0", withDownload, "  Faster start-up.\n"));
        noticesSettle();
        QCOMPARE(noticesToasts().size(), announced ? 1 : 0);
        if (!announced)
            return;
        const ToastItem& toast = *noticesToasts().first();
        QCOMPARE(toast.title, QStringLiteral("Quenby Orlo 2.0.0 is ready"));
        QCOMPARE(toast.message, std::optional<QString>(QStringLiteral("Faster start-up.")));
        QCOMPARE(toast.durationMs, 12000);
        QVERIFY(toast.builder);

        // A periodic check finding the same version again assigns a new record: no second toast.
        host.fixture.service.available().setValue(noticesUpdate("2.0.0", withDownload, "Faster start-up."));
        noticesSettle();
        QCOMPARE(noticesToasts().size(), 1);
        host.fixture.service.available().setValue(noticesUpdate("2.1.0", withDownload));
        noticesSettle();
        QCOMPARE(noticesToasts().size(), 2);
        QCOMPARE(noticesToasts().last()->title, QStringLiteral("Quenby Orlo 2.1.0 is ready"));
    }

    void announcesWhatWasThereBeforeItWasShownAndStopsWhenRemoved()
    {
        NoticesHost host;
        host.fixture.service.available().setValue(noticesUpdate("2.0.0", true));
        auto* observer = new UpdateToastObserver(&host.window);
        QVERIFY(host.show());
        noticesSettle();
        QCOMPARE(noticesToasts().size(), 1);

        delete observer;
        host.fixture.service.available().setValue(noticesUpdate("3.0.0", true));
        noticesSettle();
        QCOMPARE(noticesToasts().size(), 1);

        // A shell built again announces the same version again.
        auto* rebuilt = new UpdateToastObserver(&host.window);
        rebuilt->show();
        noticesSettle();
        QCOMPARE(noticesToasts().size(), 2);
    }

    void toastCardInstallsOrDismisses()
    {
        NoticesHost host;
        QVERIFY(host.fixture.check()); // available 2.0.0 with a real download on the stand-in
        new UpdateToastObserver(&host.window);
        QVERIFY(host.show());
        QTRY_COMPARE(ToastQueue::instance().cards().size(), 1);
        AnimatedToast* toast = ToastQueue::instance().cards().first();
        auto* card = toast->findChild<UpdateToastCard*>();
        QVERIFY(card);
        QCOMPARE(card->findChild<UpdateLabel*>("UpdateToastNotes")->text(), QStringLiteral("Faster start-up."));

        // "Later" dismisses and leaves the update alone.
        QVERIFY(testing_kit::clickChild(card, "UpdateToastLater"));
        QVERIFY(toast->isLeaving());
        QCOMPARE(host.fixture.progress().phase, UpdatePhase::Idle);
        host.toastClock.advance(1000);
        QTRY_COMPARE(ToastQueue::instance().cards().size(), 0);

        // Another toast's "Install" starts the download without waiting and dismisses.
        host.fixture.offer("2.1.0", sha256Hex(host.fixture.installer));
        QVERIFY(host.fixture.check());
        QTRY_COMPARE(ToastQueue::instance().cards().size(), 1);
        AnimatedToast* second = ToastQueue::instance().cards().first();
        QVERIFY(testing_kit::clickChild(second->findChild<UpdateToastCard*>(), "UpdateToastInstall"));
        QVERIFY(second->isLeaving());
        QCOMPARE(host.fixture.progress().phase, UpdatePhase::Downloading);
        QTRY_COMPARE(host.fixture.progress().phase, UpdatePhase::ReadyToInstall);
    }

    void blankNotesShowNoNotes()
    {
        NoticesHost host;
        host.fixture.service.available().setValue(noticesUpdate("2.0.0", true, " \n  "));
        new UpdateToastObserver(&host.window);
        QVERIFY(host.show());
        QTRY_COMPARE(ToastQueue::instance().cards().size(), 1);
        QVERIFY(!noticesToasts().first()->message);
        auto* card = ToastQueue::instance().cards().first()->findChild<UpdateToastCard*>();
        QVERIFY(card && !card->findChild<UpdateLabel*>("UpdateToastNotes"));
    }

    void movedNoticeIsShownOnceThenConsumed()
    {
        NoticesHost host;
        int shown = 0;
        host.fixture.service.notice().setValue(std::make_shared<const UpdateNotice>(
            UpdateNotice {"Moved", "ignored", [&] {
                              // The notice is consumed before its action runs.
                              QVERIFY(!UpdateService::instance().notice().value());
                              ++shown;
                          }}));
        new UpdateToastObserver(&host.window);
        QVERIFY(host.show());
        noticesSettle();
        QCOMPARE(shown, 1);
        QCOMPARE(noticesToasts().size(), 1);
        const ToastItem& toast = *noticesToasts().first();
        QCOMPARE(toast.title, QStringLiteral("Quenby Orlo moved"));
        QCOMPARE(toast.message, std::optional<QString>(QStringLiteral("If you had it pinned to the taskbar, pin it again from the Start menu.")));
        QCOMPARE(toast.variant, ToastVariant::info);
        QCOMPARE(toast.durationMs, 10000);
        noticesSettle();
        QCOMPARE(shown, 1);
    }
};

class UpdateProgressCardTest : public QObject {
    Q_OBJECT
private slots:
    void followsTheProgressInTheLowerRightCorner()
    {
        NoticesHost host;
        host.fixture.service.available().setValue(noticesUpdate("2.0.0", true));
        auto* card = new UpdateProgressCard(&host.window);
        QVERIFY(host.show(QSize(1000, 700)));
        QVERIFY(!card->isVisible());

        host.fixture.service.progress().setValue(UpdateProgress::downloading(0.424));
        QVERIFY(card->isVisible());
        QCOMPARE(card->findChild<UpdateLabel*>("UpdateProgressTitle")->text(), QStringLiteral("Downloading Quenby Orlo 2.0.0"));
        QCOMPARE(card->findChild<UpdateLabel*>("UpdateProgressPercent")->text(), QStringLiteral("42%"));
        QCOMPARE(card->findChild<UpdateProgressBar*>()->targetFraction(), 0.424);
        QVERIFY(!card->findChild<UpdateCloseButton*>()->isVisible());
        QVERIFY(!card->findChild<PrimaryButton*>());
        QCOMPARE(card->geometry().right() + 1, 1000 - UpdateProgressCard::kRightInset);
        QCOMPARE(card->geometry().bottom() + 1, 700 - UpdateProgressCard::kBottomInset);
        QVERIFY(card->width() >= UpdateProgressCard::kMinWidth && card->width() <= UpdateProgressCard::kMaxWidth);

        // It follows the host's size.
        host.window.resize(800, 500);
        QCOMPARE(card->geometry().right() + 1, 800 - UpdateProgressCard::kRightInset);
        QCOMPARE(card->geometry().bottom() + 1, 500 - UpdateProgressCard::kBottomInset);

        host.fixture.service.progress().setValue(UpdateProgress::installing());
        QVERIFY(!card->isVisible());
        host.fixture.service.progress().setValue(UpdateProgress::failed("Download failed. Please try again."));
        QVERIFY(card->isVisible());
        QCOMPARE(card->findChild<UpdateLabel*>("UpdateProgressText")->text(), QStringLiteral("Download failed. Please try again."));
        QCOMPARE(card->findChild<PrimaryButton*>()->params().text, QStringLiteral("Try again"));
        QVERIFY(!card->findChild<UpdateProgressBar*>()->isVisible());
    }

    // The "is ready" toast and the download card share the lower right corner: the toasts stack above the
    // card, in wide and narrow windows, and come back down once the card has gone.
    void toastsStackAboveTheCard_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("wide") << QSize(960, 620);
        QTest::newRow("narrow") << QSize(520, 620);
    }
    void toastsStackAboveTheCard()
    {
        QFETCH(QSize, size);
        NoticesHost host;
        new UpdateToastObserver(&host.window);
        auto* card = new UpdateProgressCard(&host.window);
        QVERIFY(host.show(size));
        host.fixture.service.progress().setValue(UpdateProgress::downloading(0.42));
        host.fixture.service.available().setValue(noticesUpdate("2.4.0", true, "Faster start-up and a calmer inbox."));
        noticesSettle();
        showInfo(&host.window, QStringLiteral("Saved"));
        QTRY_COMPARE(ToastQueue::instance().cards().size(), 2);
        host.toastClock.advance(400);
        QVERIFY(card->isVisible());
        const QRect cardRect = card->geometry();
        for (AnimatedToast* toast : ToastQueue::instance().cards()) {
            const QRect toastRect(toast->mapTo(&host.window, QPoint()), toast->size());
            QVERIFY2(!toastRect.intersects(cardRect), qPrintable(QStringLiteral("toast %1,%2 %3x%4 over the card at %5,%6 %7x%8")
                .arg(toastRect.x()).arg(toastRect.y()).arg(toastRect.width()).arg(toastRect.height())
                .arg(cardRect.x()).arg(cardRect.y()).arg(cardRect.width()).arg(cardRect.height())));
            QVERIFY(toastRect.top() >= 0);
        }
        // Without the card the newest toast sits 16 above the bottom edge again.
        host.fixture.service.progress().setValue(UpdateProgress::idle());
        QVERIFY(!card->isVisible());
        host.toastClock.advance(400);
        AnimatedToast* newest = ToastQueue::instance().cards().last();
        QCOMPARE(newest->mapTo(&host.window, QPoint(0, newest->height())).y(), size.height() - 16);
        ToastQueue::instance().reset();
    }

    void closingKeepsTheUpdateAndThePillDownloadsAgain()
    {
        NoticesHost host;
        QVERIFY(host.fixture.check());
        auto* card = new UpdateProgressCard(&host.window);
        auto* pill = new UpdatePill(&host.window);
        QVERIFY(host.show());
        QVERIFY(pill->isVisible());
        testing_kit::click(pill);
        QTRY_COMPARE(host.fixture.progress().phase, UpdatePhase::ReadyToInstall);
        QVERIFY(card->isVisible());
        QCOMPARE(card->findChild<PrimaryButton*>()->params().text, QStringLiteral("Restart to update"));
        QCOMPARE(host.fixture.server.requestsTo("GET", "/dl/quenby-setup-2.0.0.exe").size(), 1);

        QVERIFY(testing_kit::clickChild(card, "UpdateProgressClose"));
        QCOMPARE(host.fixture.progress().phase, UpdatePhase::Idle);
        QVERIFY(!card->isVisible());
        QVERIFY(host.fixture.service.available().value());
        QVERIFY(!host.fixture.service.preparedInstallerPath().isEmpty());
        QVERIFY(pill->isVisible());

        testing_kit::click(pill);
        QTRY_COMPARE(host.fixture.progress().phase, UpdatePhase::ReadyToInstall);
        QCOMPARE(host.fixture.server.requestsTo("GET", "/dl/quenby-setup-2.0.0.exe").size(), 2);
    }

    void buttonsRestartOrTryAgain()
    {
        NoticesHost host;
        QVERIFY(host.fixture.check());
        auto* card = new UpdateProgressCard(&host.window);
        QVERIFY(host.show());
        host.fixture.service.progress().setValue(UpdateProgress::failed("File verification failed. Please try again."));
        QVERIFY(testing_kit::clickChild(card, "UpdateProgressButton"));
        QTRY_COMPARE(host.fixture.progress().phase, UpdatePhase::ReadyToInstall);

        QVERIFY(testing_kit::clickChild(card, "UpdateProgressButton")); // "Restart to update"
        QTRY_COMPARE(host.fixture.processes.detachedCommands().size(), 1);
        QCOMPARE(host.fixture.processes.terminateCalls, 1);
    }
};

class UpdatePillTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheAvailableUpdate_data()
    {
        QTest::addColumn<bool>("mandatory");
        QTest::addColumn<bool>("dark");
        QTest::newRow("optional, light: accent dot") << false << false;
        QTest::newRow("mandatory, light: red dot") << true << false;
        QTest::newRow("mandatory, dark: red dot") << true << true;
    }
    void showsTheAvailableUpdate()
    {
        QFETCH(bool, mandatory);
        QFETCH(bool, dark);
        ActiveTheme::instance().setDark(dark, false);
        NoticesHost host;
        auto* pill = new UpdatePill(&host.window);
        pill->move(20, 20);
        QVERIFY(host.show());
        QVERIFY(!pill->isVisible());

        host.fixture.service.available().setValue(noticesUpdate("2.0.0", true, std::nullopt, mandatory));
        QVERIFY(pill->isVisible());
        QCOMPARE(pill->size(), QSize(UpdatePill::kSide, UpdatePill::kSide));
        QCOMPARE(pill->toolTip(), QStringLiteral("Update available: v2.0.0"));
        const QColor expected = mandatory ? AppTheme::danger() : AppTheme::accent();
        QCOMPARE(pill->dotColor(), expected);
        // The dot's centre carries its colour.
        const QImage image = pill->grab().toImage();
        const QColor centre = image.pixelColor(image.width() - 9 * image.devicePixelRatio(), 9 * image.devicePixelRatio());
        QVERIFY2(qAbs(centre.red() - expected.red()) < 8 && qAbs(centre.green() - expected.green()) < 8,
                 qPrintable(centre.name()));

        const int restingAlpha = pill->fillColor().alpha();
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), pill->mapToGlobal(QPointF(10, 10)));
        QCoreApplication::sendEvent(pill, &enter);
        QVERIFY(pill->isHovered());
        QVERIFY(pill->fillColor().alpha() > restingAlpha);
        ActiveTheme::instance().setDark(false, false);
    }

    void clickWithoutADownloadOnlyLogs()
    {
        NoticesHost host;
        host.fixture.service.available().setValue(noticesUpdate("2.0.0", false));
        auto* pill = new UpdatePill(&host.window);
        QVERIFY(host.show());
        testing_kit::click(pill);
        QTRY_VERIFY(!host.fixture.consoleLines.isEmpty());
        QVERIFY(host.fixture.consoleLines.last().startsWith("[UpdateService] No platform descriptor in manifest"));
        QCOMPARE(host.fixture.progress().phase, UpdatePhase::Idle);
    }
};

class UpdateCheckActionTest : public QObject {
    Q_OBJECT
private slots:
    void answersTheUser_data()
    {
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QString>("toastTitle"); // empty: no toast
        QTest::addColumn<QString>("toastMessage");
        QTest::addColumn<int>("variant");
        QTest::newRow("up to date: success toast") << "1.0.0" << "You're on the latest version." << "" << int(ToastVariant::success);
        QTest::newRow("no version in the manifest: error toast")
            << "" << "Couldn't check for updates." << "Please try again." << int(ToastVariant::error);
        QTest::newRow("available: no toast, the download starts") << "2.0.0" << "" << "" << 0;
    }
    void answersTheUser()
    {
        QFETCH(QString, latest);
        QFETCH(QString, toastTitle);
        QFETCH(QString, toastMessage);
        QFETCH(int, variant);
        NoticesHost host;
        host.fixture.offer(latest, sha256Hex(host.fixture.installer));
        QVERIFY(host.show());
        QCoro::waitFor(runUserInitiatedUpdateCheck(&host.window));
        if (toastTitle.isEmpty()) {
            QCOMPARE(noticesToasts().size(), 0);
            QCOMPARE(host.fixture.progress().phase, UpdatePhase::Downloading);
            QTRY_COMPARE(host.fixture.progress().phase, UpdatePhase::ReadyToInstall);
            return;
        }
        QCOMPARE(noticesToasts().size(), 1);
        QCOMPARE(noticesToasts().first()->title, toastTitle);
        QCOMPARE(noticesToasts().first()->message.value_or(QString()), toastMessage);
        QCOMPARE(int(noticesToasts().first()->variant), variant);
    }

    void preparedUpdateIsDownloadedAgain()
    {
        NoticesHost host;
        QVERIFY(host.show());
        QCoro::waitFor(runUserInitiatedUpdateCheck(&host.window));
        QTRY_COMPARE(host.fixture.progress().phase, UpdatePhase::ReadyToInstall);
        QCoro::waitFor(runUserInitiatedUpdateCheck(&host.window));
        QTRY_COMPARE(host.fixture.server.requestsTo("GET", "/dl/quenby-setup-2.0.0.exe").size(), 2);
        QTRY_COMPARE(host.fixture.progress().phase, UpdatePhase::ReadyToInstall);
    }

    void nothingWhenTheMenuIsGone()
    {
        NoticesHost host;
        host.fixture.offer("1.0.0", sha256Hex(host.fixture.installer));
        QVERIFY(host.show());
        auto* menu = new QWidget(&host.window);
        QCoro::Task<> check = runUserInitiatedUpdateCheck(menu);
        delete menu;
        QCoro::waitFor(std::move(check));
        QCOMPARE(noticesToasts().size(), 0);
    }
};

QUENBY_TEST(UpdateToastObserverTest)
QUENBY_TEST(UpdateProgressCardTest)
QUENBY_TEST(UpdatePillTest)
QUENBY_TEST(UpdateCheckActionTest)

#include "update_notices_test.moc"
