#include "test_registry.h"

#include "kit_dialogs_support.h"
#include "widget_helpers.h"

#include "toolkit/modal_presence.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "theme/ui/elegant/dialogs/elegant_dialog.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "toolkit/completer.h"
#include "toolkit/widgets/overlay_host.h"

#include <QLabel>
#include <QTest>

#include <memory>

namespace {

ElegantConfirmOptions dialogsOptions(const QString& body, QWidget* bodyWidget = nullptr, bool destructive = false)
{
    ElegantConfirmOptions options;
    options.body = body;
    options.bodyWidget = bodyWidget;
    options.destructive = destructive;
    return options;
}

int dialogsPresence() { return ModalPresence::instance().count().value(); }

QWidget* dialogsTop(QWidget* window) { return OverlayHost::of(window)->topContent(); }

// Clicks the barrier beside the open dialog.
void dialogsClickOutside(QWidget* window)
{
    QWidget* barrier = dialogsTop(window)->parentWidget();
    testing_kit::click(barrier, QPoint(3, 3));
}

QCoro::Task<int> dialogsWork(bool fail, std::shared_ptr<int> counter)
{
    ++*counter;
    if (fail)
        throw std::runtime_error("report failed");
    co_return 42;
}

} // namespace

class KitDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        window_ = std::make_unique<QWidget>();
        QVERIFY(testing_kit::showAt(window_.get(), QSize(800, 600)));
        QCOMPARE(dialogsPresence(), 0);
    }
    void cleanup()
    {
        window_.reset();
        QTRY_COMPARE(dialogsPresence(), 0);
    }

    // Only the confirm button gives true; a click outside and Esc give nothing, not false.
    void confirmAnswers_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("expected"); // 1 true, 0 false, -1 nothing
        QTest::newRow("confirm") << "ElegantConfirmButton" << 1;
        QTest::newRow("cancel") << "ElegantConfirmCancel" << 0;
        QTest::newRow("outside") << "outside" << -1;
        QTest::newRow("escape") << "escape" << -1;
    }
    void confirmAnswers()
    {
        QFETCH(QString, how);
        QFETCH(int, expected);
        auto out = kitDialogsStart(showElegantConfirm("Delete", window_.get(), "Delete the note?", dialogsOptions("Gone for good.")));
        QVERIFY(qobject_cast<ElegantConfirmDialog*>(dialogsTop(window_.get())));
        QCOMPARE(dialogsPresence(), 1);
        QWidget* dialog = dialogsTop(window_.get());
        if (how == "outside")
            dialogsClickOutside(window_.get());
        else if (how == "escape")
            testing_kit::pressKey(QApplication::focusWidget(), Qt::Key_Escape);
        else
            QVERIFY(testing_kit::clickChild(dialog, how));
        QTRY_VERIFY(out->done);
        QCOMPARE(out->value.has_value() ? int(*out->value) : -1, expected);
        QCOMPARE(dialogsPresence(), 0);
    }

    // Body widget wins over the text; with neither, the buttons follow the title.
    void confirmBodyChoice()
    {
        auto* custom = new QLabel("custom");
        custom->setObjectName("CustomBody");
        auto both = kitDialogsStart(showElegantConfirm("OK", window_.get(), "Title", dialogsOptions("text", custom)));
        QWidget* dialog = dialogsTop(window_.get());
        QVERIFY(dialog->findChild<QLabel*>("CustomBody"));
        QVERIFY(!dialog->findChild<QLabel*>("ElegantConfirmBody"));
        OverlayHost::of(window_.get())->dismissTop();
        QTRY_VERIFY(both->done);

        auto neither = kitDialogsStart(showElegantConfirm("OK", window_.get(), "Title"));
        dialog = dialogsTop(window_.get());
        QVERIFY(!dialog->findChild<QLabel*>("ElegantConfirmBody"));
        auto* title = dialog->findChild<QLabel*>("ElegantConfirmTitle");
        auto* confirm = dialog->findChild<PrimaryButton*>("ElegantConfirmButton");
        QVERIFY(title && confirm);
        QCOMPARE(confirm->mapTo(dialog, QPoint()).y() - (title->mapTo(dialog, QPoint()).y() + title->height()), 16);
        OverlayHost::of(window_.get())->dismissTop();
        QTRY_VERIFY(neither->done);
    }

    // Destructive draws only the confirm button red; buttons keep the keyboard focus off themselves.
    void destructiveConfirm_data()
    {
        QTest::addColumn<bool>("destructive");
        QTest::newRow("plain") << false;
        QTest::newRow("destructive") << true;
    }
    void destructiveConfirm()
    {
        QFETCH(bool, destructive);
        auto out = kitDialogsStart(showElegantConfirm("Remove", window_.get(), "Remove?", dialogsOptions(QString(), nullptr, destructive)));
        QWidget* dialog = dialogsTop(window_.get());
        auto* confirm = dialog->findChild<PrimaryButton*>("ElegantConfirmButton");
        QCOMPARE(confirm->params().destructive, destructive);
        QCOMPARE(confirm->params().height, 44);
        QCOMPARE(confirm->params().borderRadius, 8.0);
        auto* cancel = dialog->findChild<TextActionButton*>("ElegantConfirmCancel");
        QCOMPARE(cancel->params().borderRadius, 4.0);
        QCOMPARE(cancel->findChild<QLabel*>()->text(), QStringLiteral("Cancel"));
        QVERIFY(QApplication::focusWidget() != confirm && QApplication::focusWidget() != cancel);
        OverlayHost::of(window_.get())->dismissTop();
        QTRY_VERIFY(out->done);
    }

    // At most 420 wide (320 loading), 20 from the edges on a narrow window; the card as styled.
    void frameWidths_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<int>("expectedWidth");
        QTest::newRow("wide") << 800 << false << 420;
        QTest::newRow("narrow") << 300 << false << 260;
        QTest::newRow("loading wide") << 800 << true << 320;
        QTest::newRow("loading narrow") << 300 << true << 260;
    }
    void frameWidths()
    {
        QFETCH(int, windowWidth);
        QFETCH(bool, loading);
        QFETCH(int, expectedWidth);
        window_->resize(windowWidth, 600);
        QCoreApplication::processEvents();
        ElegantLoadingController controller(window_.get(), QString(1000, QLatin1Char('x')).replace(QLatin1String("xxxxx"), QLatin1String("word ")));
        std::shared_ptr<KitDialogsVoidOutcome> out;
        if (loading)
            out = kitDialogsStartVoid(controller.show());
        else
            out = kitDialogsStartVoid(showElegantInfoDialog(QString(60, 'a').replace("a", "long words "), window_.get(), "Title"));
        auto* frame = qobject_cast<ElegantDialogFrame*>(dialogsTop(window_.get()));
        QVERIFY(frame);
        QTRY_COMPARE(frame->width(), expectedWidth);
        QCOMPARE(frame->x(), (windowWidth - expectedWidth) / 2);
        QVERIFY(frame->height() > 100); // the long text makes it taller, never wider
        QCOMPARE(frame->card()->params().radius, 6.0);
        QCOMPARE(frame->card()->params().padding, QMargins(20, 20, 20, 20));
        QCOMPARE(frame->card()->params().elevation, ElegantElevation::lifted);
        QVERIFY(!frame->card()->params().bordered);
        if (loading)
            controller.dismiss();
        else
            OverlayHost::of(window_.get())->dismissTop();
        QTRY_VERIFY(out->done);
    }

    void infoDialogClosesWithItsButton()
    {
        auto out = kitDialogsStartVoid(showElegantInfoDialog("Saved to your drive.", window_.get(), "Saved"));
        QWidget* dialog = dialogsTop(window_.get());
        QCOMPARE(dialogsPresence(), 1);
        QCOMPARE(dialog->findChild<PrimaryButton*>("ElegantInfoDismiss")->params().text, QStringLiteral("OK"));
        QCOMPARE(dialog->findChild<QLabel*>("ElegantDialogMessage")->text(), QStringLiteral("Saved to your drive."));
        QVERIFY(testing_kit::clickChild(dialog, "ElegantInfoDismiss"));
        QTRY_VERIFY(out->done);
        QCOMPARE(dialogsPresence(), 0);
    }

    // Three buttons in order; the dialog leaves the modal count alone.
    void unsavedChangesChoices_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("expected"); // -1 nothing
        QTest::newRow("discard") << "ElegantUnsavedDiscard" << int(UnsavedChangesChoice::discard);
        QTest::newRow("cancel") << "ElegantUnsavedCancel" << int(UnsavedChangesChoice::cancel);
        QTest::newRow("save") << "ElegantUnsavedSave" << int(UnsavedChangesChoice::save);
        QTest::newRow("outside") << "" << -1;
    }
    void unsavedChangesChoices()
    {
        QFETCH(QString, button);
        QFETCH(int, expected);
        auto out = kitDialogsStart(showElegantUnsavedChanges("Your edits are not saved.", window_.get()));
        QWidget* dialog = dialogsTop(window_.get());
        QCOMPARE(dialogsPresence(), 0);
        QCOMPARE(dialog->findChild<QLabel*>("ElegantDialogTitle")->text(), QStringLiteral("Unsaved changes"));
        const int discardX = dialog->findChild<QWidget*>("ElegantUnsavedDiscard")->mapTo(dialog, QPoint()).x();
        const int cancelX = dialog->findChild<QWidget*>("ElegantUnsavedCancel")->mapTo(dialog, QPoint()).x();
        const int saveX = dialog->findChild<QWidget*>("ElegantUnsavedSave")->mapTo(dialog, QPoint()).x();
        QVERIFY(discardX < cancelX && cancelX < saveX);
        if (button.isEmpty())
            dialogsClickOutside(window_.get());
        else
            QVERIFY(testing_kit::clickChild(dialog, button));
        QTRY_VERIFY(out->done);
        QCOMPARE(out->value.has_value() ? int(*out->value) : -1, expected);
    }

    // The loading dialog follows its message, ignores clicks outside and Esc, and closes by its task.
    void loadingDialogWhileTaskRuns()
    {
        auto gate = std::make_shared<Completer<int>>();
        auto out = kitDialogsStart(withElegantLoading<int>(window_.get(), "Working…", [gate] { return gate->wait(); }));
        auto* frame = qobject_cast<ElegantDialogFrame*>(dialogsTop(window_.get()));
        QVERIFY(frame);
        QCOMPARE(frame->objectName(), QStringLiteral("ElegantLoadingDialog"));
        QCOMPARE(dialogsPresence(), 1);
        dialogsClickOutside(window_.get());
        testing_kit::pressKey(QApplication::focusWidget(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        QCOMPARE(dialogsTop(window_.get()), frame);
        gate->complete(7);
        QTRY_VERIFY(out->done);
        QCOMPARE(out->value, 7);
        QTRY_COMPARE(OverlayHost::of(window_.get())->overlayCount(), 0);
        QCOMPARE(dialogsPresence(), 0);
    }

    void loadingMessageChangesInPlace()
    {
        ElegantLoadingController controller(window_.get(), "Uploading 1 of 3");
        auto out = kitDialogsStartVoid(controller.show());
        QWidget* frame = dialogsTop(window_.get());
        auto* label = frame->findChild<QLabel*>("ElegantLoadingMessage");
        controller.setMessage("Uploading 2 of 3");
        QCOMPARE(label->text(), QStringLiteral("Uploading 2 of 3"));
        QCOMPARE(dialogsTop(window_.get()), frame);
        controller.dismiss();
        QTRY_VERIFY(out->done);
        QVERIFY(!controller.isShowing());
    }

    // A task that is done at once, and a failing one: the dialog closes either way; the error is the task's.
    void withLoadingEndings_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::newRow("ready") << false;
        QTest::newRow("throws") << true;
    }
    void withLoadingEndings()
    {
        QFETCH(bool, fail);
        auto counter = std::make_shared<int>(0);
        auto out = kitDialogsStart(
            withElegantLoading<int>(window_.get(), "Building…", [fail, counter] { return dialogsWork(fail, counter); }));
        QTRY_VERIFY(out->done);
        QCOMPARE(*counter, 1);
        QCOMPARE(out->error, fail ? QStringLiteral("report failed") : QString());
        if (!fail)
            QCOMPARE(out->value, 42);
        QTRY_COMPARE(OverlayHost::of(window_.get())->overlayCount(), 0);
        QTRY_COMPARE(dialogsPresence(), 0);
    }

    // A dismiss before show does nothing; dispose blocks show; a dismiss closes the loader even when
    // another dialog was opened over it.
    void loadingControllerStates()
    {
        ElegantLoadingController early(window_.get(), "Wait");
        early.dismiss();
        QVERIFY(!early.hasPendingDismiss());
        auto shown = kitDialogsStartVoid(early.show());
        QVERIFY(early.isShowing());
        auto other = kitDialogsStartVoid(showElegantInfoDialog("Over it", window_.get(), "Notice"));
        QCOMPARE(OverlayHost::of(window_.get())->overlayCount(), 2);
        early.dismiss();
        QTRY_VERIFY(shown->done);
        QCOMPARE(OverlayHost::of(window_.get())->overlayCount(), 1);
        QCOMPARE(dialogsTop(window_.get())->objectName(), QStringLiteral("ElegantInfoDialog"));
        OverlayHost::of(window_.get())->dismissTop();
        QTRY_VERIFY(other->done);

        ElegantLoadingController disposed(window_.get(), "Never");
        disposed.dispose();
        disposed.dispose();
        auto none = kitDialogsStartVoid(disposed.show());
        QTRY_VERIFY(none->done);
        QCOMPARE(OverlayHost::of(window_.get())->overlayCount(), 0);
    }

    // The caller's dialog closes only itself; a builder that throws leaves the count and passes the error on.
    void progressDialog()
    {
        QPointer<QWidget> built;
        auto out = kitDialogsStart(showElegantProgressDialog(
            [&built] {
                built = new QLabel("Exporting");
                return built.data();
            },
            window_.get()));
        QCOMPARE(dialogsPresence(), 1);
        dialogsClickOutside(window_.get());
        testing_kit::pressKey(QApplication::focusWidget(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(!out->done);
        closeElegantDialog(built, QStringLiteral("done"));
        QTRY_VERIFY(out->done);
        QCOMPARE(out->value->toString(), QStringLiteral("done"));

        auto failed = kitDialogsStart(showElegantProgressDialog(
            []() -> QWidget* { throw std::runtime_error("no exporter"); }, window_.get()));
        QTRY_VERIFY(failed->done);
        QCOMPARE(failed->error, QStringLiteral("no exporter"));
        QCOMPARE(dialogsPresence(), 0);
    }

    // Text in the dialog can be selected; button labels still let presses through to their buttons.
    void textIsSelectable()
    {
        auto out = kitDialogsStart(showElegantConfirm("Go", window_.get(), "Proceed?", dialogsOptions("Body text")));
        QWidget* dialog = dialogsTop(window_.get());
        QVERIFY(dialog->findChild<QLabel*>("ElegantConfirmTitle")->textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(dialog->findChild<QLabel*>("ElegantConfirmBody")->textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(!(dialog->findChild<QLabel*>("ElegantConfirmCancelLabel")->textInteractionFlags() & Qt::TextSelectableByMouse));
        QVERIFY(testing_kit::clickChild(dialog, "ElegantConfirmCancel"));
        QTRY_VERIFY(out->done);
        QCOMPARE(out->value, std::optional<bool>(false));
    }

private:
    std::unique_ptr<QWidget> window_;
};

QUENBY_TEST(KitDialogsTest)

#include "dialogs_test.moc"
