// The prerequisite cards in both themes: a connection to make (idle, connecting, connected), a default
// mailbox to choose, a source picked among candidates (several, one) or to connect (a CSV upload, an
// account without a label), and a subject to create with its hints.
#include "card_gallery.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "toolkit/completer.h"
#include "widgets/interrupts/hitl_interrupt_card.h"
#include "widgets/proposals/connection_prerequisite_card.h"
#include "widgets/proposals/source_adapter_prerequisite_card.h"
#include "widgets/proposals/subject_create_prerequisite_card.h"

#include <QJsonDocument>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace {

// A connection card tapped with an in-place connection that ends with `result`, or never ends.
QWidget* prerequisiteGalleryConnecting(std::optional<InPlaceConnectResult> result)
{
    auto& hooks = HitlCardHooks::instance();
    hooks.resolveConnectTarget = [](const QString&) -> std::optional<HitlConnectTarget> { return HitlConnectTarget { QStringLiteral("linkedin"), std::nullopt }; };
    hooks.runInPlaceConnect = [result](QWidget*, HitlConnectTarget) -> QCoro::Task<InPlaceConnectResult> {
        if (result)
            co_return *result;
        static Completer<InPlaceConnectResult> never;
        const InPlaceConnectResult outcome = co_await never.wait();
        co_return outcome;
    };
    auto* card = new ConnectionPrerequisiteCard(card_gallery::json(
        "{'provider': 'linkedin', 'reason': 'Your weekly post goes out on your company page.'}"));
    card->openConnectFlow();
    testing_kit::drainEvents();
    hooks = {};
    return card;
}

} // namespace

// With QUENBY_SHOTS_DIR set, saves each card in both themes.
class PrerequisiteCardsGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase()
    {
        ActiveTheme::instance().setDark(false, false);
    }

    void cards()
    {
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR is not set");
        const QList<card_gallery::Shot> shots {
            { QStringLiteral("prerequisite_connection_idle"), 380, [] {
                 return new ConnectionPrerequisiteCard(card_gallery::json(
                     "{'provider': 'twitter', 'reason': 'I post your launch thread there every Tuesday.'}"));
             } },
            { QStringLiteral("prerequisite_connection_connecting"), 380, [] { return prerequisiteGalleryConnecting(std::nullopt); } },
            { QStringLiteral("prerequisite_connection_connected"), 380, [] { return prerequisiteGalleryConnecting(InPlaceConnectResult::success); } },
            { QStringLiteral("prerequisite_connection_default"), 220, [] {
                 return new ConnectionPrerequisiteCard(card_gallery::json("{'provider': 'email', 'action': 'choose_default'}"));
             } },
            { QStringLiteral("prerequisite_source_candidates"), 420, [] {
                 return new SourceAdapterPrerequisiteCard(card_gallery::json(
                     "{'adapterKind': 'erp_query', 'sourceIntent': 'Track the weekly stock of best sellers',"
                     " 'candidates': [{'id': 'a', 'label': 'Stock levels (warehouse)', 'confidence': 0.4},"
                     " {'id': 'b', 'label': 'Orders table'}, {'id': 'c', 'label': 'Inventory by shop', 'confidence': 0.9}]}"));
             } },
            { QStringLiteral("prerequisite_source_single"), 280, [] {
                 return new SourceAdapterPrerequisiteCard(card_gallery::json(
                     "{'adapterKind': 'subject_metadata', 'candidates': [{'id': 'a', 'label': 'Harbour Bakery profile'}]}"));
             } },
            { QStringLiteral("prerequisite_source_csv"), 280, [] {
                 return new SourceAdapterPrerequisiteCard(card_gallery::json("{'adapterKind': 'operator_csv', 'candidates': []}"));
             } },
            { QStringLiteral("prerequisite_source_account"), 300, [] {
                 return new SourceAdapterPrerequisiteCard(card_gallery::json(
                     "{'adapterKind': 'connection', 'sourceIntent': 'Track competitor launches!!', 'channelLabel': 'LinkedIn'}"));
             } },
            { QStringLiteral("prerequisite_subject_create"), 560, [] {
                 return new SubjectCreatePrerequisiteCard(card_gallery::json(
                     "{'proposedName': 'Harbour Bakery', 'category': 'organization', 'reason': 'Your goal compares your prices with theirs.',"
                     " 'hintFields': {'city': 'Cork', 'founded': 2011, 'website': null, 'tags': ['bread', 'cafe']}}"));
             } },
        };
        for (const card_gallery::Shot& shot : shots) {
            card_gallery::saveInBothThemes(shot);
            if (QTest::currentTestFailed())
                return;
        }
    }
};

QUENBY_TEST(PrerequisiteCardsGalleryTest)

#include "prerequisite_cards_gallery.moc"
