#include "event_helpers.h"
#include "seed_approval_slots.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "toolkit/clock.h"
#include "toolkit/fake_clock.h"
#include "toolkit/image_loader.h"
#include "utils/pending_action_status.h"
#include "view_models/pending_action/approval_card_state.h"
#include "widgets/pending_action/approval_card.h"
#include "widgets/pending_action/outcome_media_strip.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

class ApprovalCardGalleryGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bg(this));
    }
};

// A made-up picture for every address (none leaves the machine); "missing" in the address fails.
QCoro::Task<QByteArray> approvalCardGalleryFetch(QUrl url)
{
    if (url.path().contains(QLatin1String("missing")))
        throw ImageFetchError("no such picture");
    QImage image(288, 360, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 288, 360);
    gradient.setColorAt(0, QColor(0xE8, 0xB8, 0x7A));
    gradient.setColorAt(1, QColor(0x6A, 0x8F, 0x7B));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    co_return bytes;
}

} // namespace

// The approval card's classic layout (open, with the operator's own words, busy, settled with the media it
// made, failed and open to a retry), the pairs with "Run all", the loading placeholder and the media strip.
class ApprovalCardGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        ActiveTheme::instance().setDark(false, false);
        ImageLoader::setFetcher({});
        ImageLoader::instance().clear();
    }
    void gallery_data() { testing_kit::addThemeRows(); }
    void gallery();
};

void ApprovalCardGalleryTest::gallery()
{
    QFETCH(bool, dark);
    ActiveTheme::instance().setDark(dark, false);
    ImageLoader::setFetcher(approvalCardGalleryFetch);
    testing_kit::FakeMotion motion;
    FakeClock clock(QDateTime::fromString(QStringLiteral("2025-01-01T00:00:00Z"), Qt::ISODate));
    const QString suffix = dark ? QStringLiteral("_dark") : QStringLiteral("_light");

    const auto shoot = [&](const QString& name, QWidget* shown, const std::function<void()>& before = {}) {
        ApprovalCardGalleryGround ground;
        auto* column = new QVBoxLayout(&ground);
        column->setContentsMargins(24, 24, 24, 24);
        column->addWidget(shown);
        column->addStretch(1);
        QVERIFY(testing_kit::showAt(&ground, QSize(640, 900)));
        if (before)
            before();
        motion.settle();
        QVERIFY(testing_kit::drainEvents());
        ground.resize(640, column->hasHeightForWidth() ? column->totalHeightForWidth(640) : column->sizeHint().height());
        QVERIFY(testing_kit::drainEvents());
        motion.settle();
        testing_kit::saveShot(&ground, name + suffix);
    };
    const auto card = [&](const QJsonObject& row, bool headline = true) {
        ApprovalCardParams params;
        params.id = row.value("id").toString();
        params.initialRow = std::make_shared<const QJsonObject>(row);
        params.clock = &clock;
        params.showHeadline = headline;
        params.inset = 16;
        return new ApprovalCard(params);
    };

    shoot(QStringLiteral("approval_card_open"), card(approvalSlotsRow("pa-slots-open")));

    const QJsonObject typed = QJsonDocument::fromJson(R"j({"id":"pa-slots-typed","status":"PENDING","actionType":"EMAIL_REPLY",
        "createdAt":"2024-12-31T22:00:00Z","line":"Answer Ada about the delivery",
        "payload":{"draftText":"Thursday works for us.","rules":[{"name":"Supplier mail"},{"name":"Weekday deliveries"}]}})j").object();
    ApprovalCard* editing = card(typed);
    shoot(QStringLiteral("approval_card_editing"), editing, [editing] { editing->setBody(QStringLiteral("Thursday is fine; please come before ten.")); });

    ApprovalCard* busy = card(approvalSlotsRow("pa-slots-choice"));
    shoot(QStringLiteral("approval_card_waiting"), busy, [busy] {
        busy->view().setBusy(true);
        busy->rebuild();
    });

    ApprovalCardParams loadingParams;
    loadingParams.id = QStringLiteral("pa-slots-never");
    loadingParams.clock = &clock;
    loadingParams.readRow = [&clock]() -> QCoro::Task<std::optional<QJsonObject>> {
        FakeClock* fake = &clock;
        co_await sleepOn(*fake, 3600 * 1000);
        co_return std::nullopt;
    };
    shoot(QStringLiteral("approval_card_loading"), new ApprovalCard(loadingParams));

    shoot(QStringLiteral("approval_card_settled"), card(approvalSlotsRow("pa-slots-settled")));
    shoot(QStringLiteral("approval_card_retry"), card(approvalSlotsRow("pa-slots-retry")));
    shoot(QStringLiteral("approval_card_pairs"), card(approvalSlotsRow("pa-slots-pairs")));
    shoot(QStringLiteral("approval_card_batch"), card(approvalSlotsRow("pa-slots-batch")));
    shoot(QStringLiteral("approval_card_blocked"), card(approvalSlotsRow("pa-slots-blocked")));
    shoot(QStringLiteral("approval_card_door"), card(approvalSlotsRow("pa-slots-door"), false));
    const QJsonObject letter = QJsonDocument::fromJson(R"j({"id":"pa-slots-letter","status":"PENDING","actionType":"EMAIL_REPLY",
        "payload":{"pairs":[{"verb":"send","thing":"mail","label":"Send as mail"},{"verb":"send","thing":"sms","label":"Send as text","credits":1}],
        "card":{"version":1,"headline":"Reply to Ada","bodyKind":"letter","action":{"label":"Send e-mail"},
        "fields":[{"key":"body","kind":"longtext","label":"Reply","value":"Thursday works for us; see you at nine.","slot":"body"}]}}})j").object();
    shoot(QStringLiteral("approval_card_four_slot_pairs"), card(letter, false));

    const QList<OutcomeMedia> media = OutcomeMedia::listFrom(QJsonDocument::fromJson(R"j([
        {"url":"https://cdn.example/reel.mp4","kind":"video"},{"url":"https://cdn.example/cover.png","alt":"The cover"},
        {"url":"https://cdn.example/missing.png"},{"url":"https://cdn.example/4.png"},{"url":"https://cdn.example/5.png"}])j").array());
    shoot(QStringLiteral("approval_outcome_media"), new OutcomeMediaStrip(media, 36));
}

QUENBY_TEST(ApprovalCardGalleryTest)

#include "approval_card_gallery.moc"
