// The studio frame's saving, leaving, crash notice and finish menu, with an edit session the test steers.
#include "studio_test_support.h"
#include "task_outcome.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/artifact_panel/artifact_io_errors.h"
#include "services/studio/studio_crash_recovery_handle.h"
#include "services/studio/studio_save_rejected.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"
#include "toolkit/completer.h"
#include "toolkit/fake_clock.h"
#include "widgets/studio/studio_scaffold.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

namespace {

struct StudioFrame {
    FakeClock clock;
    StudioTestSession session;
    int pops = 0;
    int reloads = 0;
    std::unique_ptr<QWidget> window;
    StudioScaffold* scaffold = nullptr;

    explicit StudioFrame(std::function<void(StudioScaffoldParams&)> adjust = {})
    {
        ToastQueue::instance().reset();
        ToastQueue::instance().setClock(&clock);
        window = std::make_unique<QWidget>();
        StudioScaffoldParams params = base();
        if (adjust)
            adjust(params);
        scaffold = new StudioScaffold(params, window.get());
        scaffold->setGeometry(0, 0, 900, 600);
        testing_kit::showAt(window.get(), QSize(900, 600));
    }
    ~StudioFrame()
    {
        window.reset();
        ToastQueue::instance().reset();
        ToastQueue::instance().setClock(nullptr);
    }
    StudioScaffoldParams base()
    {
        StudioScaffoldParams params;
        params.title = QStringLiteral("Spring flyer");
        params.session = &session;
        params.body = new QWidget;
        params.primaryLabel = QStringLiteral("Save");
        params.reloadAction = [this]() -> QCoro::Task<void> {
            ++reloads;
            co_return;
        };
        params.clock = &clock;
        params.popPage = [this] { ++pops; };
        return params;
    }
    QWidget* dialog() const { return studioTopDialog(window.get()); }
    bool choose(const QString& button) const
    {
        QWidget* open = dialog();
        return open && testing_kit::clickChild(open, button);
    }
    void clickOutside() const { testing_kit::click(dialog()->parentWidget(), QPoint(3, 3)); }
};

QCoro::Task<void> studioThrowStale()
{
    throw StaleDocumentException(QStringLiteral("Someone else saved this first."));
    co_return;
}

} // namespace

class StudioScaffoldTest : public QObject {
    Q_OBJECT
private slots:
    // Leaving a clean document pops at once; a dirty one asks, and only Save that worked or Discard leave.
    void leaving_data()
    {
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<QString>("answer"); // a button of the prompt, "outside", or "" for no prompt
        QTest::addColumn<bool>("saveFails");
        QTest::addColumn<int>("pops");
        QTest::addColumn<int>("saves");
        QTest::addColumn<int>("discards");
        QTest::addColumn<QString>("toast");
        QTest::newRow("clean pops without asking") << false << "" << false << 1 << 0 << 0 << "";
        QTest::newRow("save then leave") << true << "ElegantUnsavedSave" << false << 1 << 1 << 0 << "Saved";
        QTest::newRow("a failed save stays") << true << "ElegantUnsavedSave" << true << 0 << 1 << 0 << "Could not save";
        QTest::newRow("discard then leave") << true << "ElegantUnsavedDiscard" << false << 1 << 0 << 1 << "";
        QTest::newRow("cancel stays") << true << "ElegantUnsavedCancel" << false << 0 << 0 << 0 << "";
        QTest::newRow("a tap outside stays") << true << "outside" << false << 0 << 0 << 0 << "";
    }
    void leaving()
    {
        QFETCH(bool, dirty);
        QFETCH(QString, answer);
        QFETCH(bool, saveFails);
        QFETCH(int, pops);
        QFETCH(int, saves);
        QFETCH(int, discards);
        QFETCH(QString, toast);
        StudioFrame frame;
        frame.session.setDirty(dirty);
        if (saveFails) {
            frame.session.onSave = []() -> QCoro::Task<void> {
                throw std::runtime_error("disk full");
                co_return;
            };
        }
        auto left = startVoidTaskOutcome(frame.scaffold->handleBackPress());
        if (!answer.isEmpty()) {
            QTRY_VERIFY(frame.dialog());
            const QString message = frame.dialog()->findChild<QLabel*>(QStringLiteral("ElegantDialogMessage"))->text();
            QCOMPARE(message, QStringLiteral("Save your changes to \"Spring flyer\" before leaving?"));
            if (answer == QLatin1String("outside"))
                frame.clickOutside();
            else
                QVERIFY(frame.choose(answer));
        }
        QTRY_VERIFY(left->done);
        QVERIFY(left->error.isEmpty());
        QCOMPARE(frame.pops, pops);
        QCOMPARE(frame.session.saves, saves);
        QCOMPARE(frame.session.discards, discards);
        QCOMPARE(studioToastTitles(), toast.isEmpty() ? QStringList() : QStringList { toast });
        QCOMPARE(frame.scaffold->isDirty(), dirty && pops == 0);
        QVERIFY(!frame.scaffold->isSaving());
    }

