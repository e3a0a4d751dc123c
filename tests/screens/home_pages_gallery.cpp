#include "test_registry.h"

#include "../home_pages/home_pages_fixture.h"
#include "card_gallery.h"
#include "event_helpers.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "widgets/dashboard/briefing_view.h"
#include "widgets/dashboard/scope_pick_note.h"
#include "widgets/home_v2/quiet_home.h"

#include <QVBoxLayout>

namespace {

// The desktop home page at 1280 by 800 in both themes, in the state `prepare` sets up.
void homePagesGalleryShot(const QString& name, const std::function<void(HomePagesFixture&)>& prepare,
                          const std::function<bool(HomePagesFixture&)>& ready,
                          const std::function<void(HomePagesFixture&)>& finish = {})
{
    for (const bool dark : { false, true }) {
        ActiveTheme::instance().setDark(dark, false);
        HomePagesFixture h;
        prepare(h);
        h.openPage();
        QVERIFY(QTest::qWaitFor([&] { return h.body() && ready(h); }, 10000));
        if (finish)
            finish(h);
        testing_kit::drainEvents();
        h.window->update();
        testing_kit::saveShot(h.window.get(), name + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
    }
}

} // namespace

// The desktop home page: compiling, a failed fetch worded, empty, and the briefing with one row open; the scope
// note as a scoped page shows it.
class HomePagesGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { BreathingFigure::reducedMotion().setValue(true); }
    void cleanup() { ActiveTheme::instance().setDark(false, false); }
    void cleanupTestCase() { BreathingFigure::reducedMotion().setValue(false); }

    void compiling()
    {
        homePagesGalleryShot(QStringLiteral("home_page_compiling"), [](HomePagesFixture& h) { h.holdStream = true; },
                             [](HomePagesFixture& h) { return h.body()->bodyState() == DashboardBody::BodyState::compiling && h.streams > 0; });
    }

    void error()
    {
        homePagesGalleryShot(QStringLiteral("home_page_error"), [](HomePagesFixture& h) { h.failStream = true; },
                             [](HomePagesFixture& h) { return h.body()->error() == DashboardBody::kDeliveredText; });
    }

    void empty()
    {
        homePagesGalleryShot(QStringLiteral("home_page_empty"), [](HomePagesFixture&) {},
                             [](HomePagesFixture& h) { return h.body()->bodyState() == DashboardBody::BodyState::empty; });
    }

    void briefing()
    {
        homePagesGalleryShot(
            QStringLiteral("home_page_briefing"),
            [](HomePagesFixture& h) {
                h.modules = { HomePagesFixture::module("tasks", "Tasks", {}, true), HomePagesFixture::module("calendar", "Today"),
                              HomePagesFixture::module("reviews_queue", "New reviews"), HomePagesFixture::module("money", "Money") };
            },
            [](HomePagesFixture& h) { return h.body()->bodyState() == DashboardBody::BodyState::briefing && !h.body()->isLoading(); },
            [](HomePagesFixture& h) {
                if (DashboardBriefingView* briefing = h.body()->briefing())
                    briefing->toggleExpanded(QStringLiteral("tasks"));
            });
    }

    void scopeNote()
    {
        card_gallery::saveInBothThemes({ QStringLiteral("scope_pick_note"), 160, [] {
                                            auto* box = new QWidget;
                                            auto* column = new QVBoxLayout(box);
                                            column->setContentsMargins(0, 0, 0, 0);
                                            const QList<std::pair<QString, PickAnswer>> rows {
                                                { QStringLiteral("Sales mix"), PickAnswer::narrowed },
                                                { QStringLiteral("Cash position"), PickAnswer::wholeBusiness },
                                            };
                                            for (const auto& [title, answer] : rows) {
                                                column->addWidget(new ThemedLabel(title, [](const QWidget* c) { return AppTheme::headingSmallOf(c); },
                                                                                  [](const QWidget* c) { return AppTheme::txtPrimary(c); }));
                                                column->addWidget(new ThemedLabel(pickNote(static_cast<const QWidget*>(nullptr), answer).value_or(QString()),
                                                                                  [](const QWidget*) { return AppTheme::plainText(13, 400); },
                                                                                  [](const QWidget* c) { return AppTheme::txtSecondary(c); }));
                                            }
                                            return box;
                                        } });
    }
};

QUENBY_TEST(HomePagesGalleryTest)

#include "home_pages_gallery.moc"
