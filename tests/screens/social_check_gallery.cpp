#include "card_gallery.h"
#include "test_registry.h"

#include "models/social/daily_social_check.h"
#include "utils/operator_zone.h"
#include "widgets/home_v2/daily_social_check_views.h"

// Yesterday's social media check: meta line with the body, wide and in the deck, the not-in view and the
// placeholder.
class SocialCheckGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }
    void gallery()
    {
        OperatorZone::instance().applySession(QStringLiteral("Europe/London"), true);
        const std::optional<DailySocialCheck> busy = DailySocialCheck::fromJson(card_gallery::json(
            "{'localDate': '2025-03-04', 'compiledAt': '2025-03-05T06:10:00Z', 'expected': 4, 'landed': 2,"
            " 'waiting': {'count': 5, 'oldestAt': '2025-03-03T18:00:00Z'},"
            " 'accounts': ["
            "  {'network': 'instagram', 'networkLabel': 'Instagram', 'handle': 'acme.shop', 'followers': 1204,"
            "   'check': {'posts': {'best': {'rate': 0.061}, 'weakest': {'rate': 0.008}}, 'comments': {'week': 3, 'mood': {'negative': 1}},"
            "             'unanswered': {'count': 3, 'drafted': 2}, 'reach': {'day': 900, 'changePct': 12}}},"
            "  {'network': 'x', 'networkLabel': 'X', 'handle': 'acme',"
            "   'check': {'account': {'followers': 80}, 'unanswered': {'count': 2}, 'comments': {'week': 2}}},"
            "  {'network': 'linkedin', 'networkLabel': 'LinkedIn', 'handle': 'Acme Store', 'check': {'account': {'followers': 5120}}}"
            " ],"
            " 'folded': [{'network': 'youtube', 'line': 'Two channels had a quiet day'}],"
            " 'notIn': [{'network': 'tiktok', 'networkLabel': 'TikTok', 'handle': '@acme'}]}"));
        const std::optional<DailySocialCheck> waitingForDay = DailySocialCheck::fromJson(card_gallery::json(
            "{'localDate': '2025-03-04', 'expected': 5, 'landed': 0, 'zone': 'Europe/London', 'zoneChosen': true,"
            " 'notIn': [{'network': 'instagram', 'networkLabel': 'Instagram', 'handle': 'acme.shop'}, {'network': 'x', 'networkLabel': 'X', 'handle': '@acme'},"
            "  {'network': 'linkedin', 'networkLabel': 'LinkedIn'}, {'network': 'tiktok', 'networkLabel': 'TikTok'}, {'network': 'youtube', 'networkLabel': 'YouTube'}]}"));
        QVERIFY(busy && waitingForDay);
        const auto withMeta = [](const DailySocialCheck& check, bool deck) {
            return [check, deck] {
                auto* holder = new QWidget;
                auto* column = new QVBoxLayout(holder);
                column->setContentsMargins(0, 0, 0, 0);
                column->setSpacing(12);
                column->addWidget(new DailyCheckMeta(check, deck));
                column->addWidget(new DailyCheckBody({ .check = check, .deck = deck, .onOpen = [] {}, .onApprovals = [] {} }));
                return holder;
            };
        };
        const QList<card_gallery::Shot> shots {
            { QStringLiteral("social_check_body"), 520, withMeta(*busy, false) },
            { QStringLiteral("social_check_body_deck"), 560, withMeta(*busy, true) },
            { QStringLiteral("social_check_not_in"), 240, [check = *waitingForDay] { return new DailyCheckNotIn(check); } },
            { QStringLiteral("social_check_loading"), 460, [] { return new DailyCheckSkeleton; } },
        };
        for (const card_gallery::Shot& shot : shots) {
            card_gallery::saveInBothThemes(shot);
            if (QTest::currentTestFailed())
                return;
        }
        OperatorZone::instance().reset();
    }
};

QUENBY_TEST(SocialCheckGalleryTest)

#include "social_check_gallery.moc"
