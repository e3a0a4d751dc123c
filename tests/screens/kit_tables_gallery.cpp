#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/lists/list_section_card.h"
#include "theme/ui/elegant/lists/page_table.h"
#include "theme/ui/elegant/surfaces/page_title.h"
#include "theme/ui/elegant/lists/sortable_table.h"

#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

class TablesGalleryGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bg(this));
    }
};

// Small painted stand-ins for views a page would pass in (an avatar, a count badge, a status chip).
class TablesGalleryBadge : public QWidget {
public:
    TablesGalleryBadge(QString text, bool round)
        : text_(std::move(text))
        , round_(round)
    {
        setFixedSize(round ? QSize(28, 28) : QSize(24 + 7 * int(text_.size()), 20));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (round_) {
            p.setBrush(AppTheme::avatarBg(this));
            p.setPen(Qt::NoPen);
            p.drawEllipse(box);
            p.setPen(AppTheme::avatarFg(this));
        } else {
            p.setBrush(AppTheme::bgCard(this));
            p.setPen(QPen(ColorMath::withAlpha(AppTheme::txtSecondary(this), 0.18), 1));
            p.drawRoundedRect(box, 8, 8);
            p.setPen(AppTheme::txtSecondary(this));
        }
        QFont f = AppTheme::labelSmall().font();
        f.setWeight(QFont::Medium);
        p.setFont(f);
        p.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    QString text_;
    bool round_;
};

ElegantPageTableParams tablesGalleryParams()
{
    ElegantPageTableParams params;
    ElegantPageTableColumn name;
    name.title = QStringLiteral("Name");
    name.flex = 3;
    ElegantPageTableColumn company;
    company.title = QStringLiteral("Company");
    company.flex = 2;
    ElegantPageTableColumn orders;
    orders.title = QStringLiteral("Orders");
    orders.align = Qt::AlignRight;
    ElegantPageTableColumn stage;
    stage.title = QStringLiteral("Stage");
    stage.width = 110;
    params.columns = { name, company, orders, stage };
    struct Person {
        const char* name;
        const char* company;
        const char* orders;
        const char* stage;
        bool tappable;
    };
    const QList<Person> people { { "Ada Lovelace", "Analytical Engines Ltd", "12", "Customer", true },
                                 { "Bo Chen", "", "3", "Lead", true },
                                 { "Carmen Ortiz", "Ortiz & Daughters Catering and Events", " ", "Lead", false },
                                 { "Dev Patel", "Northwind", "148", "Customer", true } };
    for (const auto& person : people) {
        ElegantPageTableRecord record;
        record.cells << ElegantPageTableCell::ofText(person.name) << ElegantPageTableCell::ofText(person.company)
                     << ElegantPageTableCell::ofText(person.orders);
        ElegantPageTableCell stageCell;
        const QString stageText = person.stage;
        stageCell.child = [stageText] { return new TablesGalleryBadge(stageText, false); };
        stageCell.foldText = stageText;
        record.cells << stageCell;
        const QString initials = QString(person.name).left(1);
        record.leading = [initials] { return new TablesGalleryBadge(initials, true); };
        if (person.tappable)
            record.onTap = [] {};
        params.records << record;
    }
    return params;
}

void tablesGallerySave(QWidget* page, QSize size, const QString& name, bool dark)
{
    QVERIFY(testing_kit::showAt(page, size));
    testing_kit::saveShot(page, name + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
}

QWidget* tablesGalleryPage(QWidget* ground, bool withTitle)
{
    auto* column = new QVBoxLayout(ground);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(16);
    if (withTitle) {
        ElegantPageTitleParams title;
        title.title = QStringLiteral("Contacts");
        title.caption = QStringLiteral("Everyone I keep in touch with for you");
        title.trailing = new TablesGalleryBadge(QStringLiteral("New contact"), false);
        column->addWidget(new ElegantPageTitle(title));
    }
    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(16, 0, 16, 0);
    bodyLayout->setSpacing(16);
    column->addWidget(body);
    column->addStretch(1);
    return body;
}

} // namespace

// Screens of the tables and cards in both themes (written only when QUENBY_SHOTS_DIR is set).
class TablesGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { ActiveTheme::instance().setDark(false, false); }

