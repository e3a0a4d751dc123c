#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_chat_demo.h"
#include "seed_conversation_refs.h"
#include "shots_theme.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "pages/chats/conversation_detail_page.h"
#include "services/auth/auth_service.h"
#include "state/floating_composer_session.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "widgets/conversation/conversation_files_icon.h"
#include "widgets/conversation/dm_reply_hitl_card.h"

#include <QJsonObject>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

class ConversationPageGalleryGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bg(this));
    }
};

PendingActionSnapshot conversationPageGalleryDraft(const QString& status, bool retryable = false, bool changed = false,
    const QString& outcome = {})
{
    QJsonObject payload { { "draftText", "Hi Mira! Yes, we open at 9 on Saturday and the kitchen serves brunch until 2." },
        { "contactDisplay", "Mira Olsen" }, { "platform", "whatsapp" } };
    if (!outcome.isEmpty())
        payload.insert("outcome", QJsonObject { { "line", outcome } });
    PendingActionSnapshot snapshot;
    snapshot.id = QStringLiteral("pa-") + status;
    snapshot.status = status;
    snapshot.payload = payload;
    snapshot.retryable = retryable;
    snapshot.changedLocally = changed;
    return snapshot;
}

} // namespace

// Shots of the conversation page (wide and narrow with its details open), the files popup from its header,
// and the direct-message reply card in its forms, in both themes.
class ConversationPageGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { ActiveTheme::instance().setDark(false, false); }

    void shots_data() { testing_kit::addThemeRows(); }
    void shots()
    {
        QUENBY_SHOTS_THEME(theme);
        ApiSessionFixture fx(false);
        seedConversations(fx.service, LocalHost::General);
        seedChatDemo(fx.service, LocalHost::General);
        seedConversationRefs(fx.service, LocalHost::General);
        fx.writeSecure(QString::fromLatin1(AuthService::kAccessTokenKey), QStringLiteral("access-1"));
        FloatingComposerSession composer;

        for (const bool narrow : { false, true }) {
            ConversationDetailPage page({ .conversationId = seed_conversation_refs::kDemoConversationId, .clock = &fx.clock,
                .composerSession = &composer });
            QSignalSpy record(&page, &ConversationDetailPage::recordLoaded);
            QSignalSpy references(&page, &ConversationDetailPage::referencesLoaded);
            QVERIFY(testing_kit::showAt(&page, narrow ? QSize(420, 760) : QSize(1100, 720)));
            QVERIFY(record.count() > 0 || record.wait(5000));
            QVERIFY(references.count() > 0 || references.wait(5000));
            QTRY_VERIFY(page.filesIcon() && page.filesIcon()->count() > 0);
            testing_kit::drainEvents();
            testing_kit::settleAnimations();
            if (!narrow) {
                testing_kit::saveShot(&page, QStringLiteral("conversation_page_wide_") + theme);
                continue;
            }
            testing_kit::saveShot(&page, QStringLiteral("conversation_page_narrow_") + theme);
            page.setDetailsExpanded(true);
            QTRY_VERIFY(page.details()->height() >= page.details()->sizeHint().height());
            testing_kit::drainEvents();
            testing_kit::saveShot(&page, QStringLiteral("conversation_page_details_") + theme);
            page.setDetailsExpanded(false);
            testing_kit::settleAnimations();
            testing_kit::click(page.filesIcon());
            QTRY_VERIFY(page.filesIcon()->popup().menu() && page.filesIcon()->popup().menu()->entryProgress() >= 1);
            testing_kit::drainEvents();
            testing_kit::saveShot(&page, QStringLiteral("conversation_page_files_popup_") + theme);
            page.filesIcon()->popup().dismiss();
        }
        {
            ConversationPageGalleryGround ground;
            auto* column = new QVBoxLayout(&ground);
            column->setContentsMargins(OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg);
            column->addWidget(new DmReplyHitlCard(conversationPageGalleryDraft("PENDING"), [] { }, [] { }));
            column->addWidget(new DmReplyHitlCard(conversationPageGalleryDraft("FAILED", true, false, "The 24-hour reply window closed"), [] { }, [] { }));
            column->addWidget(new DmReplyHitlCard(conversationPageGalleryDraft("PENDING", false, true), [] { }, [] { }));
            column->addWidget(new DmReplyHitlCard(conversationPageGalleryDraft("PENDING"), [] { }, [] { }, true));
            column->addStretch(1);
            QVERIFY(testing_kit::showAt(&ground, QSize(560, 1180)));
            testing_kit::drainEvents();
            testing_kit::settleAnimations();
            testing_kit::saveShot(&ground, QStringLiteral("dm_reply_card_pending_") + theme);
        }
        {
            ConversationPageGalleryGround ground;
            auto* column = new QVBoxLayout(&ground);
            column->setContentsMargins(OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg);
            DmReplyHitlCard* expanded = nullptr;
            for (const char* status : { "APPROVED", "EXECUTED", "FAILED", "EXECUTING", "REJECTED", "EXPIRED", "SUPERSEDED", "CANCELLED" }) {
                auto* card = new DmReplyHitlCard(conversationPageGalleryDraft(QString::fromLatin1(status)), [] { }, [] { });
                column->addWidget(card);
                if (!expanded)
                    expanded = card;
            }
            column->addStretch(1);
            QVERIFY(testing_kit::showAt(&ground, QSize(560, 560)));
            testing_kit::click(expanded->resolvedRow());
            testing_kit::drainEvents();
            testing_kit::saveShot(&ground, QStringLiteral("dm_reply_card_resolved_") + theme);
        }
    }
};

QUENBY_TEST(ConversationPageGalleryTest)

#include "conversation_page_gallery.moc"
