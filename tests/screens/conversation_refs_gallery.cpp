#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_conversation_refs.h"
#include "shots_theme.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "shell/artifact_panel_calls.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "widgets/conversation/conversation_files_icon.h"
#include "widgets/conversation/conversation_reference_strip.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

class ConversationRefsGalleryGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bg(this));
    }
};

ThemedLabel* conversationRefsGalleryTitle(const QString& text)
{
    return new ThemedLabel(text, [](const QWidget* c) { return AppTheme::headingSmallOf(c); },
        [](const QWidget* c) { return AppTheme::txtPrimary(c); });
}

// A header row: a title and the files icon of `conversationId` at its end.
ConversationFilesIcon* conversationRefsGalleryHeader(QVBoxLayout* column, const QString& title, const QString& conversationId)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(OrloSpacing::kLg, OrloSpacing::kSm, OrloSpacing::kLg, OrloSpacing::kSm);
    row->addWidget(conversationRefsGalleryTitle(title));
    row->addStretch(1);
    auto* icon = new ConversationFilesIcon(conversationId, ConversationFilesIcon::kShellPopupWidth);
    row->addWidget(icon);
    column->addLayout(row);
    return icon;
}

} // namespace

// Shots of the conversation's files icon with its popup and of the references strip, in both themes.
class ConversationRefsGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { ActiveTheme::instance().setDark(false, false); }

    void shots_data() { testing_kit::addThemeRows(); }
    void shots()
    {
        QUENBY_SHOTS_THEME(theme);
        ApiSessionFixture fx(false);
        seedConversationRefs(fx.service, LocalHost::General);

        {
            // Two headers: a conversation with four files and one with none (no icon), the strip below.
            ConversationRefsGalleryGround page;
            auto* column = new QVBoxLayout(&page);
            column->setContentsMargins(0, 0, 0, 0);
            ConversationFilesIcon* files
                = conversationRefsGalleryHeader(column, QStringLiteral("Weekend planning"), seed_conversation_refs::kDemoConversationId);
            ConversationFilesIcon* none = conversationRefsGalleryHeader(column, QStringLiteral("A new conversation"), QStringLiteral("empty"));
            column->addWidget(new ConversationReferenceStrip(QList<ConversationReference> {
                { "email_thread", "thr-2041", "Re: Saturday opening hours", QStringLiteral("OPENED_FROM") },
                { "sheet_proposal", "s-7", "Spring price sheet with the new lunch menu and the weekend specials", std::nullopt },
                { "flow_run", "run-12", "Morning digest", std::nullopt },
            }));
            column->addStretch(1);
            QVERIFY(testing_kit::showAt(&page, QSize(640, 460)));
            QTRY_VERIFY(!files->state().loading && !none->state().loading);
            testing_kit::drainEvents();
            testing_kit::saveShot(&page, QStringLiteral("conversation_files_icon_") + theme);
            testing_kit::click(files);
            QTRY_VERIFY(files->popup().menu() && files->popup().menu()->entryProgress() >= 1);
            testing_kit::drainEvents();
            testing_kit::saveShot(&page, QStringLiteral("conversation_files_popup_") + theme);
            files->popup().dismiss();
        }
        {
            // The popup's list while loading and with no files.
            ConversationRefsGalleryGround page;
            auto* row = new QHBoxLayout(&page);
            ValueNotifier<ConversationFilesState> loading({ true, {} });
            ValueNotifier<ConversationFilesState> empty({ false, {} });
            for (auto* state : { &loading, &empty }) {
                auto* body = new ConversationFilesPopupBody(state, [](const BoundArtifact&) { });
                body->setFixedWidth(ConversationFilesIcon::kShellPopupWidth);
                row->addWidget(body, 0, Qt::AlignTop);
            }
            QVERIFY(testing_kit::showAt(&page, QSize(700, 200)));
            testing_kit::drainEvents();
            testing_kit::saveShot(&page, QStringLiteral("conversation_files_states_") + theme);
        }
    }
};

QUENBY_TEST(ConversationRefsGalleryTest)

#include "conversation_refs_gallery.moc"
