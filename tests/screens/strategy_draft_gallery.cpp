#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_strategy.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "config/brand_config.h"
#include "models/chat/message.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "toolkit/error_hooks.h"
#include "widgets/chat/source_cadence_row.h"
#include "widgets/chat/strategy_draft_card_message.h"
#include "widgets/chat/strategy_draft_v2_sheet.h"
#include "widgets/composer/document_picker_sheet.h"

#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

class StrategyGalleryGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bg(this));
    }
};

Message strategyGalleryMessage(const QString& kind, const QJsonObject& payload)
{
    Message message;
    message.id = QStringLiteral("m-plan");
    message.interruptId = QStringLiteral("int-plan");
    message.metadata = QJsonObject { { "type", "interrupt" }, { "interruptStatus", "PENDING" }, { "payloadKind", kind }, { "payload", payload } };
    return message;
}

} // namespace

// The strategy draft card (a full plan, a bare one, an older draft, a lowered cadence with its note, the
// card while busy) and the library's document picker in both modes, in both themes.
class StrategyDraftGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { ActiveTheme::instance().setDark(false, false); }

    void shots_data() { testing_kit::addThemeRows(); }
    void shots()
    {
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR is not set");
        QFETCH(bool, dark);
        ActiveTheme::instance().setDark(dark, false);
        BrandConfig::initialize();
        const QString theme = dark ? QStringLiteral("_dark") : QStringLiteral("_light");
        ApiSessionFixture fx(false);
        seedStrategy(fx.service, LocalHost::General);
        fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);

        {
            StrategyGalleryGround page;
            auto* column = new QVBoxLayout(&page);
            column->setContentsMargins(24, 24, 24, 24);
            column->setSpacing(16);
            auto* full = new StrategyDraftCardMessage(strategyGalleryMessage("strategy-draft-v2", strategySeedDraftPayload()), nullptr);
            column->addWidget(full);
            column->addWidget(new StrategyDraftCardMessage(strategyGalleryMessage("strategy-draft-v2", { { "proposedName", "" } }), nullptr));
            column->addWidget(new StrategyDraftCardMessage(strategyGalleryMessage("strategy-draft-v1", strategySeedDraftPayload()), nullptr));
            column->addStretch(1);
            QVERIFY(testing_kit::showAt(&page, QSize(640, 1400)));
            // The news source asks for every 15 minutes; the server keeps it hourly and says why.
            QCoro::waitFor(full->sheet()->watchRows().at(1)->pickCadence(15));
            page.resize(640, column->sizeHint().height());
            QVERIFY(testing_kit::drainEvents());
            testing_kit::saveShot(&page, QStringLiteral("strategy_draft_card") + theme);

            full->sheet()->setBusy(true);
            QVERIFY(testing_kit::drainEvents());
            testing_kit::saveShot(full, QStringLiteral("strategy_draft_card_busy") + theme);
        }

        for (const bool audio : { false, true }) {
            StrategyGalleryGround window;
            QVERIFY(testing_kit::showAt(&window, QSize(900, 760)));
            ErrorHooks::guardDetached(DocumentPickerSheet::show(&window, [](const BoundArtifact&) {}, audio));
            DocumentPickerSheet* sheet = nullptr;
            QTRY_VERIFY((sheet = window.findChild<DocumentPickerSheet*>()));
            QTRY_VERIFY(!sheet->isLoading());
            if (!audio)
                testing_kit::click(sheet->chips().at(1));
            testing_kit::settleAnimations();
            QVERIFY(testing_kit::drainEvents());
            testing_kit::saveShot(&window, QString::fromLatin1(audio ? "document_picker_audio" : "document_picker") + theme);
        }
    }
};

QUENBY_TEST(StrategyDraftGalleryTest)
#include "strategy_draft_gallery.moc"
