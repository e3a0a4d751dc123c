#include "test_registry.h"
#include "shell/left_rail.h"

#include "update_service_fixture.h"
#include "widget_helpers.h"

#include "config/app_modules.h"
#include "services/auth/auth_state.h"
#include "sign_in_reset.h"
#include "platform/memory_secure_store_backend.h"
#include "root_frame_layers.h"
#include "root_view.h"
#include "services/secure_storage.h"
#include "theme/active_theme.h"
#include "theme/animated_toast.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/primary_button.h"
#include "theme/toast.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "shell/shell_frame.h"
#include "toolkit/router.h"
#include "toolkit/widgets/router_view.h"
#include "widgets/update/force_update_gate.h"
#include "widgets/update/update_pill.h"
#include "widgets/update/update_progress_card.h"
#include "widgets/update/update_toast_observer.h"
#include "widgets/update/update_view_parts.h"

#include "event_helpers.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

namespace {

const WindowsPackage kGatePackage {"1.0.0.0", "Quenby_abcdefghjk123", "Quenby"};

void gateFlushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::shared_ptr<const UpdateInfo> gateUpdate(const QString& version, std::optional<QString> notes)
{
    UpdateInfo info;
    info.version = version;
    info.mandatory = true;
    info.notes = std::move(notes);
    return std::make_shared<const UpdateInfo>(info);
}

// Lets posted layout requests run, then saves the shot.
void gateShot(QWidget* widget, const QString& name)
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    testing_kit::saveShot(widget, name);
}

QString gateText(QWidget* root, const char* name)
{
    auto* label = root->findChild<UpdateLabel*>(name);
    return label && label->isVisible() ? label->text() : QStringLiteral("<hidden>");
}

