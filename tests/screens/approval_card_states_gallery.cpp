#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "toolkit/completer.h"
#include "toolkit/fake_clock.h"
#include "view_models/pending_action/approval_card_state.h"
#include "widgets/pending_action/approval_card.h"

#include <QJsonDocument>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

class ApprovalCardStatesGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bg(this));
    }
};

QJsonObject approvalCardStatesRow(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

const char* const kApprovalCardStatesRow = R"({"id":"pa-1","actionType":"EMAIL_REPLY","status":"PENDING",
    "createdAt":"2026-03-02T09:00:00Z","payload":{"card":{"version":1,"headline":"Reply to Ann about prices",
    "summary":"Ann asked what the spring menu costs.","action":{"verb":"send","label":"Send email · to Ann"},
    "fields":[{"key":"body","kind":"longtext","label":"Message","value":"Hello Ann, the spring menu is 42 euros."},
              {"key":"subject","kind":"text","label":"Subject","value":"Spring menu"}]}}})";

} // namespace

// The approval card through its own states: waiting for its first read, a failed first read, the open
// row, busy with a press, a read after a press that failed ("Check again"), and a row that went away.
class ApprovalCardStatesGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }
    void gallery_data() { testing_kit::addThemeRows(); }
    void gallery();
};

void ApprovalCardStatesGalleryTest::gallery()
{
    QFETCH(bool, dark);
    ActiveTheme::instance().setDark(dark, false);
    testing_kit::FakeMotion motion;
    FakeClock clock;
    const QString suffix = dark ? QStringLiteral("_dark") : QStringLiteral("_light");
    const QJsonObject row = approvalCardStatesRow(kApprovalCardStatesRow);

    const auto shoot = [&](const QString& name, ApprovalCardParams params, const std::function<void(ApprovalCard&)>& prepare) {
        ApprovalCardStatesGround ground;
        auto* column = new QVBoxLayout(&ground);
        column->setContentsMargins(24, 24, 24, 24);
        params.clock = &clock;
        auto* card = new ApprovalCard(std::move(params));
        column->addWidget(card);
        column->addStretch(1);
        QVERIFY(testing_kit::showAt(&ground, QSize(620, 900)));
        if (prepare)
            prepare(*card);
        QVERIFY(testing_kit::drainEvents());
        motion.settle();
        ground.resize(620, column->sizeHint().height());
        QVERIFY(testing_kit::drainEvents());
        motion.settle();
        testing_kit::saveShot(&ground, name + suffix);
    };

    Completer<std::optional<QJsonObject>> never;
    ApprovalCardParams loading;
    loading.id = QStringLiteral("pa-1");
    loading.readRow = [never]() -> QCoro::Task<std::optional<QJsonObject>> {
        std::optional<QJsonObject> answer = co_await never.wait();
        co_return answer;
    };
    shoot(QStringLiteral("approval_card_loading"), loading, {});

    ApprovalCardParams failed;
    failed.id = QStringLiteral("pa-1");
    failed.readRow = []() -> QCoro::Task<std::optional<QJsonObject>> { co_return std::nullopt; };
    shoot(QStringLiteral("approval_card_read_failed"), failed, {});

    ApprovalCardParams open;
    open.id = QStringLiteral("pa-1");
    open.showHeadline = true;
    open.initialRow = std::make_shared<const QJsonObject>(row);
    open.readRow = failed.readRow;
    shoot(QStringLiteral("approval_card_open"), open, {});
    shoot(QStringLiteral("approval_card_busy"), open, [](ApprovalCard& card) {
        card.view().setBusy(true);
        card.rebuild();
    });
    shoot(QStringLiteral("approval_card_check_again"), open, [](ApprovalCard& card) { card.checkAgain(); });

    QJsonObject goneRow = row;
    goneRow.insert(QStringLiteral("status"), QStringLiteral("GONE"));
    ApprovalCardParams gone = open;
    gone.initialRow = std::make_shared<const QJsonObject>(goneRow);
    shoot(QStringLiteral("approval_card_gone"), gone, {});
}

QUENBY_TEST(ApprovalCardStatesGalleryTest)

#include "approval_card_states_gallery.moc"
