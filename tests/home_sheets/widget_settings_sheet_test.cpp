#include "api_session_fixture.h"
#include "event_helpers.h"
#include "seed_home_sheets.h"
#include "local_service_seeds.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/primary_button.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/dialogs/elegant_sheet_frame.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "toolkit/error_hooks.h"
#include "toolkit/fake_clock.h"
#include "toolkit/widgets/overlay_host.h"
#include "widgets/widget_settings_sheet.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>

// "Tune this widget" against the stand-in: only the changed keys go out, once per double click, any 2xx
// saves and closes with "Saved.", failures keep the edits and word the server's reason.
class WidgetSettingsSheetTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ApiSessionFixture> fx_;
    std::unique_ptr<QWidget> window_;
    FakeClock toastClock_; // toasts stay queued however slow the run

    static WidgetSettingsParams tuned(const QString& id)
    {
        return { .widgetInstanceId = id,
                 .synthesisFocus = QStringLiteral("Anything off-trend at peak hour"),
                 .actionPolicy = std::nullopt,
                 .subject = WidgetSettingsSubject { QStringLiteral("subj-7"), QStringLiteral("High Street") } };
    }

    WidgetSettingsSheet* open(WidgetSettingsParams params)
    {
        ErrorHooks::guardDetached(WidgetSettingsSheet::show(window_.get(), std::move(params)));
        WidgetSettingsSheet* sheet = nullptr;
        (void)QTest::qWaitFor([&] { return (sheet = window_->findChild<WidgetSettingsSheet*>()) != nullptr; });
        testing_kit::settleAnimations();
        return sheet;
    }

    PrimaryButton* saveButton() const
    {
        auto* footer = window_->findChild<ElegantSheetActions*>();
        return footer ? footer->findChild<PrimaryButton*>() : nullptr;
    }

    QStringList toastTitles() const
    {
        QStringList titles;
        for (const auto& item : ToastQueue::instance().items())
            titles.append(item->title);
        return titles;
    }

    qsizetype patchesTo(const QString& id) const
    {
        return fx_->service.requestsTo("PATCH", QStringLiteral("/dashboard/widget-instance/") + id).size();
    }

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        seedHomeSheets(fx_->service, LocalHost::General);
        ToastQueue::instance().reset();
        ToastQueue::instance().setClock(&toastClock_);
        window_ = std::make_unique<QWidget>();
        QVERIFY(testing_kit::showAt(window_.get(), QSize(1000, 720)));
    }
    void cleanup()
    {
        window_.reset();
        ToastQueue::instance().reset();
        ToastQueue::instance().setClock(nullptr);
        fx_.reset();
    }

    void patchHoldsOnlyTheChangedKeys_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("policy");
        QTest::addColumn<bool>("clearSubject");
        QTest::addColumn<QString>("patch");
        QTest::newRow("nothing changed") << "Anything off-trend at peak hour" << "" << false << "{}";
        QTest::newRow("only spaces around") << "  Anything off-trend at peak hour \n" << "   " << false << "{}";
        QTest::newRow("emptied is null") << "" << "" << false << R"({"synthesisFocus": null})";
        QTest::newRow("new text trimmed") << " Spikes in returns " << " Ping me " << false
                                          << R"({"synthesisFocus": "Spikes in returns", "actionPolicy": "Ping me"})";
        QTest::newRow("subject cleared") << "Anything off-trend at peak hour" << "" << true << R"({"subjectId": null})";
    }
    void patchHoldsOnlyTheChangedKeys()
    {
        QFETCH(QString, focus);
        QFETCH(QString, policy);
        QFETCH(bool, clearSubject);
        QFETCH(QString, patch);
        WidgetSettingsSheet sheet(tuned(QStringLiteral("wi-1")));
        sheet.focusText()->setText(focus);
        sheet.policyText()->setText(policy);
        if (clearSubject)
            sheet.clearSubject();
        QCOMPARE(sheet.buildPatch(), QJsonDocument::fromJson(patch.toUtf8()).object());
    }

    void subjectBoxShowsTheSubjectOrTheHint()
    {
        WidgetSettingsSheet without({ .widgetInstanceId = QStringLiteral("wi-1") });
        QCOMPARE(without.subjectBox()->text(), QString());
        QCOMPARE(without.subjectBox()->params().hint, std::optional<QString>(QStringLiteral("Nothing in particular yet")));
        QVERIFY(!without.clearSubjectButton());

        WidgetSettingsSheet* sheet = open(tuned(QStringLiteral("wi-1")));
        QVERIFY(sheet);
        QCOMPARE(sheet->subjectBox()->text(), QStringLiteral("High Street"));
        QVERIFY(sheet->clearSubjectButton()->isVisible());
        testing_kit::click(sheet->clearSubjectButton());
        QCOMPARE(sheet->subjectBox()->text(), QString());
        QVERIFY(!sheet->clearSubjectButton()->isVisible());
        QCOMPARE(patchesTo(QStringLiteral("wi-1")), 0); // nothing goes out before Save
    }

    // Typing past 500 characters in either area is cut at 500.
    void areasStopAt500()
    {
        WidgetSettingsSheet* sheet = open({ .widgetInstanceId = QStringLiteral("wi-1") });
        QVERIFY(sheet);
        testing_kit::typeText(sheet->policyField()->editor(), QString(505, QLatin1Char('x')));
        QCOMPARE(sheet->policyText()->text().size(), 500);
        QCOMPARE(sheet->policyField()->counterText(), QStringLiteral("500/500"));
    }

    // Save without edits closes the sheet: no request, no toast.
    void saveWithoutEditsJustCloses()
    {
        QVERIFY(open(tuned(QStringLiteral("wi-1"))));
        testing_kit::click(saveButton());
        QTRY_VERIFY(!window_->findChild<WidgetSettingsSheet*>());
        QCOMPARE(patchesTo(QStringLiteral("wi-1")), 0);
        QVERIFY(toastTitles().isEmpty());
    }

    // A double click on Save sends one PATCH to the encoded id with the changed keys; a 200 or a 204 both
    // save: the sheet closes with "Saved.".
    void doubleClickSavesOnce_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("path");
        QTest::newRow("200") << "wi/7 a" << "/dashboard/widget-instance/wi%2F7%20a";
        QTest::newRow("204") << QString::fromUtf16(seed_home_sheets::kNoContentInstance)
                             << QStringLiteral("/dashboard/widget-instance/") + QString::fromUtf16(seed_home_sheets::kNoContentInstance);
    }
    void doubleClickSavesOnce()
    {
        QFETCH(QString, id);
        QFETCH(QString, path);
        WidgetSettingsSheet* sheet = open(tuned(id));
        QVERIFY(sheet);
        sheet->policyText()->setText(QStringLiteral("Ping me when it dips"));
        // Two presses in a row, as the button gets them from a double click.
        testing_kit::click(saveButton());
        testing_kit::click(saveButton());
        QTRY_VERIFY(!window_->findChild<WidgetSettingsSheet*>());
        const QList<StandInRequest> sent = fx_->service.requestsTo("PATCH", QString());
        QCOMPARE(sent.size(), 1);
        QCOMPARE(QString::fromLatin1(sent.first().rawPath), path);
        QCOMPARE(sent.first().param(QStringLiteral("id")), id);
        QCOMPARE(sent.first().json().toObject(), QJsonObject({ { "actionPolicy", "Ping me when it dips" } }));
        QCOMPARE(toastTitles(), QStringList { QStringLiteral("Saved.") });
    }

    // A refused save keeps the sheet and the edits and shows the server's words (or the standard
    // sentence); Save works again.
    void failureKeepsTheEdits_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("error");
        QTest::newRow("server's message") << QString::fromUtf16(seed_home_sheets::kRefusedInstance)
                                          << QString::fromUtf16(seed_home_sheets::kRefusedSentence);
        QTest::newRow("no words") << QString::fromUtf16(seed_home_sheets::kBrokenInstance) << "Couldn't save just now — try again";
    }
    void failureKeepsTheEdits()
    {
        QFETCH(QString, id);
        QFETCH(QString, error);
        WidgetSettingsSheet* sheet = open(tuned(id));
        QVERIFY(sheet);
        sheet->focusText()->setText(QStringLiteral("Late deliveries"));
        testing_kit::click(saveButton());
        QTRY_COMPARE(sheet->errorText(), std::optional<QString>(error));
        QVERIFY(!sheet->isSaving());
        QCOMPARE(sheet->focusText()->text(), QStringLiteral("Late deliveries"));
        QVERIFY(window_->findChild<WidgetSettingsSheet*>());
        QVERIFY(!toastTitles().contains(QStringLiteral("Saved.")));

        testing_kit::click(saveButton());
        QTRY_COMPARE(fx_->service.requestsTo("PATCH", QStringLiteral("/dashboard/widget-instance/") + id).size(), 2);
    }

    // While the save runs, the fields are disabled, Cancel does nothing and "Saving…" shows; an answer
    // after the sheet went changes nothing.
    void cancelWaitsForTheSave()
    {
        fx_->service.route("PATCH", QStringLiteral("/dashboard/widget-instance/:id"),
                           [](const StandInRequest&, StandInReply& reply) { reply.sendLater(300, [](StandInReply& later) { later.sendData({}); }); });
        WidgetSettingsSheet* sheet = open(tuned(QStringLiteral("wi-slow")));
        QVERIFY(sheet);
        sheet->focusText()->setText(QStringLiteral("Something new"));
        ErrorHooks::guardDetached(sheet->save());
        QVERIFY(sheet->isSaving());
        QVERIFY(!sheet->focusField()->params().enabled);
        sheet->cancel();
        testing_kit::drainEvents(50);
        QVERIFY(window_->findChild<WidgetSettingsSheet*>());
        QTRY_VERIFY(!window_->findChild<WidgetSettingsSheet*>());
        QCOMPARE(toastTitles(), QStringList { QStringLiteral("Saved.") });

        // Dismissed while saving: the answer that follows shows nothing.
        const qsizetype toastsBefore = toastTitles().size();
        sheet = open(tuned(QStringLiteral("wi-slow")));
        QVERIFY(sheet);
        sheet->focusText()->setText(QStringLiteral("Something else"));
        auto finished = std::make_shared<bool>(false);
        ErrorHooks::guardDetached([](QCoro::Task<> save, std::shared_ptr<bool> done) -> QCoro::Task<> {
            co_await std::move(save);
            *done = true;
        }(sheet->save(), finished));
        OverlayHost::of(window_.get())->dismissTop();
        QTRY_VERIFY(!window_->findChild<WidgetSettingsSheet*>());
        QTRY_VERIFY(*finished);
        QCOMPARE(patchesTo(QStringLiteral("wi-slow")), 2);
        QCOMPARE(toastTitles().size(), toastsBefore);
    }
};

QUENBY_TEST(WidgetSettingsSheetTest)

#include "widget_settings_sheet_test.moc"
