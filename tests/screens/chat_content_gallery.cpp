#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "widgets/chat/content_message_card.h"

#include <QJsonDocument>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

QJsonObject cardJson(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

const QDateTime kCardCreated(QDate(2025, 3, 5), QTime(9, 7), Qt::UTC);

} // namespace

// The content message card of each platform, opened where it opens, in both themes.
class ContentCardGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void gallery_data();
    void gallery();
};

namespace {

class CardGalleryGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bg(this));
    }
};

} // namespace

void ContentCardGalleryTest::cleanup()
{
    ActiveTheme::instance().setDark(false, false);
}

void ContentCardGalleryTest::gallery_data()
{
    testing_kit::addThemeRows();
}

void ContentCardGalleryTest::gallery()
{
    QFETCH(bool, dark);
    ActiveTheme::instance().setDark(dark, false);

    testing_kit::FakeMotion motion;
    const auto shoot = [dark, &motion](ContentMessageCard* card, const QString& name, void (*open)(ContentMessageCard*)) {
        CardGalleryGround ground;
        auto* column = new QVBoxLayout(&ground);
        column->setContentsMargins(24, 24, 24, 24);
        card->setParent(&ground);
        column->addWidget(card);
        column->addStretch(1);
        QVERIFY(testing_kit::showAt(&ground, QSize(560, 720)));
        if (open)
            open(card);
        motion.settle();
        ground.resize(560, column->sizeHint().height());
        QVERIFY(testing_kit::drainEvents());
        testing_kit::saveShot(&ground, name + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
    };

    shoot(new ContentMessageCard(QStringLiteral("Message text"), cardJson(R"({
        "platform": "news", "sourceName": "Valley Herald", "sourceUrl": "https://news.example/a",
        "relevanceScore": 8, "publishedAt": "2025-03-05T09:07:00Z",
        "articleHeadline": "Riverside bakery chain cuts prices across all stores",
        "principalSummary": "A direct competitor lowered its **bread prices** by 15% this week.",
        "smartBrevitySummary": "**Why it matters:** pricing pressure in your area.\n\n- 12 stores affected\n- Starts Monday",
        "personalSynthesis": "Your sourdough is priced 20% above theirs now; a loyalty offer could hold regulars.",
        "matchedMandateIds": ["m1", "m2"],
        "matchedMandateConditions": [{"id": "m1", "condition": "Competitor changes prices"}],
        "mandateReasonings": [{"id": "m1", "reasoning": "Named competitor, price cut of 15%"}]
    })"), kCardCreated), QStringLiteral("content_card_news"), [](ContentMessageCard* card) {
        QWidget* header = card->findChild<QWidget*>(QStringLiteral("contentCardHeader"));
        testing_kit::click(header, QPoint(header->width() - 30, header->height() / 2));
        QWidget* why = nullptr;
        for (QWidget* w : card->findChildren<QWidget*>(QStringLiteral("contentCardWhyRow")))
            if (w->isVisibleTo(card))
                why = w;
        testing_kit::click(why);
    });

    shoot(new ContentMessageCard(QString(), cardJson(R"({
        "platform": "tweet", "sourceName": "@acme_co", "relevanceScore": "6.5",
        "tweetText": "We are opening a second shop downtown next month. Come say hi!",
        "tweetAuthorHandle": "acme_co",
        "replyContext": {"author_handle": "localfoodie", "text": "Any plans to expand beyond the market stall?"},
        "smartBrevitySummary": "Expansion announced by a nearby rival.",
        "personalSynthesis": "Foot traffic downtown may shift."
    })"), kCardCreated), QStringLiteral("content_card_post"), nullptr);

    // The thumbnail points at a closed local port, so the muted stand-in box shows.
    shoot(new ContentMessageCard(QStringLiteral("# Video: Five pricing mistakes small bakeries make"), cardJson(R"({
        "platform": "youtube", "sourceName": "Bake Better", "sourceUrl": "https://video.example/watch?v=1",
        "videoThumbnailUrl": "http://127.0.0.1:9/thumb.jpg", "relevanceScore": 5,
        "principalSummary": "A 12-minute walkthrough of price anchoring for bakeries."
    })"), kCardCreated), QStringLiteral("content_card_video"), nullptr);

    shoot(new ContentMessageCard(QStringLiteral("A plain answer with **markdown** and a [link](https://example.com)."),
              cardJson(R"({"relevanceScore": 3, "principalSummary": "Low relevance item.",
                  "smartBrevitySummary": "Short brevity text."})"),
              kCardCreated),
        QStringLiteral("content_card_plain"), [](ContentMessageCard* card) {
            testing_kit::click(card->findChild<QWidget*>(QStringLiteral("contentCardExtendedRow")));
        });
}

QUENBY_TEST(ContentCardGalleryTest)

#include "chat_content_gallery.moc"
