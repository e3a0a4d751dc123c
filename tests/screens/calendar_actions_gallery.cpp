#include "home_gallery.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "widgets/calendar/calendar_meeting_parts.h"
#include "widgets/calendar/calendar_row_actions.h"
#include "widgets/calendar/conversations_about_scope.h"

#include <QJsonDocument>
#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

QJsonValue calendarGalleryJson(const char* text)
{
    return QJsonDocument::fromJson("[" + QByteArray(text).replace('\'', '"') + "]").array().at(0);
}

ActionRef calendarGalleryAction(const char* text)
{
    return ActionRef::tryParse(calendarGalleryJson(text)).value();
}

} // namespace

// A calendar row with its chips, waiting decisions and meeting parts, in both themes (written only when
// QUENBY_SHOTS_DIR is set).
class CalendarActionsGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase()
    {
        ActiveTheme::instance().setDark(false, false);
        ConversationsAboutScope::setLoader({});
    }

    void shots_data() { testing_kit::addThemeRows(); }
    void shots()
    {
        QFETCH(bool, dark);
        ActiveTheme::instance().setDark(dark, false);
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR not set");
        ConversationsAboutScope::setLoader([](QStringList) -> QCoro::Task<ConversationsAboutMap> {
            co_return parseConversationsAbout(calendarGalleryJson(
                "{'items':{'e1':[{'verb':'propose','thing':'event','conversations':[{'id':'c1','createdAt':'2025-03-01T10:00:00Z'},"
                "{'id':'c2','createdAt':'2025-03-04T15:05:00Z','madeDocument':true},{'id':'c3','createdAt':'2025-03-02T10:00:00Z'}]},"
                "{'verb':'look-into','thing':'research','conversations':[{'id':'c4','createdAt':'2025-02-01T10:00:00Z'}]}]}}"));
        });

        home_gallery::Ground page;
        auto* list = new QWidget;
        auto* column = home_gallery::column(list, 24, 14);
        new QVBoxLayout(&page);
        auto* scope = new ConversationsAboutScope({ QStringLiteral("e1"), QStringLiteral("e2") }, list, &page);
        page.layout()->setContentsMargins(0, 0, 0, 0);
        page.layout()->addWidget(scope);

        const ItemRef row { QStringLiteral("e1"), QStringLiteral("calendar_event") };
        column->addWidget(home_gallery::caption(QStringLiteral("ACTIONS: OPEN CHIP IN PLACE, DONE STAMP, PLAIN CHIPS")));
        column->addWidget(new CalendarRowActions(
            { .actions = { calendarGalleryAction("{'verb':'propose','thing':'event','pair':{'verb':'propose','thing':'event'},"
                                                 "'target':{'kind':'route','route':'/x'}}"),
                           calendarGalleryAction("{'verb':'edit','thing':'event','target':{'kind':'route','route':'/x'}}"),
                           calendarGalleryAction("{'verb':'send','thing':'sms','done':{'line':'Texted Ana'},"
                                                 "'target':{'kind':'route','route':'/x'}}"),
                           calendarGalleryAction("{'verb':'reply','target':{'kind':'pendingAction','id':'p'}}") },
              .row = row }));

        column->addWidget(home_gallery::caption(QStringLiteral("READY COUNT WITH OPEN CHIPS")));
        column->addWidget(new CalendarRowActions({ .readyCount = 3, .row = row, .title = QStringLiteral("Supplier call") }));

        column->addWidget(home_gallery::caption(QStringLiteral("WAITING DECISIONS, FOLDED")));
        QList<DecisionRef> decisions;
        for (const char* id : { "p1", "p2", "p3" })
            decisions.append(DecisionRef::tryParse(calendarGalleryJson(
                qPrintable(QStringLiteral("{'pendingActionId':'%1','label':'Send the follow-up %1','why':'Ana asked for the notes',"
                                          "'route':'/calendar'}").arg(id)))).value());
        column->addWidget(new CalendarRowActions({ .decisions = decisions, .row = row, .title = QStringLiteral("Supplier call") }));

        column->addWidget(home_gallery::caption(QStringLiteral("ATTENDEES AND OUTCOME PROMPT")));
        TrackedEvent event;
        event.title = QStringLiteral("Supplier call");
        event.people = { CalendarPerson { .email = "ana@acme.io", .name = QStringLiteral("Ana Lopez"), .company = QStringLiteral("Acme"),
                                          .role = std::nullopt, .route = QStringLiteral("/people/ana") },
                         CalendarPerson { .email = "bo@x.io", .name = std::nullopt, .company = std::nullopt, .role = std::nullopt,
                                          .route = std::nullopt },
                         CalendarPerson { .email = "cy@x.io", .name = QStringLiteral("Cy"), .company = std::nullopt, .role = std::nullopt,
                                          .route = std::nullopt } };
        column->addWidget(new CalendarPeopleChips(event.people));
        column->addWidget(new CalendarOutcomePrompt(event));
        column->addStretch(1);
        QTRY_VERIFY(scope->generation() >= 1 && !scope->byItem()->isEmpty());
        QVERIFY(testing_kit::showAt(&page, QSize(560, 560)));
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        testing_kit::saveShot(&page, QStringLiteral("calendar_actions_row") + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
    }
};

QUENBY_TEST(CalendarActionsGalleryTest)

#include "calendar_actions_gallery.moc"