// WCAG contrast of two opaque colours.
qreal gateContrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](qreal v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class ForceUpdateGateTest : public QObject {
    Q_OBJECT
private slots:
    // "Downloading… 37%" stays readable in both themes: its colour against the fill it is drawn on, read
    // from the screen, right after the download starts and once the button has settled.
    void downloadingLabelIsReadable_data()
    {
        testing_kit::addThemeRows();
    }
    void downloadingLabelIsReadable()
    {
        QFETCH(bool, dark);
        ActiveTheme::instance().setDark(dark, false);
        UpdateServiceFixture fixture;
        fixture.service.available().setValue(gateUpdate("2.4.0", std::nullopt));
        ForceUpdateBlocker blocker(fixture.service.available().value().get());
        QVERIFY(testing_kit::showAt(&blocker, QSize(900, 640)));
        auto* button = blocker.findChild<PrimaryButton*>(QStringLiteral("DesktopUpdateCtaButton"));
        QVERIFY(button && button->isEnabledButton());
        fixture.service.progress().setValue(UpdateProgress::downloading(0.37));
        QCOMPARE(button->params().text, QStringLiteral("Downloading… 37%"));
        QVERIFY(!button->isEnabledButton());
        const auto check = [&](const char* when) {
            QCoreApplication::processEvents();
            const QImage shot = blocker.grab().toImage();
            // The fill beside the label, inside the left padding.
            const QColor fill = shot.pixelColor(button->mapTo(&blocker, QPoint(10, button->height() / 2)));
            const QColor ink = ColorMath::compositeOver(button->contentColor(), fill);
            const qreal contrast = gateContrast(ink, fill);
            QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: label %2 on %3, %4:1").arg(QLatin1String(when), ink.name(), fill.name()).arg(contrast, 0, 'f', 2)));
        };
        check("at once");
        testing_kit::settleAnimations();
        check("settled");
        ActiveTheme::instance().setDark(false, false);
    }

    void replacesTheScreensAtOnce()
    {
        UpdateServiceFixture fixture;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QPointer<QWidget> screens = new QWidget;
        auto* gate = new ForceUpdateGate(screens);
        layout->addWidget(gate);
        QVERIFY(testing_kit::showAt(&window, QSize(800, 600)));
        QVERIFY(screens->isVisible());
        QVERIFY(!gate->blocker());

        fixture.service.available().setValue(gateUpdate("2.0.0", "Security fixes."));
        fixture.service.forceUpdate().setValue(true);
        QVERIFY(gate->blocker() && gate->blocker()->isVisible());
        QVERIFY(!gate->child());
        gateFlushDeletes();
        QVERIFY(!screens); // discarded, not kept behind the screen
        QCOMPARE(gate->blocker()->geometry(), gate->rect());
    }

    void screenTexts_data()
    {
        QTest::addColumn<bool>("hasUpdate");
        QTest::addColumn<QString>("notes"); // "<none>": no notes
        QTest::addColumn<QString>("explanation");
        QTest::addColumn<bool>("notesCard");
        QTest::newRow("version and notes") << true << "Security fixes." << "Version 2.0.0 includes critical improvements. Please update to keep using Quenby Orlo." << true;
        QTest::newRow("empty notes: no card") << true << "" << "Version 2.0.0 includes critical improvements. Please update to keep using Quenby Orlo." << false;
        QTest::newRow("nothing available") << false << "<none>" << "This version is no longer supported. Please update to keep using Quenby Orlo." << false;
    }
    void screenTexts()
    {
        QFETCH(bool, hasUpdate);
        QFETCH(QString, notes);
        QFETCH(QString, explanation);
        QFETCH(bool, notesCard);
        UpdateServiceFixture fixture;
        const auto update = gateUpdate("2.0.0", notes == "<none>" ? std::nullopt : std::optional<QString>(notes));
        ForceUpdateBlocker blocker(hasUpdate ? update.get() : nullptr);
        QVERIFY(testing_kit::showAt(&blocker, QSize(800, 600)));
        QCOMPARE(gateText(&blocker, "ForceUpdateHeading"), QStringLiteral("A required update is available"));
        QCOMPARE(gateText(&blocker, "ForceUpdateExplanation"), explanation);
        QCOMPARE(blocker.findChild<ElegantCard*>("ForceUpdateNotesCard") != nullptr, notesCard);
        if (notesCard)
            QCOMPARE(gateText(&blocker, "ForceUpdateNotes"), notes);
        QCOMPARE(blocker.cta()->button()->params().text, QStringLiteral("Check for Update"));
        QVERIFY(blocker.cta()->button()->isEnabledButton());
        QVERIFY(!blocker.cta()->line()->isVisible());
    }

    void controlDownloadsThenRestartsTheInstaller()
    {
        UpdateServiceFixture fixture;
        QVERIFY(fixture.check());
        ForceUpdateBlocker blocker(fixture.service.available().value().get());
        QVERIFY(testing_kit::showAt(&blocker, QSize(800, 600)));
        PrimaryButton* button = blocker.cta()->button();
        testing_kit::click(button);
        QCOMPARE(button->params().text, QStringLiteral("Downloading… 0%"));
        QVERIFY(!button->isEnabledButton());
        QTRY_COMPARE(button->params().text, QStringLiteral("Restart to update"));
        QVERIFY(!blocker.cta()->line()->isVisible());

        testing_kit::click(button);
        QTRY_COMPARE(fixture.processes.detachedCommands().size(), 1);
        QCOMPARE(fixture.processes.terminateCalls, 1);
        QCOMPARE(button->params().text, QStringLiteral("Restarting…"));
        QVERIFY(!button->isEnabledButton());

        // A failure shows its sentence above "Try again".
        fixture.service.progress().setValue(UpdateProgress::failed("Download failed. Please try again."));
        QCOMPARE(gateText(&blocker, "DesktopUpdateCtaLine"), QStringLiteral("Download failed. Please try again."));
        QCOMPARE(button->params().text, QStringLiteral("Try again"));
        QVERIFY(button->isEnabledButton());
    }

    void packagedRequiredUpdateRelaunchesWithoutADownload()
    {
        UpdateServiceFixture fixture("1.0.0", kGatePackage);
        fixture.service.available().setValue(gateUpdate("2.0.0", std::nullopt));
        ForceUpdateBlocker blocker(fixture.service.available().value().get());
        QVERIFY(testing_kit::showAt(&blocker, QSize(800, 600)));
        PrimaryButton* button = blocker.cta()->button();
        testing_kit::click(button);
        QTRY_COMPARE(button->params().text, QStringLiteral("Restart to update"));
        QVERIFY(fixture.server.requests().size() == 0);

        testing_kit::click(button);
        QTRY_VERIFY(!fixture.processes.commands.isEmpty());
        QCOMPARE(fixture.processes.commands.last().arguments, QStringList(kGatePackage.appsFolderTarget()));
    }

    void withoutADownloadThePressOnlyLogs()
    {
        UpdateServiceFixture fixture;
        fixture.service.available().setValue(gateUpdate("2.0.0", std::nullopt));
        ForceUpdateBlocker blocker(fixture.service.available().value().get());
        QVERIFY(testing_kit::showAt(&blocker, QSize(800, 600)));
        testing_kit::click(blocker.cta()->button());
        QTRY_VERIFY(!fixture.consoleLines.isEmpty());
        QVERIFY(fixture.consoleLines.last().startsWith("[UpdateService] No platform descriptor in manifest"));
        QCOMPARE(blocker.cta()->button()->params().text, QStringLiteral("Check for Update"));
    }
};

// The gate in the root view and the notices in the desktop frame.
class UpdateViewsWiringTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        resetSignInState();
        SerializedSecureStorage::setInstanceBackend(std::make_unique<MemorySecureStoreBackend>());
        AppModules::resetForTesting();
    }
    void cleanup() { resetSignInState(); }

    void requiredUpdateCoversTheSignInPage()
    {
        UpdateServiceFixture fixture;
        QWidget window;
        auto* root = new RootView(&window);
        (new QVBoxLayout(&window))->addWidget(root);
        QVERIFY(testing_kit::showAt(&window, QSize(1000, 700)));
        QTRY_COMPARE(root->router()->location().value(), QStringLiteral("/login"));
        QVERIFY(root->routerView()->isVisible());
        QVERIFY(!root->findChild<ForceUpdateBlocker*>());

        fixture.service.forceUpdate().setValue(true);
        auto* blocker = root->findChild<ForceUpdateBlocker*>();
        QVERIFY(blocker && blocker->isVisible());
        gateFlushDeletes();
        QVERIFY(!root->routerView());

        // A tree built again while the update is required starts on the screen.
        root->restart();
        gateFlushDeletes();
        QVERIFY(root->findChild<ForceUpdateBlocker*>());
        QVERIFY(!root->routerView());
    }

    void desktopFrameCarriesTheNotices()
    {
        UpdateServiceFixture fixture;
        fixture.service.available().setValue(gateUpdate("2.0.0", std::nullopt));
        fixture.service.progress().setValue(UpdateProgress::downloading(0.5));
        std::unique_ptr<QWidget> frame(ShellFrames::desktopShell()(new QWidget));
        QVERIFY(testing_kit::showAt(frame.get(), QSize(1000, 700)));
        QVERIFY(frame->findChild<UpdateToastObserver*>());
        auto* card = frame->findChild<UpdateProgressCard*>();
        auto* pill = frame->findChild<UpdatePill*>();
        QVERIFY(card && card->isVisible());
        QVERIFY(pill && pill->isVisible());
        QCOMPARE(card->geometry().right() + 1, 1000 - UpdateProgressCard::kRightInset);
        // The pill sits at the foot of the left rail.
        const QRect pillInFrame(pill->mapTo(frame.get(), QPoint(0, 0)), pill->size());
        QVERIFY(pillInFrame.right() < LeftRail::kWidth);
        QVERIFY(pillInFrame.top() > 700 / 2);
    }
};

