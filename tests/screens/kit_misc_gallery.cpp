#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/lists/clean_chat_list_item.h"
#include "theme/ui/elegant/lists/clean_notification_list_item.h"
#include "theme/ui/elegant/text/copyable_code_block.h"
#include "theme/ui/elegant/surfaces/elegant_accordion.h"
#include "theme/ui/elegant/media/elegant_avatar.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/surfaces/fennwick_card.h"
#include "theme/ui/elegant/pickers/icon_grid.h"
#include "theme/ui/elegant/surfaces/page_intro_card.h"
#include "widgets/page_intro/page_intro_phone_line.h"
#include "theme/ui/elegant/lists/list_controls.h"
#include "shell/setup_list_page.h"
#include "toolkit/preferences.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

class MiscGalleryGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bg(this));
    }
};

QVBoxLayout* miscGalleryColumn(QWidget* page, int margin = 24)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(16);
    return column;
}

PageIntroCardParams miscIntro(const QString& id)
{
    return { id, QStringLiteral("Calendar"), QStringLiteral("Everything that is coming up, and what I am preparing for each meeting."),
             QStringLiteral("What is coming up, and what I prepare."), QStringLiteral("What is on your"),
             QStringLiteral("the supplier call on Tuesday") };
}

void miscSave(QWidget* page, QSize size, const QString& name, bool dark)
{
    QVERIFY(testing_kit::showAt(page, size));
    testing_kit::saveShot(page, name + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
}

} // namespace

