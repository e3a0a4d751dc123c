#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "toolkit/fake_clock.h"
#include "widgets/calendar/calendar_grid.h"
#include "widgets/chat/link_cards.h"
#include "widgets/markdown/unified_markdown_widget.h"

#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

class MarkdownGalleryGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bg(this));
    }
};

const char* kMarkdownGalleryAnswer = R"(## Weekly summary

Sales rose **12%** against last week, led by the *spring menu*. See the [full report](https://example.com/report) or run `export --csv` for raw numbers.

3. Call the flour supplier
4. Confirm Saturday staff
5. Post the new menu

- [x] Invoices sent
- [ ] Reorder boxes

| Channel | Orders | Share |
|---|--:|--:|
| Web | 182 | 61% |
| Walk-in | 117 | 39% |

```python
def total(orders):  # sum of the week
    return sum(o.amount for o in orders if o.paid)
```

> Customers asked twice about gluten-free options.

---

**Relevance to goals**: 8/10
**Why This Matters**: repeat buyers drive most of the growth,
so keeping Saturday stocked matters.

https://example.com/articles/2026/spring-menu-launch-results-and-next-steps

[Call the bank](/tasks/42)

```viz:stats
[{"label":"Orders","value":299,"delta":"+32"},{"label":"Average basket","value":"$18.40"}]
```
)";

const char* kMarkdownGalleryPaper = R"(# Opening plan

Body text in the paper look reads like a printed page, with `inline code` and a [link](https://example.com).

## Next steps

> [!WARNING]
> Back up the price list before changing it.

> [!TIP]
> Bundle the pastries with coffee.

> 💡 Try a loyalty card for weekday mornings.

> A plain quote from the last team meeting.

- [x] Lease signed
- [ ] Sign installed

```json
{"opening": "2026-05-01", "staff": 4}
```

### Owner notes

---

Last line.
)";

} // namespace

// Screens of the markdown view: a chat answer with every special block, and the paper look (written only
// when QUENBY_SHOTS_DIR is set).
class MarkdownGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase()
    {
        ActiveTheme::instance().setDark(false, false);
        LinkCardHooks::reset();
    }

    void answer_data() { testing_kit::addThemeRows(); }
    void answer()
    {
        QFETCH(bool, dark);
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR is not set");
        ActiveTheme::instance().setDark(dark, false);
        LinkCardHooks::instance().fetch = [](LinkKind, QString, QString) -> QCoro::Task<std::optional<EntityLinkDisplay>> {
            co_return EntityLinkDisplay{QStringLiteral("Call the bank"), QStringLiteral("Pending - due 1 Jul")};
        };
        MarkdownGalleryGround page;
        auto* column = new QVBoxLayout(&page);
        column->setContentsMargins(24, 16, 24, 16);
        UnifiedMarkdownOptions options;
        options.variant = MarkdownWidgetVariant::conversation;
        column->addWidget(new UnifiedMarkdownWidget(QString::fromUtf8(kMarkdownGalleryAnswer), options));
        column->addStretch(1);
        QVERIFY(testing_kit::showAt(&page, QSize(640, 1500)));
        QVERIFY(testing_kit::drainEvents());
        testing_kit::settleAnimations();
        testing_kit::saveShot(&page, dark ? QStringLiteral("markdown_answer_dark") : QStringLiteral("markdown_answer_light"));
    }

    void paper_data() { testing_kit::addThemeRows(); }
    void paper()
    {
        QFETCH(bool, dark);
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR is not set");
        ActiveTheme::instance().setDark(dark, false);
        MarkdownGalleryGround page;
        auto* column = new QVBoxLayout(&page);
        column->setContentsMargins(24, 16, 24, 16);
        UnifiedMarkdownOptions options;
        options.variant = MarkdownWidgetVariant::standard;
        options.paper = true;
        column->addWidget(new UnifiedMarkdownWidget(QString::fromUtf8(kMarkdownGalleryPaper), options));
        column->addStretch(1);
        QVERIFY(testing_kit::showAt(&page, QSize(640, 1300)));
        QVERIFY(testing_kit::drainEvents());
        testing_kit::settleAnimations();
        testing_kit::saveShot(&page, dark ? QStringLiteral("markdown_paper_dark") : QStringLiteral("markdown_paper_light"));
    }

    void calendar_data() { testing_kit::addThemeRows(); }
    void calendar()
    {
        QFETCH(bool, dark);
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR is not set");
        ActiveTheme::instance().setDark(dark, false);
        FakeClock clock(QDateTime(QDate(2025, 3, 12), QTime(9, 0), Qt::LocalTime).toUTC());
        auto event = [](int day, EventType type) {
            TrackedEvent e;
            e.date = QDateTime(QDate(2025, 3, day), QTime(10, 0));
            e.type = type;
            return e;
        };
        QList<TrackedEvent> events = {event(4, EventType::meeting), event(4, EventType::deadline), event(17, EventType::religious),
                                      event(21, EventType::taskDue)};
        for (int i = 0; i < 5; ++i)
            events << event(26, i % 2 ? EventType::meeting : EventType::milestone);
        MarkdownGalleryGround page;
        auto* column = new QVBoxLayout(&page);
        column->setContentsMargins(0, 16, 0, 16);
        column->setSpacing(16);
        CalendarGridInputs days;
        days.selectedDate = QDateTime(QDate(2025, 3, 20), QTime(0, 0));
        days.events = events;
        days.firstDate = QDate(2025, 3, 6);
        column->addWidget(new ElegantCalendarWidget(days, &clock));
        CalendarGridInputs months = days;
        auto* monthGrid = new ElegantCalendarWidget(months, &clock);
        monthGrid->cycleView();
        column->addWidget(monthGrid);
        auto* yearGrid = new ElegantCalendarWidget(months, &clock);
        yearGrid->cycleView();
        yearGrid->cycleView();
        column->addWidget(yearGrid);
        column->addStretch(1);
        QVERIFY(testing_kit::showAt(&page, QSize(460, 1080)));
        QVERIFY(testing_kit::drainEvents());
        testing_kit::saveShot(&page, dark ? QStringLiteral("calendar_grid_dark") : QStringLiteral("calendar_grid_light"));
    }
};

QUENBY_TEST(MarkdownGalleryTest)
#include "markdown_gallery.moc"
