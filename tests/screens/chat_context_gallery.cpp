#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "config/brand_config.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "utils/operator_zone.h"
#include "widgets/chat/chat_warning_banner.h"
#include "widgets/chat/context_accordion_parts.h"
#include "widgets/chat/screen_snapshot_accordion.h"
#include "widgets/chat/setup_session_context_accordion.h"

#include <QJsonDocument>
#include <QPainter>
#include <QTest>
#include <QTimeZone>
#include <QVBoxLayout>

// The views at the top of a transcript: the new-chat notice and the snapshot and setup accordions, closed
// and open, in both themes.
class ChatContextGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void gallery_data();
    void gallery();
};

namespace {

class ContextGalleryGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bg(this));
    }
};

QJsonObject contextGalleryJson(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

ScreenSnapshot contextGallerySnapshot(const FakeClock& clock)
{
    ScreenSnapshot snapshot;
    snapshot.source = QStringLiteral("dashboard");
    snapshot.capturedAt = ScreenSnapshot::capturedNow(clock);
    snapshot.page = ScreenPageInfo { "/unified-home", "Home", std::nullopt };
    snapshot.modules.append(ScreenSnapshotModule { "inbox", "Inbox", 7, QStringLiteral("3 threads need a reply"),
        contextGalleryJson(R"({"previewItems": [
            {"title": "Invoice 1042 is overdue", "subtitle": "Acme Supplies"},
            {"title": "Catering request for Saturday", "subtitle": "Mara Voss"},
            {"title": "Question about opening hours"},
            {"title": "Refund for order 7781", "subtitle": "Online shop"},
            {"title": "New review on the high street store"}]})") });
    snapshot.modules.append(ScreenSnapshotModule { "tasks.detail", "This task", 1, std::nullopt,
        contextGalleryJson(R"({"id": "t1", "title": "Call the flour supplier", "status": "IN_PROGRESS"})") });
    return snapshot;
}

} // namespace

void ChatContextGalleryTest::cleanup()
{
    ActiveTheme::instance().setDark(false, false);
}

void ChatContextGalleryTest::gallery_data()
{
    testing_kit::addThemeRows();
}

void ChatContextGalleryTest::gallery()
{
    QFETCH(bool, dark);
    ActiveTheme::instance().setDark(dark, false);
    BrandConfig::initialize();
    testing_kit::FakeMotion motion;
    motion.clock().setNow(QDateTime(QDate(2025, 3, 5), QTime(9, 30), QTimeZone::utc()));
    OperatorZone zone;
    zone.setClock(&motion.clock());
    zone.applySession(QStringLiteral("UTC"), true);
    const QString suffix = dark ? QStringLiteral("_dark") : QStringLiteral("_light");

    const auto shoot = [&](const QString& name, const std::function<void(QVBoxLayout*)>& fill,
                           const std::function<void(QWidget*)>& open) {
        ContextGalleryGround ground;
        auto* column = new QVBoxLayout(&ground);
        column->setContentsMargins(0, 16, 0, 16);
        column->setSpacing(8);
        fill(column);
        column->addStretch(1);
        QVERIFY(testing_kit::showAt(&ground, QSize(560, 900)));
        if (open)
            open(&ground);
        motion.settle();
        QVERIFY(testing_kit::drainEvents());
        ground.resize(560, column->sizeHint().height());
        QVERIFY(testing_kit::drainEvents());
        testing_kit::saveShot(&ground, name + suffix);
    };

    shoot(QStringLiteral("chat_warning_banner"), [&](QVBoxLayout* column) {
        column->addWidget(new ChatWarningBanner(true, nullptr, &motion.clock()));
    }, {});

    const auto accordions = [&](QVBoxLayout* column) {
        column->addWidget(new ScreenSnapshotAccordion(
            ScreenSnapshot::pageOnly(ScreenPageInfo { "/tasks", "Tasks", std::nullopt }, motion.clock()), nullptr, &zone));
        column->addWidget(new ScreenSnapshotAccordion(contextGallerySnapshot(motion.clock()), nullptr, &zone));
        column->addWidget(new SetupSessionContextAccordion(SetupSessionContext::fromMetadata(contextGalleryJson(
            R"({"kind": "plan", "originHint": "dashboard-typed", "context": {"goalName": "Grow weekday lunch sales"}})"))));
    };
    shoot(QStringLiteral("chat_context_accordions"), accordions, {});
    shoot(QStringLiteral("chat_context_accordions_open"), accordions, [](QWidget* ground) {
        for (auto* header : ground->findChildren<ContextAccordionHeader*>())
            testing_kit::click(header);
        if (auto* section = ground->findChild<ScreenSnapshotModuleSection*>())
            testing_kit::click(section->moreToggle());
    });
}

QUENBY_TEST(ChatContextGalleryTest)

#include "chat_context_gallery.moc"
