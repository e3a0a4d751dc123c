#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/auth/auth_service.h"
#include "services/studio/reported_dirty_session.h"
#include "services/studio/studio_orlo_controller.h"
#include "state/floating_composer_session.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "widgets/chat/chat_widget.h"
#include "widgets/chat/conversation_view.h"
#include "widgets/studio/studio_scaffold.h"
#include "widgets/studio/studio_verb_frame.h"

#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A stand-in editor surface: the document canvas with a framed picture area.
class StudioGalleryCanvas : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::bg(this));
        const QRectF paper = QRectF(rect()).adjusted(40, 32, -40, -32);
        painter.fillRect(paper, AppTheme::documentCanvas(this));
        painter.setPen(AppTheme::inkHairline(this));
        painter.drawRect(paper);
        painter.setPen(AppTheme::txtTertiary(this));
        painter.drawText(paper, Qt::AlignCenter, QStringLiteral("Spring flyer"));
    }
};

} // namespace

// The studio frame with its docked assistant thread (wide column and narrow sheet), its composer at the
// foot, and the verb frame wide and narrow, in both themes.
class StudioGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }
    void gallery_data() { testing_kit::addThemeRows(); }
    void gallery()
    {
        QFETCH(bool, dark);
        ActiveTheme::instance().setDark(dark, false);
        ApiSessionFixture fx;
        seedConversations(fx.service, LocalHost::General);
        seedChatDemo(fx.service, LocalHost::General);
        fx.writeSecure(QString::fromLatin1(AuthService::kAccessTokenKey), QStringLiteral("access-1"));
        const QString suffix = dark ? QStringLiteral("_dark") : QStringLiteral("_light");

        const auto shootScaffold = [&](const QString& name, QSize size, bool docked, bool dirty) {
            FloatingComposerSession composer;
            StudioOrloController controller;
            ImageEditorSession session([]() -> QCoro::Task<void> { co_return; });
            session.reportDirty(dirty);
            auto config = std::make_shared<StudioOrloConfig>();
            config->backendArtifactId = QStringLiteral("art-1");
            config->documentName = QStringLiteral("Spring flyer");
            config->composerPlaceholder = QStringLiteral("Ask Orlo about this picture…");
            config->showAskButton = true;
            StudioScaffoldParams params;
            params.title = QStringLiteral("Spring flyer");
            params.session = &session;
            params.body = new StudioGalleryCanvas;
            params.primaryLabel = QStringLiteral("Save");
            params.finishMenu = { { QStringLiteral("Download"), QChar(), [] {}, false, true } };
            params.orloConfig = config;
            params.orloController = &controller;
            params.composerSession = &composer;
            params.clock = &fx.clock;
            StudioScaffold scaffold(params);
            QVERIFY(testing_kit::showAt(&scaffold, size));
            testing_kit::drainEvents();
            if (docked) {
                controller.dock(QStringLiteral("demo-conversation"));
                auto* chat = scaffold.threadView()->findChild<ChatWidget*>();
                QVERIFY(chat);
                QTRY_COMPARE(chat->conversationView()->showing(), ConversationView::Showing::rows);
            } else {
                controller.raise();
            }
            testing_kit::drainEvents();
            testing_kit::settleAnimations();
            testing_kit::drainEvents();
            testing_kit::saveShot(&scaffold, name + suffix);
        };
        shootScaffold(QStringLiteral("studio_scaffold_docked"), QSize(1280, 800), true, true);
        shootScaffold(QStringLiteral("studio_scaffold_sheet"), QSize(720, 800), true, false);
        shootScaffold(QStringLiteral("studio_scaffold_composer"), QSize(1100, 700), false, true);

        const auto shootVerbs = [&](const QString& name, QSize size) {
            StudioVerbFrameParams params;
            params.verbs = StudioVerbFrame::audioVerbs();
            params.activeVerb = QStringLiteral("music");
            params.stage = new StudioGalleryCanvas;
            auto* controls = new QLabel(QStringLiteral("Background music and its level."));
            controls->setWordWrap(true);
            params.columnContent = controls;
            params.columnTitle = QStringLiteral("Music");
            params.onAsk = [] {};
            auto* bottom = new QWidget;
            bottom->setFixedHeight(48);
            params.bottomSlot = bottom;
            StudioVerbFrame frame(params);
            QVERIFY(testing_kit::showAt(&frame, size));
            testing_kit::drainEvents();
            testing_kit::saveShot(&frame, name + suffix);
        };
        shootVerbs(QStringLiteral("studio_verb_frame_wide"), QSize(1100, 640));
        shootVerbs(QStringLiteral("studio_verb_frame_narrow"), QSize(420, 720));
    }
};

QUENBY_TEST(StudioGalleryTest)

#include "studio_gallery.moc"
