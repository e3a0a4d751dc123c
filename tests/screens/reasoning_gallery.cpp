#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "widgets/reasoning/reasoning_box.h"

#include <QJsonObject>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

class ReasoningGalleryGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bg(this));
    }
};

ThinkingStep reasoningGalleryStep(const QString& message, std::optional<QString> status, std::optional<qint64> durationMs = std::nullopt,
                                  std::optional<QString> icon = std::nullopt)
{
    ThinkingStep step;
    step.message = message;
    step.status = std::move(status);
    step.durationMs = durationMs;
    step.icon = std::move(icon);
    step.toolCallId = message;
    return step;
}

void reasoningGalleryOpenRows(QWidget* root)
{
    for (QWidget* row : root->findChildren<QWidget*>(QStringLiteral("reasoningRow"))) {
        if (QWidget* line = row->findChild<QWidget*>(QStringLiteral("reasoningLine")))
            if (line->findChild<QWidget*>(QStringLiteral("reasoningChevron")))
                testing_kit::click(line);
    }
}

} // namespace

// The reasoning timeline: a live line ticking, its opened rows, the settled timeline with details open,
// and the source log.
class ReasoningGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }
    void gallery_data() { testing_kit::addThemeRows(); }
    void gallery();
};

void ReasoningGalleryTest::gallery()
{
    QFETCH(bool, dark);
    ActiveTheme::instance().setDark(dark, false);
    testing_kit::FakeMotion motion;
    const QString suffix = dark ? QStringLiteral("_dark") : QStringLiteral("_light");

    const auto shoot = [&](const QString& name, const ReasoningViewInputs& inputs, qint64 elapsedMs, bool open, bool openRows) {
        ReasoningGalleryGround ground;
        auto* column = new QVBoxLayout(&ground);
        column->setContentsMargins(24, 24, 24, 24);
        auto* box = new ReasoningBox(inputs, &motion.clock());
        column->addWidget(box);
        column->addStretch(1);
        QVERIFY(testing_kit::showAt(&ground, QSize(520, 900)));
        motion.advance(elapsedMs);
        if (open)
            box->toggleExpanded();
        motion.settle();
        if (openRows) {
            reasoningGalleryOpenRows(box);
            motion.settle();
            if (QWidget* children = box->findChild<QWidget*>(QStringLiteral("reasoningBatchChildren"))) {
                reasoningGalleryOpenRows(children);
                motion.settle();
            }
        }
        ground.resize(520, column->sizeHint().height());
        QVERIFY(testing_kit::drainEvents());
        testing_kit::saveShot(&ground, name + suffix);
    };

    ThinkingStep calendar = reasoningGalleryStep(QStringLiteral("Checked your calendar for next week"), QStringLiteral("ok"), 1400, QStringLiteral("calendar"));
    calendar.argsDigest = QStringLiteral("{\"from\": \"2026-03-09\", \"to\": \"2026-03-15\"}");
    calendar.resultDigest = QStringLiteral("6 events, 2 overlapping on Tuesday morning");
    ThinkingStep search = reasoningGalleryStep(QStringLiteral("Searched the news for the venue"), QStringLiteral("ok"), 3200, QStringLiteral("news"));
    search.progressSources = { QJsonObject { { QStringLiteral("state"), QStringLiteral("done") }, { QStringLiteral("label"), QStringLiteral("example.com") },
                                             { QStringLiteral("title"), QStringLiteral("Harbour hall reopens") } },
                               QJsonObject { { QStringLiteral("state"), QStringLiteral("failed") }, { QStringLiteral("label"), QStringLiteral("paper.example") } } };
    ThinkingStep drafting = reasoningGalleryStep(QStringLiteral("Drafting the reply"), QStringLiteral("executing"), std::nullopt, QStringLiteral("post"));
    ThinkingStep failed = reasoningGalleryStep(QStringLiteral("Looked up the contact"), QStringLiteral("error"), 600, QStringLiteral("contact"));

    ReasoningViewInputs live;
    live.running = true;
    live.rounds = { { 0, QStringLiteral("The user wants a quiet slot next week.\nTuesday looks crowded, so I will check Wednesday."), { calendar, failed } },
                    { 1, QStringLiteral("Now the venue and a draft."), { search, drafting } } };
    shoot(QStringLiteral("reasoning_live_line"), live, 7000, false, false);
    shoot(QStringLiteral("reasoning_live_open"), live, 65000, true, false);

    ReasoningViewInputs settled = live;
    settled.running = false;
    settled.hasAnswerText = true;
    settled.thinkingDurationLabel = QStringLiteral("Thought for 12s");
    drafting.status = QStringLiteral("ok");
    settled.rounds = { { 0, QStringLiteral("The user wants a **quiet** slot next week.\n\n- Tuesday is crowded\n- Wednesday is free"), { calendar, search, failed, drafting } } };
    shoot(QStringLiteral("reasoning_settled_open"), settled, 0, true, true);

    ReasoningViewInputs sources;
    sources.running = true;
    sources.toolProgressSources = { QJsonObject { { QStringLiteral("key"), QStringLiteral("a") }, { QStringLiteral("message"), QStringLiteral("Reading example.com") }, { QStringLiteral("ts"), QStringLiteral("1") } },
                                    QJsonObject { { QStringLiteral("key"), QStringLiteral("b") }, { QStringLiteral("message"), QStringLiteral("Reading the venue's page about opening hours, parking and the accessible entrance on the harbour side") }, { QStringLiteral("ts"), QStringLiteral("2") } } };
    shoot(QStringLiteral("reasoning_sources_open"), sources, 4000, true, false);
}

QUENBY_TEST(ReasoningGalleryTest)
#include "reasoning_gallery.moc"
