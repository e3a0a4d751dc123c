#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/buttons/elegant_dropdown_button.h"
#include "theme/ui/elegant/fields/elegant_radio_row.h"
#include "theme/ui/elegant/fields/elegant_secret_field.h"
#include "theme/ui/elegant/fields/elegant_segmented_control.h"
#include "theme/ui/elegant/lists/elegant_setting_row.h"
#include "theme/ui/elegant/fields/elegant_switch.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/time_of_day_field.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

class FieldsGalleryPage : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), AppTheme::bg(this)); }
};

} // namespace

// A sample page of the form controls in both themes; with QUENBY_SHOTS_DIR set it saves one shot per
// theme (kit_fields_light.png, kit_fields_dark.png).
class FieldsGalleryTest : public QObject {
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
        FieldsGalleryPage page;
        auto* columns = new QHBoxLayout(&page);
        columns->setContentsMargins(32, 32, 32, 32);
        columns->setSpacing(32);
        auto* left = new QVBoxLayout;
        auto* right = new QVBoxLayout;
        left->setSpacing(16);
        right->setSpacing(12);
        columns->addLayout(left, 1);
        columns->addLayout(right, 1);

        ElegantTextFieldParams name;
        name.label = QStringLiteral("Full name");
        name.initialValue = QStringLiteral("Ada Lovelace");
        name.helperText = QStringLiteral("As it appears on invoices");
        left->addWidget(new ElegantTextField(name));
        ElegantTextFieldParams email;
        email.label = QStringLiteral("E-mail");
        email.initialValue = QStringLiteral("ada@");
        email.errorText = QStringLiteral("Enter a valid e-mail address");
        left->addWidget(new ElegantTextField(email));
        ElegantTextFieldParams price;
        price.hint = QStringLiteral("0.00");
        price.prefixText = QStringLiteral("$");
        price.suffixText = QStringLiteral("per month");
        price.dense = true;
        left->addWidget(new ElegantTextField(price));
        ElegantTextFieldParams notes;
        notes.hint = QStringLiteral("Notes for the assistant");
        notes.maxLines = 3;
        notes.maxLength = 200;
        notes.initialValue = QStringLiteral("Prefer short replies.");
        left->addWidget(new ElegantTextField(notes));
        ElegantTextFieldParams disabled;
        disabled.label = QStringLiteral("Workspace");
        disabled.initialValue = QStringLiteral("Read only for members");
        disabled.enabled = false;
        left->addWidget(new ElegantTextField(disabled));
        ElegantSecretFieldParams key;
        key.label = QStringLiteral("API key");
        key.controller = new TextEditingController(QStringLiteral("sk-live-1234"), &page);
        left->addWidget(new ElegantSecretField(key));
        ElegantTextFieldParams title;
        title.inlineMode = true;
        title.inlineStyle = AppTheme::headingSmall();
        title.initialValue = QStringLiteral("Quarterly plan");
        left->addWidget(new ElegantTextField(title));
        left->addStretch(1);

        ElegantSegmentedControlParams range;
        range.options = { { 0, "Today", true }, { 1, "This week", true }, { 2, "This month", true } };
        range.value = 1;
        right->addWidget(new ElegantSegmentedControl(range), 0, Qt::AlignLeft);
        right->addWidget(new ElegantSegmentBar({ { 12, ElegantBarTone::ink, "positive" }, { 5, ElegantBarTone::inkSoft, "neutral" },
                                                 { 3, ElegantBarTone::negative, "negative" }, { 4, ElegantBarTone::outline, "not read" } }));
        auto* buttons = new QHBoxLayout;
        ElegantDropdownButtonParams feed;
        feed.label = QStringLiteral("Feed: ");
        feed.text = QStringLiteral("Everything");
        feed.onTap = [] { };
        buttons->addWidget(new ElegantDropdownButton(feed));
        ElegantDropdownButtonParams sort = feed;
        sort.label.reset();
        sort.text = QStringLiteral("Newest first");
        sort.pill = true;
        sort.height = 32;
        sort.icon = QChar(0xE0F9);
        auto* pill = new ElegantDropdownButton(sort, &page);
        buttons->addWidget(pill);
        buttons->addStretch(1);
        right->addLayout(buttons);
        TimeOfDayFieldParams time;
        time.hour = 14;
        time.minute = 30;
        right->addWidget(new TimeOfDayField(time));
        ElegantRadioRowParams ask;
        ask.label = QStringLiteral("Ask me first");
        ask.description = QStringLiteral("The assistant drafts and waits for your approval");
        ask.selected = true;
        ask.badge = QStringLiteral("Recommended");
        ask.onTap = [] { };
        right->addWidget(new ElegantRadioRow(ask));
        ElegantRadioRowParams auto_ = ask;
        auto_.label = QStringLiteral("Act on its own");
        auto_.description.reset();
        auto_.badge.reset();
        auto_.selected = false;
        auto_.icon = QChar(0xE193);
        right->addWidget(new ElegantRadioRow(auto_));
        ElegantRadioRowParams check = auto_;
        check.checkbox = true;
        check.selected = true;
        check.label = QStringLiteral("Copy me on replies");
        check.icon.reset();
        check.enabled = false;
        right->addWidget(new ElegantRadioRow(check));
        ElegantSwitchParams digest;
        digest.value = true;
        digest.label = QStringLiteral("Weekly digest");
        digest.onChanged = [](bool) { };
        right->addWidget(new ElegantSwitch(digest));
        ElegantSwitchParams offSwitch = digest;
        offSwitch.value = false;
        offSwitch.label = QStringLiteral("Sound");
        right->addWidget(new ElegantSwitch(offSwitch));
        ElegantSettingRowParams zone;
        zone.icon = QChar(0xE0F9);
        zone.title = QStringLiteral("Time zone");
        zone.value = QStringLiteral("Europe/Dublin");
        zone.description = QStringLiteral("Every time you see is shown in this zone");
        zone.onTap = [] { };
        right->addWidget(new ElegantSettingRow(zone, &page));
        ElegantSettingRowParams lock = zone;
        lock.title = QStringLiteral("App lock");
        lock.description = QStringLiteral("Ask for your sign-in after 5 minutes away");
        ElegantSwitchParams lockSwitch;
        lockSwitch.value = true;
        lock.control = new ElegantSwitch(lockSwitch);
        right->addWidget(new ElegantSettingRow(lock, &page));
        right->addStretch(1);

        QVERIFY(testing_kit::showAt(&page, QSize(1000, 820)));
        QVERIFY(pill->isVisible());
        testing_kit::saveShot(&page, dark ? QStringLiteral("kit_fields_dark") : QStringLiteral("kit_fields_light"));
    }
};
QUENBY_TEST(FieldsGalleryTest)

#include "kit_fields_gallery.moc"
