#include "api_session_fixture.h"
#include "card_gallery.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_approval_around.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "pages/pending_action/pending_action_detail_page.h"
#include "theme/active_theme.h"
#include "toolkit/fake_clock.h"
#include "widgets/pending_action/approval_card_stand_in.h"
#include "widgets/pending_action/call_outcome_card.h"
#include "widgets/pending_action/decisions_section.h"
#include "widgets/pending_action/source_thread_block.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

// What sits around the approval card: the call outcome card in each status (and with its snippet open),
// the earlier messages of a drafted reply (a conversation, a single message, the quiet lines) and a
// record page's decisions section.
class ApprovalAroundGalleryTest : public QObject {
    Q_OBJECT

    static QWidget* stack(const QList<QWidget*>& widgets)
    {
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(16);
        for (QWidget* widget : widgets)
            layout->addWidget(widget);
        return column;
    }

    static bool threadsRead(QWidget& page)
    {
        for (auto* block : page.findChildren<SourceThreadBlock*>())
            if (block->isLoading() || (!block->thread() && !block->error()))
                return false;
        return true;
    }

    // Saves what `make` builds once `ready` holds (its reads have come back).
    static void shootWhen(const QString& name, int height, const std::function<QWidget*()>& make, const std::function<bool(QWidget&)>& ready)
    {
        for (const bool dark : { false, true }) {
            ActiveTheme::instance().setDark(dark, false);
            card_gallery::Page page;
            auto* column = new QVBoxLayout(&page);
            column->setContentsMargins(24, 24, 24, 24);
            column->addWidget(make());
            column->addStretch(1);
            QVERIFY(testing_kit::showAt(&page, QSize(560, height)));
            QTRY_VERIFY(ready(page));
            testing_kit::drainEvents();
            testing_kit::settleAnimations();
            testing_kit::saveShot(&page, name + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
        }
    }

private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }

    void callOutcomes()
    {
        FakeClock clock;
        const auto calls = seed_approval_around::calls(clock.now());
        card_gallery::saveInBothThemes({ QStringLiteral("approval_around_call_outcomes"), 780, [&] {
                                            QList<QWidget*> cards;
                                            for (const auto& [status, call] : calls)
                                                cards.append(new CallOutcomeCard(call, &clock));
                                            return stack(cards);
                                        } });
        card_gallery::saveInBothThemes({ QStringLiteral("approval_around_call_snippet_open"), 260, [&] {
                                            auto* card = new CallOutcomeCard(calls.at(2).second, &clock);
                                            card->setSnippetShown(true);
                                            return card;
                                        } });
    }

    void sourceThreads()
    {
        ApiSessionFixture fx(false);
        fx.storeTokens("access", "refresh", 3600 * 1000);
        seedApprovalAround(fx.service, LocalHost::General);
        shootWhen(QStringLiteral("approval_around_source_thread"), 620,
                  [] { return new SourceThreadBlock(QStringLiteral("pa-around-thread")); }, threadsRead);
        shootWhen(QStringLiteral("approval_around_source_thread_quiet"), 360, [] {
            auto* fallback = new QLabel(QStringLiteral("From Dana Reyes"));
            return stack({ new SourceThreadBlock(QStringLiteral("pa-around-thread-one")), new SourceThreadBlock(QStringLiteral("pa-around-thread-empty")),
                           new SourceThreadBlock(QStringLiteral("pa-around-thread-failing")),
                           new SourceThreadBlock(QStringLiteral("pa-around-thread-gone"), fallback) });
        }, threadsRead);
    }

    // Both blocks in place on the detail page: the thread in the record block, the call under the card.
    void onTheDetailPage()
    {
        ApiSessionFixture fx(false);
        fx.storeTokens("access", "refresh", 3600 * 1000);
        seedApprovalAround(fx.service, LocalHost::General);
        for (const bool dark : { false, true }) {
            ActiveTheme::instance().setDark(dark, false);
            for (const QString id : { QStringLiteral("pa-around-thread-one"), QStringLiteral("pa-around-call-answered") }) {
                PendingActionDetailPage page(id);
                QVERIFY(testing_kit::showAt(&page, QSize(900, 760)));
                QTRY_VERIFY(!page.isLoading() && page.content() && threadsRead(page));
                testing_kit::drainEvents();
                testing_kit::settleAnimations();
                testing_kit::saveShot(&page, QStringLiteral("approval_around_detail_") + id.mid(10) + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
            }
        }
    }

    void decisionsSection()
    {
        ApiSessionFixture fx(false);
        fx.storeTokens("access", "refresh", 3600 * 1000);
        seedApprovalAround(fx.service, LocalHost::General);
        for (const bool emphasis : { false, true })
            shootWhen(emphasis ? QStringLiteral("approval_around_decisions_emphasis") : QStringLiteral("approval_around_decisions"), 520,
                      [emphasis] { return new DecisionsSection({ .refs = seed_approval_around::decisionRefs(), .emphasis = emphasis }); },
                      [](QWidget& page) { return page.findChildren<ApprovalCardStandIn*>().size() == 2; });
    }
};

QUENBY_TEST(ApprovalAroundGalleryTest)
#include "approval_around_gallery.moc"
