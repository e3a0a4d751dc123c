#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "widgets/pending_action/card_field_editors.h"

#include <QJsonDocument>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

class FieldEditorsGalleryGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bg(this));
    }
};

QList<CardFieldV1> fieldEditorsGalleryFields(const char* json)
{
    const std::optional<CardV1> card = CardV1::fromJson(QJsonDocument::fromJson(
        QByteArray(R"({"version": 1, "headline": "H", "action": {"label": "Send e-mail"}, "fields": )") + json + "}").object());
    if (!card)
        qFatal("the gallery card does not read");
    return card->fields;
}

// Text, long text, money, e-mail and phone, valid.
const char* const kFieldEditorsText = R"([
    {"key": "subject", "kind": "text", "label": "Subject", "value": "New delivery date", "why": "Their last e-mail asked for it", "inferred": true},
    {"key": "body", "kind": "longtext", "label": "Message", "value": "Hello Mira,\n\nThe order now arrives on Thursday. Could you confirm?", "writeOnDemand": true, "hint": "Signed with your usual sign-off"},
    {"key": "amount", "kind": "money", "label": "Amount", "currency": "EUR", "value": "1500.50"},
    {"key": "email", "kind": "text", "format": "email", "label": "Reply to", "value": "orders@harbour.example"},
    {"key": "phone", "kind": "text", "format": "phone", "label": "Phone", "value": "919876543210"}])";

// Choices, a people list, a switch and read-only fields.
const char* const kFieldEditorsChoice = R"([
    {"key": "to", "kind": "person", "label": "To", "multiple": true, "allowNew": true, "keyedBy": "email",
     "value": ["mira@harbour.example", "ops@harbour.example"],
     "options": [{"value": "mira@harbour.example", "label": "Mira Holm", "hint": "Harbour Supplies"},
                 {"value": "list:team", "label": "Delivery team"}]},
    {"key": "tone", "kind": "choice", "label": "Tone", "value": "warm",
     "options": [{"value": "warm", "label": "Warm", "hint": "Friendly"}, {"value": "brief", "label": "Brief"}, {"value": "formal", "label": "Formal"}]},
    {"key": "mailbox", "kind": "choice", "label": "Send from", "display": "Pick a mailbox",
     "options": [{"value": "a", "label": "Sales"}, {"value": "b", "label": "Support"}, {"value": "c", "label": "Billing"},
                 {"value": "d", "label": "Orders"}, {"value": "e", "label": "Founders"}, {"value": "f", "label": "Press"}]},
    {"key": "urgent", "kind": "switch", "label": "Mark as urgent", "value": "true", "inferred": true},
    {"key": "owner", "kind": "person", "label": "Owner", "display": "Dana Kim", "readOnly": true}])";

// The cadence and a date.
const char* const kFieldEditorsWhen = R"([
    {"key": "every", "kind": "cadence", "label": "Every", "zone": "America/New_York", "value": "{\u0022days\u0022: [1, 3, 5], \u0022time\u0022: \u002209:30\u0022}", "why": "You check stock on these days"},
    {"key": "daily", "kind": "cadence", "label": "Reminder", "value": "{\u0022days\u0022: [], \u0022time\u0022: \u002218:00\u0022}"},
    {"key": "day", "kind": "date", "label": "Delivery date", "value": "2026-03-05", "zone": "Europe/Oslo", "inferred": true}])";

} // namespace

// The card's field editors: each kind, valid and marked invalid, the action tag and the refusal notice.
class CardFieldEditorsGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }
    void gallery_data() { testing_kit::addThemeRows(); }
    void gallery();
};

void CardFieldEditorsGalleryTest::gallery()
{
    QFETCH(bool, dark);
    ActiveTheme::instance().setDark(dark, false);
    testing_kit::FakeMotion motion;
    const QString suffix = dark ? QStringLiteral("_dark") : QStringLiteral("_light");

    const auto shoot = [&](const QString& name, QWidget* content) {
        FieldEditorsGalleryGround ground;
        auto* column = new QVBoxLayout(&ground);
        column->setContentsMargins(24, 24, 24, 24);
        column->addWidget(content);
        column->addStretch(1);
        QVERIFY(testing_kit::showAt(&ground, QSize(560, 1400)));
        motion.settle();
        QVERIFY(testing_kit::drainEvents());
        ground.resize(560, column->sizeHint().height());
        QVERIFY(testing_kit::drainEvents());
        motion.settle();
        testing_kit::saveShot(&ground, name + suffix);
    };
    const auto block = [](const char* json, EditsMap edits = {}) {
        return new CardFieldsBlock({ true, fieldEditorsGalleryFields(json), {}, std::move(edits) });
    };

    shoot(QStringLiteral("card_fields_text"), block(kFieldEditorsText));
    EditsMap invalid;
    for (const char* key : { "subject", "amount", "email", "phone" })
        invalid.insert(QString::fromLatin1(key), std::nullopt);
    shoot(QStringLiteral("card_fields_text_invalid"), block(kFieldEditorsText, invalid));
    shoot(QStringLiteral("card_fields_choice"), block(kFieldEditorsChoice));
    EditsMap emptied;
    emptied.insert(QStringLiteral("to"), std::nullopt);
    shoot(QStringLiteral("card_fields_choice_invalid"), block(kFieldEditorsChoice, emptied));
    shoot(QStringLiteral("card_fields_when"), block(kFieldEditorsWhen));

    auto* tags = new QWidget;
    auto* tagColumn = new QVBoxLayout(tags);
    tagColumn->setContentsMargins(0, 0, 0, 0);
    const std::optional<CardV1> card = CardV1::fromJson(QJsonDocument::fromJson(
        R"({"version": 1, "headline": "H", "fields": [], "action": {"label": "Send e-mail"}})").object());
    tagColumn->addWidget(cardActionTag(*card));
    tagColumn->addWidget(editRefusalNotice(QStringLiteral("I couldn't use your last change: the supplier's address bounced, so I kept the old one.")));
    shoot(QStringLiteral("card_fields_tag_notice"), tags);
}

QUENBY_TEST(CardFieldEditorsGalleryTest)

#include "card_field_editors_gallery.moc"
