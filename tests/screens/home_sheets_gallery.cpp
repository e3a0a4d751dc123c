#include "api_session_fixture.h"
#include "card_gallery.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "toolkit/error_hooks.h"
#include "toolkit/widgets/overlay_host.h"
#include "widgets/add_widget_entry_point.h"
#include "widgets/dashboard/assign_places_sheet.h"
#include "widgets/home_v2/feed_placement_sheet.h"
#include "widgets/home_v2/memory_review_sheet.h"
#include "widgets/home_v2/tracking_health_sheet.h"
#include "widgets/widget_settings_sheet.h"

#include <QHBoxLayout>
#include <QTest>

// The home sheets, each on a wide window (centred panel) and a narrow one (bottom sheet), in both
// themes, with their data from the stand-in: "Tune this widget", the feed placement question, the
// accounts to file under places (and the link that opens it), the tracker check-in (quiet and broken),
// the memory review (viewing and editing) and the add-widget chat.
class HomeSheetsGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }

    void shots_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        for (const char* name : { "widget_settings", "feed_placement", "assign_places", "assign_places_answered", "tracking_quiet", "tracking_broken",
                                  "memory_review", "memory_review_editing", "add_widget_chat" }) {
            QTest::newRow((QByteArray(name) + "_wide").constData()) << QString::fromLatin1(name) << 1000;
            QTest::newRow((QByteArray(name) + "_narrow").constData()) << QString::fromLatin1(name) << 640;
        }
    }
    void shots()
    {
        QFETCH(QString, name);
        QFETCH(int, width);
        ApiSessionFixture fx(false);
        fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        seedLocalService(fx.service, LocalHost::General);
        for (const bool dark : { false, true }) {
            ActiveTheme::instance().setDark(dark, false);
            card_gallery::Page page;
            auto* row = new QHBoxLayout(&page);
            row->setContentsMargins(24, 24, 24, 24);
            row->addWidget(new UnassignedAccountsLink(3, [] { }), 0, Qt::AlignTop | Qt::AlignLeft);
            QVERIFY(testing_kit::showAt(&page, QSize(width, 760)));
            open(name, &page);
            (void)QTest::qWaitFor([&page] {
                if (auto* body = page.findChild<AssignPlacesBody*>())
                    return !body->isLoading();
                if (auto* sheet = page.findChild<FeedPlacementSheet*>())
                    return !sheet->isLoading();
                return true;
            });
            testing_kit::drainEvents();
            testing_kit::settleAnimations();
            testing_kit::saveShot(&page, QStringLiteral("home_sheets_") + name + (width < 840 ? QStringLiteral("_narrow") : QStringLiteral("_wide"))
                                             + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
            while (OverlayHost::of(&page)->dismissTop()) { }
            testing_kit::drainEvents();
        }
    }

private:
    static void open(const QString& name, QWidget* page)
    {
        if (name == "widget_settings") {
            ErrorHooks::guardDetached(WidgetSettingsSheet::show(
                page, { .widgetInstanceId = QStringLiteral("wi-1"),
                        .synthesisFocus = QStringLiteral("Spikes in returns, anything off-trend at the weekend"),
                        .actionPolicy = std::nullopt,
                        .subject = WidgetSettingsSubject { QStringLiteral("subj-1"), QStringLiteral("High Street shop") } }));
        } else if (name == "feed_placement") {
            ErrorHooks::guardDetached([](QWidget* context) -> QCoro::Task<> {
                co_await showFeedPlacementSheet(context, QStringLiteral("card-act-feed"), QStringLiteral("Shop mailbox"));
            }(page));
        } else if (name == "assign_places" || name == "assign_places_answered") {
            ErrorHooks::guardDetached(showAssignPlacesSheet(page));
            if (name == "assign_places_answered") {
                AssignPlacesBody* body = nullptr;
                (void)QTest::qWaitFor([&] { return (body = page->findChild<AssignPlacesBody*>()) && !body->isLoading(); });
                if (body) {
                    ErrorHooks::guardDetached(body->answer(QStringLiteral("sheets-acct-mail"), QStringLiteral("sheets-place-high-street")));
                    (void)QTest::qWaitFor([body] { return !body->isSaving(QStringLiteral("sheets-acct-mail")); });
                }
            }
        } else if (name == "tracking_quiet" || name == "tracking_broken") {
            const bool broken = name == "tracking_broken";
            ErrorHooks::guardDetached([](QWidget* context, bool broken) -> QCoro::Task<> {
                co_await showTrackingHealthSheet(
                    context, { .lastError = broken ? std::optional<QString>(QStringLiteral("401 Unauthorized: the token was revoked"))
                                                   : std::nullopt,
                               .severity = broken ? QStringLiteral("broken") : QStringLiteral("quiet"),
                               .streamId = QStringLiteral("sheets-trk-1"),
                               .subtitle = QStringLiteral("Instagram · last item 9 days ago"),
                               .title = QStringLiteral("@northsidebakes") });
            }(page, broken));
        } else if (name == "memory_review" || name == "memory_review_editing") {
            ErrorHooks::guardDetached([](QWidget* context) -> QCoro::Task<> {
                co_await showMemoryReviewSheet(context, { .content = QStringLiteral("Dana prefers calls before noon and never on Fridays."),
                                                          .pendingActionId = QStringLiteral("sheets-mem-1"),
                                                          .subjectName = QStringLiteral("Dana Reyes"),
                                                          .title = QStringLiteral("Call times") });
            }(page));
            if (name == "memory_review_editing") {
                (void)QTest::qWaitFor([page] { return page->findChild<MemoryReviewSheet*>() != nullptr; });
                if (auto* sheet = page->findChild<MemoryReviewSheet*>())
                    sheet->toggleEditing();
            }
        } else if (name == "add_widget_chat") {
            ErrorHooks::guardDetached(showAddWidgetChatModal(page, [] { }));
        }
    }
};

QUENBY_TEST(HomeSheetsGalleryTest)

#include "home_sheets_gallery.moc"