// Screens of the page intro, setup list page, accordion, avatar, code block and list rows in both themes
// (written only when QUENBY_SHOTS_DIR is set).
class MiscGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase()
    {
        ActiveTheme::instance().setDark(false, false);
        Preferences::instance().useFile(QString());
    }

    void shots_data()
    {
        testing_kit::addThemeRows();
    }
    void shots()
    {
        QFETCH(bool, dark);
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR not set");
        QTemporaryDir dir;
        Preferences::instance().useFile(dir.filePath(QStringLiteral("prefs.ini")));
        ActiveTheme::instance().setDark(dark, false);

        {
            MiscGalleryGround page;
            auto* column = miscGalleryColumn(&page, 0);
            column->addWidget(new PageIntroCard(miscIntro(QStringLiteral("wide"))));
            PageIntroCardParams plain = miscIntro(QStringLiteral("wide2"));
            plain.kicker.reset();
            plain.example.reset();
            plain.title = QStringLiteral("Reports");
            column->addWidget(new PageIntroCard(plain));
            column->addStretch();
            miscSave(&page, QSize(1000, 260), QStringLiteral("intro_card_wide"), dark);
        }
        {
            MiscGalleryGround page;
            auto* column = miscGalleryColumn(&page, 0);
            column->addWidget(new PageIntroCard(miscIntro(QStringLiteral("narrow"))));
            column->addWidget(new PageIntroPhoneLine(miscIntro(QStringLiteral("phone")), QStringLiteral("Calendar")));
            column->addStretch();
            miscSave(&page, QSize(390, 360), QStringLiteral("intro_narrow"), dark);
        }
        {
            SetupListPageParams params;
            params.title = QStringLiteral("E-mail templates");
            params.introId = QStringLiteral("setup.shot");
            params.introLead = QStringLiteral("What are");
            params.introTitle = QStringLiteral("E-mail templates");
            params.introDescription = QStringLiteral("Ready-made e-mails I start from when I write for you.");
            params.introExample = QStringLiteral("a follow-up after a first call");
            params.pageTitle = QStringLiteral("Templates");
            params.pageTitleTrailing = [] { return new QLabel(QStringLiteral("+ New")); };
            params.itemCount = 3;
            params.itemBuilder = [](QWidget*, int index) -> QWidget* {
                FennwickCardParams card;
                card.leading = new ElegantAvatar(QStringLiteral("Template %1").arg(index), {}, 40);
                card.title = QStringLiteral("Follow-up %1").arg(index + 1);
                card.subtitle = QStringLiteral("Used 12 times");
                card.description = QStringLiteral("A short note after a first call, with the next step.");
                auto* holder = new QWidget;
                auto* l = new QVBoxLayout(holder);
                l->setContentsMargins(0, 0, 0, 12);
                l->addWidget(new FennwickCard(card));
                return holder;
            };
            ValueNotifier<QString> query;
            params.controls = new ElegantListControls({ .searchController = &query, .searchHint = QStringLiteral("Search templates"),
                .filters = { ListControlsDropdown::of<QString>(QStringLiteral("Category"), {}, {}) } });
            params.showControls = true;
            SetupListPage page(params);
            miscSave(&page, QSize(1000, 620), QStringLiteral("setup_list_rows"), dark);
            params.error = QStringLiteral("I couldn't load your templates just now.");
            page.setParams(params);
            miscSave(&page, QSize(1000, 420), QStringLiteral("setup_list_error"), dark);
            params.error.reset();
            params.loading = true;
            page.setParams(params);
            miscSave(&page, QSize(1000, 420), QStringLiteral("setup_list_loading"), dark);
        }
        {
            MiscGalleryGround page;
            auto* column = miscGalleryColumn(&page);
            auto* body = new QLabel(QStringLiteral("The body of the open section, with its own padding."));
            body->setPalette(AppTheme::of(&page).palette());
            ElegantAccordionParams open;
            open.initiallyExpanded = true;
            open.leading = new ElegantAvatar(QStringLiteral("Maya Chen"), {}, 28);
            auto* header = new QLabel(QStringLiteral("Open section"));
            header->setPalette(AppTheme::of(&page).palette());
            column->addWidget(new ElegantAccordion(header, body, open));
            auto* closedHeader = new QLabel(QStringLiteral("Folded section"));
            closedHeader->setPalette(AppTheme::of(&page).palette());
            column->addWidget(new ElegantAccordion(closedHeader, new QLabel(QStringLiteral("hidden"))));
            auto* avatars = new QHBoxLayout;
            avatars->addWidget(new ElegantAvatar(QStringLiteral("émile zola"), {}, 20));
            avatars->addWidget(new ElegantAvatar(QStringLiteral("Ada Lovelace"), {}, 40));
            avatars->addWidget(new ElegantAvatar(QStringLiteral("  "), {}, 80));
            avatars->addStretch();
            column->addLayout(avatars);
            auto* code = new CopyableCodeBlock(QStringLiteral("{\n  \"bucket\": \"orders-export\",\n  \"region\": \"eu-west-1\"\n}"),
                                               QStringLiteral("Paste this into the bucket policy"));
            column->addWidget(code);
            auto* copied = new CopyableCodeBlock(QStringLiteral("export TOKEN=value"), QStringLiteral("Copied state"));
            copied->copy();
            column->addWidget(copied);
            column->addStretch();
            miscSave(&page, QSize(560, 620), QStringLiteral("small_controls"), dark);
        }
        {
            MiscGalleryGround page;
            auto* column = miscGalleryColumn(&page, 0);
            column->setSpacing(0);
            CleanNotificationListItemParams unread;
            unread.title = QStringLiteral("Maya answered your offer and asked about delivery dates");
            unread.body = QStringLiteral("She wants to know whether the order can ship before the fair next week.");
            unread.time = QDateTime::currentDateTime().addSecs(-3 * 60);
            unread.type = QStringLiteral("new_conversation");
            unread.severity = QStringLiteral("urgent");
            column->addWidget(new CleanNotificationListItem(unread));
            CleanNotificationListItemParams read = unread;
            read.isRead = true;
            read.title = QStringLiteral("Weekly digest ready");
            read.type = QStringLiteral("DIGEST_READY");
            read.time = QDateTime::currentDateTime().addDays(-9);
            column->addWidget(new CleanNotificationListItem(read));
            CleanChatListItemParams chat;
            chat.title = QStringLiteral("Supplier thread");
            chat.preview = QStringLiteral("See you at ten, I will bring the samples.");
            chat.iconAsset = QStringLiteral("assets/icons/google.svg");
            chat.time = QDateTime::currentDateTime().addSecs(-5 * 3600);
            column->addWidget(new CleanChatListItem(chat));
            FennwickCardParams card;
            card.leading = new ElegantAvatar(QStringLiteral("Maya Chen"), {}, 40);
            card.title = QStringLiteral("@mayachen");
            card.subtitle = QStringLiteral("Instagram · 12.4K followers");
            card.description = QStringLiteral("Posts about small-batch ceramics and studio life.");
            for (const char* name : { "Refresh", "Open", "Copy link", "Remove" }) {
                ElegantIconButtonParams action;
                action.icon = 0xE0F9;
                action.tooltip = QString::fromLatin1(name);
                action.onPressed = [] { };
                card.actions << new ElegantIconButton(action);
            }
            auto* cardHolder = new QWidget;
            auto* holderLayout = new QVBoxLayout(cardHolder);
            holderLayout->setContentsMargins(16, 8, 16, 8);
            holderLayout->addWidget(new FennwickCard(card));
            column->addWidget(cardHolder);
            IconGridParams grid;
            for (const char* label : { "Post", "E-mail", "Reel", "Article", "Ad", "Flyer" })
                grid.items << IconGridItem { QStringLiteral("google"), QString::fromLatin1(label), [] { } };
            auto* gridHolder = new QWidget;
            auto* gridLayout = new QVBoxLayout(gridHolder);
            gridLayout->setContentsMargins(16, 8, 16, 8);
            gridLayout->addWidget(new IconGrid(grid));
            column->addWidget(gridHolder);
            column->addStretch();
            miscSave(&page, QSize(480, 820), QStringLiteral("list_rows"), dark);
        }
    }
};

QUENBY_TEST(MiscGalleryTest)
#include "kit_misc_gallery.moc"
