#include "test_registry.h"

#include "theme/app_theme.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/ui/elegant/surfaces/page_intro_card.h"

#include <QHash>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// Flags kept in memory, so that every card starts unseen.
class MiscLookFlags : public PageIntroFlagStore {
public:
    std::optional<bool> read(const QString& key) override
    {
        return flags.contains(key) ? std::optional<bool>(flags.value(key)) : std::nullopt;
    }
    void write(const QString& key, bool value) override { flags.insert(key, value); }
    QHash<QString, bool> flags;
};

} // namespace

// What the misc gallery shows, probed in the pixels: the page intro card leads with its glyph in the
// accent colour, in both themes.
class MiscLookTest : public QObject {
    Q_OBJECT
private slots:
    void init() { PageIntroFlagStore::install(std::make_shared<MiscLookFlags>()); }
    void cleanup()
    {
        PageIntroFlagStore::install(nullptr);
        ActiveTheme::instance().setDark(false, false);
    }

    void introCardLeadsWithTheAccentGlyph_data()
    {
        testing_kit::addThemeRows();
    }
    void introCardLeadsWithTheAccentGlyph()
    {
        QFETCH(bool, dark);
        ActiveTheme::instance().setDark(dark, false);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* card = new PageIntroCard({ QStringLiteral("look.calendar"), QStringLiteral("Calendar"),
                                         QStringLiteral("Everything that is coming up, and what I am preparing for it."),
                                         std::nullopt, QStringLiteral("What is on your"), QStringLiteral("the supplier call") });
        column->addWidget(card);
        column->addStretch(1);
        QVERIFY(testing_kit::showAt(&window, QSize(760, 400)));
        QVERIFY(card->isVisible());
        QVERIFY(testing_kit::countPixels(card, AppTheme::accent(), 2) >= 4);
    }
};

QUENBY_TEST(MiscLookTest)

#include "misc_look_test.moc"
