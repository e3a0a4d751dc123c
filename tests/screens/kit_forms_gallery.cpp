#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

// Complete types that the headers below hold in QPointer.
#include "theme/ui/elegant/buttons/elegant_dropdown_button.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/fields/elegant_checkbox.h"
#include "theme/ui/elegant/fields/elegant_choice_chips.h"
#include "theme/ui/elegant/fields/elegant_number_field.h"
#include "theme/ui/elegant/fields/elegant_select.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

class FormsGalleryPage : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), AppTheme::bg(this)); }
};

QList<ElegantChoiceOption<QString>> formsGalleryDays(int count)
{
    static const QStringList days { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun", "Holidays" };
    QList<ElegantChoiceOption<QString>> options;
    for (int i = 0; i < count; ++i)
        options.append({ .value = days[i], .label = days[i] });
    return options;
}

} // namespace

// A sample page of the select, checkbox, number field and choice chips in both themes; with
// QUENBY_SHOTS_DIR set it saves kit_forms_{light,dark}.png.
class FormsGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { ActiveTheme::instance().setDark(false, false); }

    void samplePage_data()
    {
        testing_kit::addThemeRows();
    }
    void samplePage()
    {
        QFETCH(bool, dark);
        ActiveTheme::instance().setDark(dark, false);
        FormsGalleryPage page;
        auto* columns = new QHBoxLayout(&page);
        columns->setContentsMargins(32, 32, 32, 32);
        columns->setSpacing(32);
        auto* left = new QVBoxLayout;
        auto* right = new QVBoxLayout;
        left->setSpacing(14);
        right->setSpacing(14);
        columns->addLayout(left, 1);
        columns->addLayout(right, 1);

        QList<ElegantSelectOption<QString>> sorts { { "new", "Newest" }, { "old", "Oldest" }, { "top", "Most liked" } };
        auto* selects = new QHBoxLayout;
        selects->addWidget(new ElegantSelect<QString>({ .options = sorts, .value = QStringLiteral("new") }));
        selects->addWidget(new ElegantSelect<QString>({ .options = sorts, .pill = true, .leadingText = QStringLiteral("Feed: ") }));
        selects->addWidget(new ElegantSelect<QString>({ .options = sorts, .value = QStringLiteral("top"), .enabled = false,
                                                        .compact = true }));
        selects->addStretch();
        left->addLayout(selects);

        auto* checks = new QHBoxLayout;
        checks->setSpacing(4);
        checks->addWidget(new ElegantCheckbox({ .value = true, .onChanged = [](bool) { } }));
        checks->addWidget(new ThemedLabel(QStringLiteral("Do it without asking me"),
                                          [](const QWidget*) { return AppTheme::bodyMedium(); }, &AppTheme::txtPrimary));
        checks->addWidget(new ElegantCheckbox({ .value = false, .onChanged = [](bool) { } }));
        checks->addWidget(new ElegantCheckbox({ .value = true }));
        checks->addStretch();
        left->addLayout(checks);

        left->addWidget(new ElegantNumberField({ .value = ElegantNumber(1500), .currency = QStringLiteral("usd"),
                                                 .hint = QStringLiteral("Deal value") }));
        left->addWidget(new ElegantNumberField({ .value = ElegantNumber(3), .unit = QStringLiteral("per day"),
                                                 .min = ElegantNumber(1), .max = ElegantNumber(5) }));
        left->addWidget(new ElegantNumberField({ .value = ElegantNumber(7), .min = ElegantNumber(0),
                                                 .max = ElegantNumber(5), .dense = true }));
        left->addStretch();

        right->addWidget(new ElegantChoiceChips<QString>({ .options = formsGalleryDays(5), .values = QSet<QString> { "Mon", "Wed" },
                                                           .onChangedMulti = [](const QSet<QString>&) { },
                                                           .actionLabel = QStringLiteral("Edit"), .onAction = [] { } }));
        auto compactOptions = formsGalleryDays(4);
        compactOptions[2].enabled = false;
        compactOptions[0].detail = QStringLiteral("9 am");
        right->addWidget(new ElegantChoiceChips<QString>({ .options = compactOptions, .value = QStringLiteral("Mon"),
                                                           .onChanged = [](const QString&) { }, .compact = true }));
        auto* collapsed = new ElegantChoiceChips<QString>({ .options = formsGalleryDays(8), .value = QStringLiteral("Thu"),
                                                            .onChanged = [](const QString&) { } });
        right->addWidget(collapsed);
        collapsed->setExpanded(true);
        auto* searchable = new ElegantChoiceChips<QString>({ .options = formsGalleryDays(8), .values = QSet<QString> { "Sun" },
                                                             .onChangedMulti = [](const QSet<QString>&) { },
                                                             .searchable = true, .onAdd = [](const QString&) { } });
        right->addWidget(searchable);
        right->addWidget(new ElegantChoiceChips<QString>({ .options = formsGalleryDays(6), .values = QSet<QString> { "Tue", "Fri" },
                                                           .onChangedMulti = [](const QSet<QString>&) { },
                                                           .searchable = true, .inlineSearch = true }));
        right->addWidget(new ElegantChoiceChips<QString>({ .options = formsGalleryDays(3), .value = QStringLiteral("Tue"),
                                                           .enabled = false }));
        right->addStretch();

        QVERIFY(testing_kit::showAt(&page, QSize(1100, 720)));
        searchable->setSearchText(QStringLiteral("Team"));
        testing_kit::settleAnimations();
        testing_kit::saveShot(&page, dark ? QStringLiteral("kit_forms_dark") : QStringLiteral("kit_forms_light"));
        QVERIFY(collapsed->isExpanded());
    }
};

QUENBY_TEST(FormsGalleryTest)
#include "kit_forms_gallery.moc"