    // A stale copy asks "This changed elsewhere" and reloads only on "Reload"; the page stays open.
    void staleSaveOffersReload_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("reloads");
        QTest::newRow("reload") << "ElegantConfirmButton" << 1;
        QTest::newRow("not now") << "ElegantConfirmCancel" << 0;
    }
    void staleSaveOffersReload()
    {
        QFETCH(QString, button);
        QFETCH(int, reloads);
        StudioFrame frame;
        frame.session.setDirty(true);
        frame.session.onSave = studioThrowStale;
        auto left = startVoidTaskOutcome(frame.scaffold->handleBackPress());
        QTRY_VERIFY(frame.dialog());
        QVERIFY(frame.choose(QStringLiteral("ElegantUnsavedSave")));
        QTRY_VERIFY(frame.dialog() && frame.dialog()->findChild<QLabel*>(QStringLiteral("ElegantConfirmTitle")));
        QWidget* conflict = frame.dialog();
        QCOMPARE(conflict->findChild<QLabel*>(QStringLiteral("ElegantConfirmTitle"))->text(), QStringLiteral("This changed elsewhere"));
        QCOMPARE(conflict->findChild<QLabel*>(QStringLiteral("ElegantConfirmBody"))->text(), QStringLiteral("Someone else saved this first."));
        // The button keeps saying "Saving" until the question is answered.
        QVERIFY(frame.scaffold->isSaving());
        QVERIFY(frame.scaffold->primaryButton()->findChild<QWidget*>(QStringLiteral("studioSaving")));
        QCOMPARE(frame.reloads, 0);
        QVERIFY(frame.choose(button));
        QTRY_VERIFY(left->done);
        QCOMPARE(frame.reloads, reloads);
        QCOMPARE(frame.pops, 0);
        QCOMPARE(frame.session.saves, 1); // never retried
        QVERIFY(!frame.scaffold->isSaving());
        QVERIFY(!frame.scaffold->primaryButton()->findChild<QWidget*>(QStringLiteral("studioSaving")));
    }

    // The primary button is live only while dirty and idle; a second save while one runs gives false.
    void primaryButtonFollowsDirtyAndSaving()
    {
        auto gate = std::make_shared<Completer<bool>>();
        StudioFrame frame;
        auto* primary = qobject_cast<PrimaryButton*>(frame.scaffold->primaryButton());
        QVERIFY(primary);
        QVERIFY(!primary->isEnabledButton());
        frame.session.setDirty(true);
        QVERIFY(primary->isEnabledButton());

        frame.session.onSave = [gate]() -> QCoro::Task<void> { co_await gate->wait(); };
        testing_kit::click(primary);
        QTRY_VERIFY(frame.scaffold->isSaving());
        QVERIFY(!primary->isEnabledButton());
        auto second = startTaskOutcome(frame.scaffold->performSave());
        QTRY_VERIFY(second->done);
        QCOMPARE(second->value, false);

        gate->complete(true);
        QTRY_VERIFY(!frame.scaffold->isSaving());
        QCOMPARE(frame.session.saves, 1);
        QCOMPARE(studioToastTitles(), QStringList { QStringLiteral("Saved") });
        QVERIFY(!primary->isEnabledButton()); // clean again
        auto nothingToSave = startTaskOutcome(frame.scaffold->performSave());
        QTRY_VERIFY(nothingToSave->done);
        QCOMPARE(nothingToSave->value, true);
        QCOMPARE(frame.session.saves, 1);
    }

    void refusedSaveShowsTheRefusal()
    {
        StudioFrame frame;
        frame.session.setDirty(true);
        frame.session.onSave = []() -> QCoro::Task<void> {
            throw StudioSaveRejected(QStringLiteral("That edit could not be applied to this picture."));
            co_return;
        };
        auto saved = startTaskOutcome(frame.scaffold->performSave());
        QTRY_VERIFY(saved->done);
        QCOMPARE(saved->value, false);
        QCOMPARE(studioToastTitles(), QStringList { QStringLiteral("Could not save") });
        QCOMPARE(studioToastMessages(), QStringList { QStringLiteral("That edit could not be applied to this picture.") });
    }

    // A crash report reaches the frame bound to the handle, and nothing once that frame is gone.
    void crashNoticeOnlyWhileBound()
    {
        auto handle = std::make_shared<StudioCrashRecoveryHandle>();
        handle->reportCrash(); // nothing bound: nothing happens
        {
            StudioFrame frame([handle](StudioScaffoldParams& params) { params.crashHandle = handle; });
            handle->reportCrash();
            QCOMPARE(studioToastTitles(), QStringList { QStringLiteral("The editor restarted") });
            QCOMPARE(studioToastMessages(), QStringList { QStringLiteral("Unsaved changes may have been lost.") });

            // A rebuild with another handle unbinds the first.
            auto other = std::make_shared<StudioCrashRecoveryHandle>();
            StudioScaffoldParams params = frame.scaffold->params();
            params.crashHandle = other;
            frame.scaffold->setParams(params);
            QVERIFY(!handle->isBound());
            QVERIFY(other->isBound());
        }
        QVERIFY(!handle->isBound());
    }

    // A rebuild with another session listens to the new one only.
    void rebuildFollowsTheNewSession()
    {
        StudioFrame frame;
        StudioTestSession next;
        next.dirty = true;
        StudioScaffoldParams params = frame.scaffold->params();
        params.session = &next;
        frame.scaffold->setParams(params);
        QVERIFY(frame.scaffold->isDirty());
        frame.session.setDirty(false);
        QVERIFY(frame.scaffold->isDirty());
        next.setDirty(false);
        QVERIFY(!frame.scaffold->isDirty());
    }

    // No menu button for an empty menu; a disabled entry shows but cannot be chosen.
    void finishMenu()
    {
        StudioFrame plain;
        QVERIFY(!plain.scaffold->finishMenuButton());

        int downloads = 0;
        int reverts = 0;
        StudioFrame frame([&](StudioScaffoldParams& params) {
            params.finishMenu = {
                { QStringLiteral("Download"), QChar(), [&downloads] { ++downloads; }, false, true },
                { QStringLiteral("Revert to original"), QChar(), [&reverts] { ++reverts; }, true, false },
            };
        });
        QAbstractButton* more = frame.scaffold->finishMenuButton();
        QVERIFY(more);
        QCOMPARE(more->toolTip(), QStringLiteral("More ways to finish"));
        frame.scaffold->openPrimaryMenu();
        ElegantPopupMenu* menu = nullptr;
        QTRY_VERIFY((menu = frame.window->findChild<ElegantPopupMenu*>()));
        QCOMPARE(menu->shownIndices(), (QList<int> { 0, 1 }));
        menu->choose(1);
        QCoreApplication::processEvents();
        QCOMPARE(reverts, 0);
        menu->choose(0);
        QTRY_COMPARE(downloads, 1);
    }
};

QUENBY_TEST(StudioScaffoldTest)

#include "studio_scaffold_test.moc"
