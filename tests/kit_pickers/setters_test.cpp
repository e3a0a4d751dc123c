#include "event_helpers.h"
#include "test_registry.h"

#include "api_session_fixture.h"
#include "kit_pickers_support.h"
#include "local_service_seeds.h"
#include "widget_helpers.h"

#include "services/auth/auth_service.h"
#include "theme/toast.h"
#include "widgets/profile/currency_setter.h"
#include "widgets/profile/time_zone_setter.h"
#include "utils/operator_zone.h"

#include <QScrollArea>
#include <QTest>

#include <memory>

namespace {

// Chooses the row titled `title` in the open list picker.
bool settersChoose(QWidget* window, const QString& title)
{
    ElegantListPicker* list = kitPickersList(window);
    if (!list)
        return false;
    for (ElegantPickerRow* row : list->rows()) {
        if (row->title() == title) {
            list->listArea()->ensureWidgetVisible(row);
            testing_kit::click(row);
            return true;
        }
    }
    return false;
}

struct SettersToast {
    QString title;
    std::optional<QString> message;
    ToastVariant variant;
};

QList<SettersToast> settersToasts()
{
    QList<SettersToast> toasts;
    for (const auto& item : ToastQueue::instance().items())
        toasts.append({ item->title, item->message, item->variant });
    return toasts;
}

} // namespace

class SettersTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        seedDemo(fx_->service, LocalHost::General);
        fx_->storeTokens("access", "refresh", 3600 * 1000);
        ToastQueue::instance().reset();
        OperatorZone::instance().reset();
        window_ = std::make_unique<QWidget>();
        QVERIFY(testing_kit::showAt(window_.get(), QSize(900, 700)));
    }
    void cleanup()
    {
        window_.reset();
        setElegantTimezoneSuggestion({});
        ToastQueue::instance().reset();
        OperatorZone::instance().reset();
        fx_.reset();
    }

    // Without `current` the device's suggestion is marked and cannot be tapped; another zone is saved,
    // applied to the operator zone and the session at once, with the note as the toast's message.
    void timezoneSavedFromSuggestion()
    {
        QVERIFY(fx_->run(AuthService::instance().fetchSessionContext()));
        QCOMPARE(AuthService::instance().cachedSessionContext()->timezone, QStringLiteral("Europe/London"));
        fx_->service.route("PUT", "/user/profile", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject { { "ledgerRefileNote", "  I moved 3 entries to the new day.  " } });
        });
        setElegantTimezoneSuggestion([] { return std::optional<QString>("Asia/Kolkata"); });
        int zoneChanges = 0;
        QObject zoneWatch; // the count lives on this test's stack: so does the connection
        connect(&OperatorZone::instance(), &ChangeNotifier::changed, &zoneWatch, [&zoneChanges] { ++zoneChanges; });

        auto out = kitPickersStart(pickAndSaveTimezone(window_.get()));
        ElegantListPicker* list = kitPickersList(window_.get());
        QVERIFY(list);
        QCOMPARE(list->title(), QStringLiteral("Time zone"));
        QCOMPARE(kitPickersRowTitles(list).size(), 9);
        QCOMPARE(kitPickersRowTitles(list).first(), QStringLiteral("India (IST)"));
        QCOMPARE(kitPickersMarked(list), QStringList { "India (IST)" });
        testing_kit::click(list->rows()[0]);
        QVERIFY(testing_kit::drainEvents());

        QVERIFY(kitPickersList(window_.get()));

        QVERIFY(settersChoose(window_.get(), "UAE (GST)"));
        QTRY_VERIFY(out->done);
        QCOMPARE(out->value, QStringLiteral("Asia/Dubai"));
        const auto request = fx_->service.lastRequest("PUT", "/user/profile");
        QVERIFY(request);
        QCOMPARE(request->json().toObject(), (QJsonObject { { "timezone", "Asia/Dubai" } }));
        QCOMPARE(OperatorZone::instance().zoneName(), QStringLiteral("Asia/Dubai"));
        QVERIFY(OperatorZone::instance().isChosen());
        QVERIFY(zoneChanges >= 1);
        QCOMPARE(AuthService::instance().cachedSessionContext()->timezone, QStringLiteral("Asia/Dubai"));
        const auto toasts = settersToasts();
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts[0].title, QStringLiteral("Time zone saved"));
        QCOMPARE(toasts[0].message, QStringLiteral("I moved 3 entries to the new day."));
        QCOMPARE(toasts[0].variant, ToastVariant::success);
    }

    // A choice equal to `current` sends nothing; a closed picker neither; no toast for either.
    void timezoneUnchangedOrClosed()
    {
        auto same = kitPickersStart(pickAndSaveTimezone(window_.get(), QStringLiteral("Europe/London")));
        ElegantListPicker* list = kitPickersList(window_.get());
        QVERIFY(list);
        QCOMPARE(kitPickersMarked(list), QStringList { "UK (GMT/BST)" });
        OverlayHost::of(window_.get())->dismissTop();
        QTRY_VERIFY(same->done);
        QVERIFY(!same->value.has_value());
        QVERIFY(fx_->service.requestsTo("PUT", "/user/profile").isEmpty());
        QVERIFY(settersToasts().isEmpty());
        QVERIFY(!OperatorZone::instance().isChosen());
    }

    // A blank note, or none, gives the success toast without a message.
    void timezoneBlankNote_data()
    {
        QTest::addColumn<QJsonValue>("note");
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("blank") << QJsonValue("   ");
        QTest::newRow("not-text") << QJsonValue(3);
    }
    void timezoneBlankNote()
    {
        QFETCH(QJsonValue, note);
        fx_->service.route("PUT", "/user/profile", [note](const StandInRequest&, StandInReply& reply) {
            QJsonObject body { { "ok", true } };
            if (!note.isUndefined())
                body.insert("ledgerRefileNote", note);
            reply.sendData(body);
        });
        auto out = kitPickersStart(pickAndSaveTimezone(window_.get(), QStringLiteral("Europe/London")));
        QVERIFY(settersChoose(window_.get(), "UTC"));
        QTRY_VERIFY(out->done);
        QCOMPARE(out->value, QStringLiteral("UTC"));
        const auto toasts = settersToasts();
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts[0].title, QStringLiteral("Time zone saved"));
        QVERIFY(!toasts[0].message.has_value());
    }

    // A failed save: error toast, nothing answered, the zone untouched.
    void timezoneSaveFails()
    {
        OperatorZone::instance().applySession(QStringLiteral("Europe/London"), true);
        fx_->service.route("PUT", "/user/profile", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(500, "boom");
        });
        auto out = kitPickersStart(pickAndSaveTimezone(window_.get(), QStringLiteral("Europe/London")));
        QVERIFY(settersChoose(window_.get(), "Singapore (SGT)"));
        QTRY_VERIFY(out->done);
        QVERIFY(!out->value.has_value());
        QCOMPARE(OperatorZone::instance().zoneName(), QStringLiteral("Europe/London"));
        const auto toasts = settersToasts();
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts[0].title, QStringLiteral("Could not update your time zone. Please try again."));
        QCOMPARE(toasts[0].variant, ToastVariant::error);
        QVERIFY(fx_->sink.notices.isEmpty());
    }

    // The 38 currencies as "name · code"; a new code is saved with its toast; the same one is not sent.
    void currencySaved()
    {
        QList<QJsonObject> bodies;
        fx_->service.route("PUT", "/user/profile/default-currency", [&bodies](const StandInRequest& request, StandInReply& reply) {
            bodies.append(request.json().toObject());
            reply.sendData(QJsonObject { { "currency", request.json().toObject().value("currency") } });
        });
        auto out = kitPickersStart(pickAndSaveDefaultCurrency(window_.get(), QStringLiteral("INR")));
        ElegantListPicker* list = kitPickersList(window_.get());
        QVERIFY(list);
        QCOMPARE(list->title(), QStringLiteral("Default currency"));
        const QStringList titles = kitPickersRowTitles(list);
        QCOMPARE(titles.size(), 38);
        QCOMPARE(titles.first(), QString::fromUtf8("Indian rupee \u00B7 INR"));
        QCOMPARE(titles.last(), QString::fromUtf8("Egyptian pound \u00B7 EGP"));
        QCOMPARE(kitPickersMarked(list), QStringList { titles.first() });
        QVERIFY(settersChoose(window_.get(), QString::fromUtf8("Kenyan shilling \u00B7 KES")));
        QTRY_VERIFY(out->done);
        QCOMPARE(out->value, QStringLiteral("KES"));
        QCOMPARE(bodies, (QList<QJsonObject> { QJsonObject { { "currency", "KES" } } }));
        auto toasts = settersToasts();
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts[0].title, QStringLiteral("Default currency saved"));
        QCOMPARE(toasts[0].message,
                 QStringLiteral("I use it only when a figure, a sheet row, an incoming order or an invoice I draft doesn't say its own currency."));

        const qsizetype shown = settersToasts().size();
        auto none = kitPickersStart(pickAndSaveDefaultCurrency(window_.get(), std::nullopt));
        QVERIFY(kitPickersList(window_.get()));
        QVERIFY(kitPickersMarked(kitPickersList(window_.get())).isEmpty());
        OverlayHost::of(window_.get())->dismissTop();
        QTRY_VERIFY(none->done);
        QVERIFY(!none->value.has_value());
        QCOMPARE(bodies.size(), 1);
        QCOMPARE(settersToasts().size(), shown);
    }

    // A failed save: the error toast with the worded reason; nothing answered.
    void currencySaveFails()
    {
        fx_->service.route("PUT", "/user/profile/default-currency", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(500, "database down");
        });
        auto out = kitPickersStart(pickAndSaveDefaultCurrency(window_.get(), QStringLiteral("INR")));
        QVERIFY(settersChoose(window_.get(), QString::fromUtf8("Euro \u00B7 EUR")));
        QTRY_VERIFY(out->done);
        QVERIFY(!out->value.has_value());
        const auto toasts = settersToasts();
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts[0].title, QStringLiteral("Could not save the default currency"));
        QCOMPARE(toasts[0].variant, ToastVariant::error);
        QVERIFY(toasts[0].message.has_value() && !toasts[0].message->isEmpty());
        QVERIFY(fx_->sink.notices.isEmpty());
    }

    // The read: wrapped or bare answers, blank as none (ok), failures as not ok.
    void readCurrency_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonValue>("body");
        QTest::addColumn<QString>("code"); // empty: none
        QTest::addColumn<bool>("ok");
        QTest::newRow("wrapped") << 200 << QJsonValue(QJsonObject { { "data", QJsonObject { { "currency", " usd " } } } }) << "usd" << true;
        QTest::newRow("bare") << 200 << QJsonValue(QJsonObject { { "currency", "GBP" } }) << "GBP" << true;
        QTest::newRow("blank") << 200 << QJsonValue(QJsonObject { { "data", QJsonObject { { "currency", "   " } } } }) << "" << true;
        QTest::newRow("absent") << 200 << QJsonValue(QJsonObject { { "data", QJsonObject {} } }) << "" << true;
        QTest::newRow("failure") << 503 << QJsonValue(QJsonObject { { "message", "down" } }) << "" << false;
    }
    void readCurrency()
    {
        QFETCH(int, status);
        QFETCH(QJsonValue, body);
        QFETCH(QString, code);
        QFETCH(bool, ok);
        fx_->service.route("GET", "/user/profile/default-currency", [status, body](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(body, status);
        });
        const DefaultCurrencyRead read = fx_->run(readDefaultCurrency());
        QCOMPARE(read.ok, ok);
        QCOMPARE(read.code.value_or(QString()), code);
        QCOMPARE(read.code.has_value(), !code.isEmpty());
        QVERIFY(fx_->sink.notices.isEmpty());
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
    std::unique_ptr<QWidget> window_;
};

QUENBY_TEST(SettersTest)

#include "setters_test.moc"