    void shots_data()
    {
        testing_kit::addThemeRows();
    }
    void shots()
    {
        QFETCH(bool, dark);
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR not set");
        ActiveTheme::instance().setDark(dark, false);

        for (const auto& [size, name] : { std::pair(QSize(1100, 520), QStringLiteral("page_table_wide")),
                                          std::pair(QSize(420, 600), QStringLiteral("page_table_narrow")) }) {
            TablesGalleryGround page;
            QWidget* body = tablesGalleryPage(&page, true);
            body->layout()->addWidget(new ElegantPageTable(tablesGalleryParams()));
            ElegantPageTableParams ready;
            for (const char* text : { "A ready-made row", "Another ready-made row" })
                ready.rows = ready.rows.value_or(QList<ElegantPageTableRow> {})
                             << ElegantPageTableRow { [text] { return new QLabel(text); }, {}, [] {}, QMargins(16, 12, 16, 12) };
            body->layout()->addWidget(new ElegantPageTable(ready));
            tablesGallerySave(&page, size, name, dark);
        }

        for (const auto& [size, name] : { std::pair(QSize(520, 560), QStringLiteral("list_section_card")) }) {
            TablesGalleryGround page;
            auto* column = new QVBoxLayout(&page);
            column->setContentsMargins(16, 16, 16, 16);
            column->setSpacing(20);
            ElegantListSectionCardParams params;
            params.title = QStringLiteral("ACCOUNT");
            auto* dot = new QWidget;
            dot->setFixedSize(6, 6);
            dot->setAutoFillBackground(true);
            QPalette pal = dot->palette();
            pal.setColor(QPalette::Window, AppTheme::accent());
            dot->setPalette(pal);
            params.titleTrailing = dot;
            ElegantListRow mail;
            mail.icon = QChar(0xE10F);
            mail.title = QStringLiteral("Mail and calendars");
            mail.countChip = [] { return new TablesGalleryBadge(QStringLiteral("3"), false); };
            mail.onTap = [] {};
            ElegantListRow privacy;
            privacy.icon = QChar(0xE0F9);
            privacy.title = QStringLiteral("Privacy and what I may read on your screen while you work");
            privacy.onTap = [] {};
            ElegantListRow plain;
            plain.title = QStringLiteral("Sign out");
            plain.onTap = [] {};
            params.rows = { mail, privacy, plain };
            column->addWidget(new ElegantListSectionCard(params));
            auto* form = new QLabel(QStringLiteral("A form sits in this card."));
            column->addWidget(new FormCard(form));
            column->addStretch(1);
            tablesGallerySave(&page, size, name, dark);
        }

        {
            struct Campaign {
                QString name;
                std::optional<double> spend;
                QString status;
            };
            ElegantTableParams<Campaign> params;
            ElegantTableColumn<Campaign> name;
            name.title = QStringLiteral("Campaign");
            name.cellBuilder = [](QWidget*, const Campaign& c) { return new QLabel(c.name); };
            name.sortValue = [](const Campaign& c) { return QVariant(c.name); };
            name.size = ElegantColumnSizeFlex { 3 };
            ElegantTableColumn<Campaign> spend;
            spend.title = QStringLiteral("Spend");
            spend.cellBuilder = [](QWidget*, const Campaign& c) {
                return new QLabel(c.spend ? QStringLiteral("$%1").arg(*c.spend, 0, 'f', 2) : QStringLiteral("\u2014"));
            };
            spend.sortValue = [](const Campaign& c) { return c.spend ? QVariant(*c.spend) : QVariant(); };
            spend.alignment = Qt::AlignRight;
            ElegantTableColumn<Campaign> status;
            status.title = QStringLiteral("Status");
            status.cellBuilder = [](QWidget*, const Campaign& c) { return new TablesGalleryBadge(c.status, false); };
            status.size = ElegantColumnSizeContent {};
            status.alignment = Qt::AlignHCenter;
            params.columns = { name, spend, status };
            params.sort = ElegantTableSort { 1, ElegantSortDirection::descending };
            params.rows = ElegantTable<Campaign>::sorted({ { "Spring sale", 1240.5, "Running" }, { "Loyalty", std::nullopt, "Paused" },
                                                           { "New menu", 310, "Running" }, { "Weekend brunch", 95.25, "Ended" } },
                                                         params.columns, params.sort);
            params.onRowTap = [](const Campaign&) {};
            params.rowLabel = [](const Campaign& c) { return c.name; };
            ElegantTableParams<Campaign> empty = params;
            empty.rows.clear();
            empty.sort.reset();

            TablesGalleryGround page;
            auto* column = new QVBoxLayout(&page);
            column->setContentsMargins(24, 24, 24, 24);
            column->setSpacing(20);
            column->addWidget(new ElegantTable<Campaign>(params));
            column->addWidget(new ElegantTable<Campaign>(empty));
            column->addStretch(1);
            tablesGallerySave(&page, QSize(640, 460), QStringLiteral("sortable_table"), dark);
        }
    }
};
QUENBY_TEST(TablesGalleryTest)

#include "kit_tables_gallery.moc"
