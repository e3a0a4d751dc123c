#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "models/decision.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "widgets/decisions/how_orlo_reads_this.h"
#include "widgets/decisions/rule_autonomy_controls.h"

#include <QJsonDocument>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

DecisionAction editGalleryAction(const char* json)
{
    return *DecisionAction::fromJson(QJsonDocument::fromJson(QByteArray(json)).object());
}

class EditGalleryGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bgCard(this));
    }
};

const char* const kEditGallerySteps = R"({"id":"a1","prose":"Reply to new leads with our price list","pairsSource":"operator",
    "requiresApproval":false,"autoSendMinConfidence":80,"kind":"quiet",
    "pairs":[{"verb":"look-into","thing":"contact"},{"verb":"send","thing":"email"},
             {"verb":"create","thing":"lead","addedBy":"orlo-needs","for":"send:email"},
             {"verb":"notify","thing":"operator","input":{"when":"list"}}],
    "missingPrerequisites":[{"pair":"create:contact","for":"send:email"}]})";

const char* const kEditGalleryNeedsSteps = R"({"id":"a2","prose":"Do something sensible with refunds"})";

const char* const kEditGalleryReading = R"({"id":"a3","prose":"Tell me about big orders","pairsPending":true,"pairs":[]})";

} // namespace

// The rule editing parts: "Ask me before acting" in its states and "How Orlo reads this" with steps known,
// steps needed (catalogue open) and while Orlo reads.
class DecisionEditGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }
    void gallery_data() { testing_kit::addThemeRows(); }
    void gallery();
};

void DecisionEditGalleryTest::gallery()
{
    QFETCH(bool, dark);
    ActiveTheme::instance().setDark(dark, false);
    testing_kit::FakeMotion motion;
    const QString suffix = dark ? QStringLiteral("_dark") : QStringLiteral("_light");

    const auto shoot = [&](const QString& name, const QList<QWidget*>& parts, int width = 640) {
        EditGalleryGround ground;
        auto* column = new QVBoxLayout(&ground);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(24);
        for (QWidget* part : parts)
            column->addWidget(part);
        column->addStretch(1);
        QVERIFY(testing_kit::showAt(&ground, QSize(width, 1400)));
        motion.settle();
        ground.resize(width, column->sizeHint().height());
        QVERIFY(testing_kit::drainEvents());
        motion.settle();
        testing_kit::saveShot(&ground, name + suffix);
    };

    shoot(QStringLiteral("decision_autonomy"),
          { new RuleAutonomyControls({ .asks = true }),
            new RuleAutonomyControls({ .asks = false, .bar = 75, .reachesOut = true }),
            new RuleAutonomyControls({ .asks = false }),
            new RuleAutonomyControls({ .asks = true, .needsSteps = true }),
            new RuleAutonomyControls({ .asks = true, .reasonLine = QStringLiteral("This step always asks you first."),
                                       .error = QStringLiteral("Only the owner of this decision can change that.") }) });

    auto* known = new HowOrloReadsThis({ .action = editGalleryAction(kEditGallerySteps), .canManage = true });
    shoot(QStringLiteral("decision_reads_steps"), { known });

    shoot(QStringLiteral("decision_reads_needs_steps"),
          { new HowOrloReadsThis({ .action = editGalleryAction(kEditGalleryNeedsSteps), .canManage = true }) });

    shoot(QStringLiteral("decision_reads_reading"),
          { new HowOrloReadsThis({ .action = editGalleryAction(kEditGalleryReading), .canManage = false, .reading = true }) });
}

QUENBY_TEST(DecisionEditGalleryTest)

#include "decision_edit_gallery.moc"
