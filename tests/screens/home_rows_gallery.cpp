#include "api_session_fixture.h"
#include "card_gallery.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "models/calendar_row_parts.h"
#include "theme/active_theme.h"
#include "widgets/home_v2/decision_group_row.h"
#include "widgets/home_v2/decision_row.h"
#include "widgets/pending_action/approval_card.h"
#include "widgets/pending_action/approval_card_hook.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QTest>
#include <QVBoxLayout>

namespace {

QWidget* homeRowsStack(const QList<QWidget*>& widgets, int spacing = 14)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return column;
}

DecisionRef homeRowsDecision(const char* json)
{
    return DecisionRef::tryParse(card_gallery::json(json)).value_or(DecisionRef {});
}

DecisionGroupRef homeRowsGroup(const char* json)
{
    return DecisionGroupRef::tryParse(card_gallery::json(json)).value_or(DecisionGroupRef {});
}

void homeRowsNoOpen(const QString&) { }

} // namespace

// The rows of a home card's decisions: decision rows (lead, folded, large, with a failure line), one
// unfolded into its approval card at 520 wide, group rows (side by side, stacked, editorial), and the
// calendar glyphs and preparation tags.
class HomeRowsGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }

    void decisionRows()
    {
        card_gallery::saveInBothThemes({ QStringLiteral("home_rows_decisions"), 560, [] {
            DecisionRowParams lead;
            lead.decision = homeRowsDecision(R"({'pendingActionId': 'g-1', 'label': 'Reply to Acme about the renewal quote',
                'route': '/invoices/1', 'tone': 'negative', 'icon': 'send',
                'why': 'Acme asked twice this week and the quote expires on Friday.',
                'actions': [{'verb': 'approve', 'label': 'Approve', 'primary': true, 'target': {'kind': 'pendingAction', 'id': 'g-1'}},
                            {'verb': 'reject', 'label': 'Decline', 'target': {'kind': 'pendingAction', 'id': 'g-1'}},
                            {'verb': 'open', 'label': 'See the quote', 'target': {'kind': 'route', 'route': '/invoices/1'}}]})");
            lead.lead = true;
            lead.mention = DecisionMention { QStringLiteral("Acme"), [] { } };
            lead.onOpen = homeRowsNoOpen;

            DecisionRowParams folded;
            folded.decision = homeRowsDecision(R"({'pendingActionId': 'g-2', 'label': 'Move the follow-up call with Dana to Friday',
                'route': '/pending-action/g-2', 'tone': 'positive', 'actionProse': 'Reschedule the call',
                'actions': [{'verb': 'approve', 'label': 'Move it', 'target': {'kind': 'pendingAction', 'id': 'g-2'}}]})");
            folded.subline = QStringLiteral("Dana Reyes · tomorrow");
            folded.onOpen = homeRowsNoOpen;

            DecisionRowParams failing;
            failing.decision = homeRowsDecision(R"({'pendingActionId': 'g-3', 'label': 'Send the March newsletter to 1,240 subscribers',
                'route': '/broadcasts/3', 'thing': 'email', 'failureLine': 'The last send bounced for 12 addresses.',
                'actions': [{'verb': 'send', 'label': 'Send again', 'target': {'kind': 'write', 'op': 'POST /broadcasts/3/send'}},
                            {'verb': 'open', 'label': 'Done already', 'done': {'line': 'Sent by you'}, 'target': {'kind': 'route', 'route': '/broadcasts/3'}}]})");
            failing.onOpen = homeRowsNoOpen;

            DecisionRowParams large;
            large.decision = homeRowsDecision(R"({'pendingActionId': 'g-4', 'label': 'Approve the supplier invoice from Northwind',
                'route': '/pending-action/g-4', 'tone': 'neutral', 'actionProse': 'Pay 1,200.00 on Monday'})");
            large.large = true;
            return homeRowsStack({ new DecisionRow(lead), new DecisionRow(folded), new DecisionRow(failing), new DecisionRow(large) }, 18);
        } });
    }

    // The inline approval card, read from the stand-in service, at 520 wide.
    void decisionRowUnfolded()
    {
        ApiSessionFixture fx(false);
        fx.storeTokens("access", "refresh", 3600 * 1000);
        seedLocalService(fx.service, LocalHost::General);
        const ApprovalCardHook::Factory saved = ApprovalCardHook::factory();
        installApprovalCard();
        for (const bool dark : { false, true }) {
            ActiveTheme::instance().setDark(dark, false);
            card_gallery::Page page;
            auto* column = new QVBoxLayout(&page);
            column->setContentsMargins(20, 20, 20, 20);
            DecisionRowParams params;
            params.decision = homeRowsDecision(R"({'pendingActionId': 'pa-around-decision-1', 'label': 'Send the renewal quote',
                'route': '/pending-action/pa-around-decision-1', 'tone': 'positive', 'actionProse': 'Email the quote to Dana',
                'actions': [{'verb': 'approve', 'label': 'Approve', 'target': {'kind': 'pendingAction', 'id': 'pa-around-decision-1'}},
                            {'verb': 'open', 'label': 'See the account', 'target': {'kind': 'route', 'route': '/accounts/7'}}]})");
            params.subline = QStringLiteral("Dana Reyes · today");
            params.onOpen = homeRowsNoOpen;
            auto* row = new DecisionRow(params);
            column->addWidget(row);
            column->addStretch(1);
            QVERIFY(testing_kit::showAt(&page, QSize(560, 760)));
            row->tapHeader();
            QTRY_VERIFY(row->inlineCard() && row->inlineCard()->height() > 80);
            testing_kit::drainEvents();
            testing_kit::settleAnimations();
            QTRY_VERIFY(row->findChild<QWidget*>(QStringLiteral("decisionRowFold"))->height() > 80);
            testing_kit::saveShot(&page, QStringLiteral("home_rows_decision_inline") + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
        }
        ApprovalCardHook::factory() = saved;
    }

    void groupRows()
    {
        const char* replies = R"({'key': 'replies', 'label': 'Replies to send', 'count': 3, 'itemIds': ['a', 'b', 'c'], 'tone': 'neutral',
            'iconKey': 'send', 'why': 'Three customers of Acme wrote back overnight.', 'approveAll': {'bulkToken': 't1', 'label': 'Send all 3'}})";
        const char* meeting = R"({'key': 'meet', 'label': 'Prepare for the board meeting', 'count': 1, 'itemIds': ['m'],
            'iconKey': 'calendar:meeting'})";
        card_gallery::saveInBothThemes({ QStringLiteral("home_rows_groups"), 520, [&] {
            DecisionGroupRowParams wide { .group = homeRowsGroup(replies), .mention = DecisionMention { QStringLiteral("Acme"), [] { } },
                                          .iconKey = QStringLiteral("send"), .onOpen = homeRowsNoOpen };
            DecisionGroupRowParams plain { .group = homeRowsGroup(meeting), .subline = QStringLiteral("Thu 4 Mar · in 2 days"),
                                           .iconKey = QStringLiteral("calendar:meeting"), .onOpen = homeRowsNoOpen };
            DecisionGroupRowParams stacked = wide;
            stacked.stacked = true;
            DecisionGroupRowParams editorial = wide;
            editorial.editorial = true;
            return homeRowsStack({ new DecisionGroupRow(wide), new DecisionGroupRow(plain), new DecisionGroupRow(stacked),
                                   new DecisionGroupRow(editorial) }, 20);
        } });
    }

    void calendarParts()
    {
        card_gallery::saveInBothThemes({ QStringLiteral("home_rows_calendar"), 200, [] {
            auto* glyphs = new QWidget;
            auto* row = new QHBoxLayout(glyphs);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(10);
            row->addWidget(new CalendarKindGlyph(true, std::nullopt, std::nullopt, 36));
            row->addWidget(new CalendarKindGlyph(false, QStringLiteral("deadline"), std::nullopt, 36));
            row->addWidget(new CalendarKindGlyph(false, std::nullopt, QStringLiteral("special"), 36));
            row->addWidget(new CalendarKindGlyph(false, std::nullopt, QStringLiteral("RELIGIOUS"), 40));
            row->addWidget(new CalendarKindGlyph(false, QStringLiteral("EVENT"), std::nullopt, 40));
            row->addStretch(1);
            auto* tags = new QWidget;
            auto* tagRow = new QHBoxLayout(tags);
            tagRow->setContentsMargins(0, 0, 0, 0);
            tagRow->setSpacing(10);
            tagRow->addWidget(new CalendarPrepTag(CalendarPrep { CalendarPrepState::needs, QStringLiteral("/meetings/1/prep") }, homeRowsNoOpen));
            tagRow->addWidget(new CalendarPrepTag(CalendarPrep { CalendarPrepState::ready, std::nullopt }));
            tagRow->addStretch(1);
            return homeRowsStack({ glyphs, tags });
        } });
    }
};

QUENBY_TEST(HomeRowsGalleryTest)
#include "home_rows_gallery.moc"