// Both themes: the required-update screen and the notices, checked for their backgrounds and saved as
// screenshots when QUENBY_SHOTS_DIR is set.
class UpdateViewsGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase()
    {
        resetToastQueue();
        ToastQueue::instance().setClock(nullptr);
        ActiveTheme::instance().setDark(false, false);
    }

    void views_data()
    {
        testing_kit::addThemeRows();
    }
    void views()
    {
        QFETCH(bool, dark);
        const QString theme = dark ? "dark" : "light";
        ActiveTheme::instance().setDark(dark, false);
        UpdateServiceFixture fixture;
        FakeClock toastClock;
        resetToastQueue();
        ToastQueue::instance().setClock(&toastClock);

        // The required-update screen.
        fixture.service.available().setValue(gateUpdate("2.4.0", "This release moves your data to the new secure storage and fixes sign-in on some networks."));
        ForceUpdateBlocker blocker(fixture.service.available().value().get());
        QVERIFY(testing_kit::showAt(&blocker, QSize(900, 640)));
        QCOMPARE(blocker.grab().toImage().pixelColor(4, 4), AppTheme::bg(&blocker));
        gateShot(&blocker, "force-update-" + theme);
        fixture.service.progress().setValue(UpdateProgress::downloading(0.37));
        gateShot(&blocker, "force-update-downloading-" + theme);
        fixture.service.progress().setValue(UpdateProgress::failed("Download failed. Please try again."));
        gateShot(&blocker, "force-update-error-" + theme);
        blocker.hide();

        // The notices over a desktop frame: pill, progress card and update toast.
        fixture.service.progress().setValue(UpdateProgress::downloading(0.42));
        fixture.service.available().setValue(std::make_shared<const UpdateInfo>(UpdateInfo {
            "2.4.0", false, "Faster start-up and a calmer inbox.", PlatformDownloadDescriptor {"http://127.0.0.1:9/x.exe", "00"}, {}}));
        QWidget window;
        window.setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(ShellFrames::desktopShell()(new QWidget));
        QVERIFY(testing_kit::showAt(&window, QSize(960, 620)));
        QTRY_COMPARE(ToastQueue::instance().cards().size(), 1);
        toastClock.advance(400);
        gateShot(&window, "update-notices-downloading-" + theme);
        toastClock.advance(UpdateToastObserver::kUpdateToastMs + 1000); // the toast leaves; the card shows whole
        QTRY_COMPARE(ToastQueue::instance().cards().size(), 0);
        fixture.service.progress().setValue(UpdateProgress::readyToInstall());
        gateShot(&window, "update-notices-ready-" + theme);
        fixture.service.progress().setValue(UpdateProgress::failed("File verification failed. Please try again."));
        fixture.service.available().setValue(std::make_shared<const UpdateInfo>(UpdateInfo {"2.4.0", true, {}, {}, {}}));
        auto* pill = window.findChild<UpdatePill*>();
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), pill->mapToGlobal(QPointF(10, 10)));
        QCoreApplication::sendEvent(pill, &enter);
        gateShot(&window, "update-notices-error-mandatory-" + theme);
        ToastQueue::instance().reset();
    }
};

QUENBY_TEST(ForceUpdateGateTest)
QUENBY_TEST(UpdateViewsWiringTest)
QUENBY_TEST(UpdateViewsGalleryTest)

#include "force_update_gate_test.moc"
