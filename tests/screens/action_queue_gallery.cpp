#include "card_gallery.h"
#include "test_registry.h"

#include "theme/app_theme.h"
#include "toolkit/fake_clock.h"
#include "widgets/home_v2/action_queue_card.h"
#include "widgets/home_v2/action_queue_row.h"
#include "widgets/home_v2/refreshing_overlay.h"
#include "widgets/home_v2/size_segmented_header.h"

#include <QVBoxLayout>

namespace {

FakeClock& actionQueueGalleryClock()
{
    static FakeClock clock(QDateTime(QDate(2025, 3, 4), QTime(12, 0), Qt::UTC));
    return clock;
}

ActionQueue actionQueueGalleryQueue(const char* text)
{
    return ActionQueue::fromJson(card_gallery::json(text), nullptr, &actionQueueGalleryClock()).value_or(ActionQueue{});
}

const char* const kActionQueueGalleryQueue = R"({
  'degradedNotice': 'Mail is syncing slowly; a few replies may be missing.',
  'items': [
    {'id': 'g1', 'source': 'Ana Ruiz', 'sourceTimestamp': '2025-03-04T11:48:00Z', 'context': 'Asked whether the Friday slot is still free',
     'draft': 'Hi Ana, Friday at 3 works. See you then!', 'payload': {'vip': true}},
    {'id': 'g2', 'source': 'Ben Okafor', 'sourceTimestamp': '2025-03-04T09:00:00Z', 'context': 'Wants the invoice resent',
     'draft': 'Hi Ben, here it is again.', 'contextStatus': 'insufficient', 'payload': {'prepareFailureLine': 'No e-mail address on file'}},
    {'id': 'g3', 'source': 'Carla Mendes', 'sourceTimestamp': '2025-03-01T10:00:00Z', 'context': 'Last wrote on WhatsApp',
     'draft': 'Hello Carla!', 'payload': {'messageMode': 'template-required'}},
    {'id': 'g4', 'source': 'Dev Patel', 'sourceTimestamp': '2025-03-04T11:59:30Z', 'context': 'Is the order paid?',
     'payload': {'answerPath': '/q/g4/answer', 'options': [{'id': 'yes', 'label': 'Yes, paid'}, {'id': 'no', 'label': 'Not yet'}]}}],
  'bulkOperators': [{'id': 'prep', 'label': 'Send the follow-ups', 'count': 3, 'bulkToken': 'tok'},
                    {'id': 'ready', 'label': 'Send all ready'}]})";

ActionQueueCard* actionQueueGalleryCard(ActionQueue queue, std::optional<int> maxItems = std::nullopt)
{
    ActionQueueCardParams params;
    params.queue = std::move(queue);
    params.accent = QColor(0xD9, 0x75, 0x48);
    params.clock = &actionQueueGalleryClock();
    params.maxItems = maxItems;
    params.showMore = true;
    params.onOpenRoute = [](const QString&) {};
    return new ActionQueueCard(std::move(params));
}

} // namespace

// The action queue of a home card: the full card (notice, operator links, rows with badges, one open),
// an open question row, the cut-off list with its more link, the empty sentence; the refreshing veil
// over a card; and the size switch of the card menu.
class ActionQueueGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }

    void queueCard()
    {
        card_gallery::saveInBothThemes({QStringLiteral("action_queue_card"), 720, [] {
                                            auto* card = actionQueueGalleryCard(actionQueueGalleryQueue(kActionQueueGalleryQueue));
                                            card->toggle(QStringLiteral("g1"));
                                            return card;
                                        }});
    }

    void questionAndCutOff()
    {
        card_gallery::saveInBothThemes({QStringLiteral("action_queue_question"), 560, [] {
                                            auto* box = new QWidget;
                                            auto* column = new QVBoxLayout(box);
                                            column->setContentsMargins(0, 0, 0, 0);
                                            column->setSpacing(24);
                                            auto* card = actionQueueGalleryCard(actionQueueGalleryQueue(kActionQueueGalleryQueue), 2);
                                            column->addWidget(card);
                                            auto* question = actionQueueGalleryCard(actionQueueGalleryQueue(R"({'items': [
                                                {'id': 'g4', 'source': 'Dev Patel', 'sourceTimestamp': '2025-03-04T11:59:30Z', 'context': 'Is the order paid?', 'contextStatus': 'cold-start',
                                                 'payload': {'answerPath': '/q/g4/answer', 'options': [{'id': 'yes', 'label': 'Yes, paid'}, {'id': 'no', 'label': 'Not yet'}]}}]})"));
                                            question->toggle(QStringLiteral("g4"));
                                            column->addWidget(question);
                                            column->addWidget(actionQueueGalleryCard(actionQueueGalleryQueue("{'synthesisOnEmpty': 'Nothing waiting. I will draft replies as messages come in.'}")));
                                            return box;
                                        }});
    }

    void refreshingAndSize()
    {
        card_gallery::saveInBothThemes({QStringLiteral("action_queue_refreshing_size"), 520, [] {
                                            auto* box = new QWidget;
                                            auto* column = new QVBoxLayout(box);
                                            column->setContentsMargins(0, 0, 0, 0);
                                            column->setSpacing(24);
                                            column->addWidget(new RefreshingOverlay(
                                                actionQueueGalleryCard(actionQueueGalleryQueue(kActionQueueGalleryQueue), 2), 8, &actionQueueGalleryClock()));
                                            auto* menu = new card_gallery::Page;
                                            menu->setFixedWidth(240);
                                            auto* menuColumn = new QVBoxLayout(menu);
                                            menuColumn->setContentsMargins(0, 0, 0, 0);
                                            SizeSegmentedHeaderParams size;
                                            size.current = WidgetTileSize::medium;
                                            menuColumn->addWidget(new SizeSegmentedHeader(size));
                                            column->addWidget(menu);
                                            return box;
                                        }});
    }
};

QUENBY_TEST(ActionQueueGalleryTest)
#include "action_queue_gallery.moc"
