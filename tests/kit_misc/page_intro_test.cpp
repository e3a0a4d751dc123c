#include "test_registry.h"
#include "widget_helpers.h"

#include "services/chat/chat_service.h"
#include "state/floating_composer_session.h"
#include "theme/ui/elegant/buttons/follow_up_link.h"
#include "theme/ui/elegant/surfaces/page_intro_card.h"
#include "widgets/page_intro/page_intro_phone_line.h"
#include "shell/page_help_from_intro.h"
#include "toolkit/app_scope.h"
#include "toolkit/preferences.h"

#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// A flag store that cannot be read (and optionally cannot be written), counting the writes it saw.
class IntroBrokenStore : public PageIntroFlagStore {
public:
    bool readFails = true;
    bool writeFails = true;
    int writes = 0;
    std::optional<bool> read(const QString&) override
    {
        if (readFails)
            throw std::runtime_error("store unavailable");
        return std::nullopt;
    }
    void write(const QString&, bool) override
    {
        ++writes;
        if (writeFails)
            throw std::runtime_error("store unavailable");
    }
};

PageIntroCardParams introParams(const QString& id)
{
    PageIntroCardParams params;
    params.id = id;
    params.title = QStringLiteral("Calendar");
    params.description = QStringLiteral("Everything that is coming up, and what I am preparing for it.");
    params.kicker = QStringLiteral("What is on your");
    params.example = QStringLiteral("the supplier call on Tuesday");
    return params;
}

} // namespace

class PageIntroTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        Preferences::instance().useFile(dir_.filePath(QStringLiteral("prefs-%1.ini").arg(++run_)));
        PageIntroFlagStore::install(nullptr);
        PageIntroPhoneLine::setComposerAlwaysRule({});
        PageIntroPhoneLine::setHelpOpener({});
    }
    void cleanupTestCase()
    {
        Preferences::instance().useFile(QString());
        PageIntroFlagStore::install(nullptr);
        PageIntroPhoneLine::setComposerAlwaysRule({});
        PageIntroPhoneLine::setHelpOpener({});
    }

    void keysAndQuestion()
    {
        QCOMPARE(PageIntroCard::dismissedPrefsKey(QStringLiteral("calendar")), QStringLiteral("pageIntroCard.dismissed.calendar"));
        QCOMPARE(PageIntroCard::seenPrefsKey(QStringLiteral("calendar")), QStringLiteral("pageIntroCard.seen.calendar"));
        QCOMPARE(PageIntroPhoneLine::askQuestion(QStringLiteral("Calendar")),
                 QStringLiteral("What can I do on the \"Calendar\" page?"));
        QVERIFY(PageIntroPhoneLine::isHelpPath(QStringLiteral("/help")));
        QVERIFY(PageIntroPhoneLine::isHelpPath(QStringLiteral("/help/topics")));
        QVERIFY(!PageIntroPhoneLine::isHelpPath(QStringLiteral("/helpers")));
    }

    // Hidden on this page for good (a new card, as after a restart, reads it back), not on others.
    void dismissIsRememberedPerPage()
    {
        {
            QWidget page;
            auto* column = new QVBoxLayout(&page);
            auto* card = new PageIntroCard(introParams(QStringLiteral("calendar")));
            column->addWidget(card);
            column->addStretch();
            QVERIFY(card->dismissed().has_value());
            QCOMPARE(*card->dismissed(), false);
            QVERIFY(testing_kit::showAt(&page, QSize(1000, 400)));
            QVERIFY(card->isVisible());
            QVERIFY(card->height() > PageIntroCard::kGapBelow);
            testing_kit::click(card->dismissButton());
            QCOMPARE(card->dismissed(), std::optional<bool>(true));
            QVERIFY(!card->isVisible());
            QCOMPARE(card->heightForWidth(1000), 0);
        }
        QCOMPARE(Preferences::instance().boolValue(PageIntroCard::dismissedPrefsKey(QStringLiteral("calendar"))),
                 std::optional<bool>(true));
        PageIntroCard again(introParams(QStringLiteral("calendar")));
        QCOMPARE(again.dismissed(), std::optional<bool>(true));
        QCOMPARE(again.sizeHint(), QSize(0, 0));
        PageIntroCard other(introParams(QStringLiteral("reports")));
        QCOMPARE(other.dismissed(), std::optional<bool>(false));
    }

    // Unreadable store: the card shows; a failed write still hides it for now and stores nothing.
    void brokenStore()
    {
        auto store = std::make_shared<IntroBrokenStore>();
        PageIntroFlagStore::install(store);
        PageIntroCard card(introParams(QStringLiteral("calendar")));
        QCOMPARE(card.dismissed(), std::optional<bool>(false));
        card.dismiss();
        QCOMPARE(card.dismissed(), std::optional<bool>(true));
        QCOMPARE(store->writes, 1);
        PageIntroFlagStore::install(nullptr);
        PageIntroCard next(introParams(QStringLiteral("calendar")));
        QCOMPARE(next.dismissed(), std::optional<bool>(false));
    }

    void blankKickerAndExample()
    {
        PageIntroCardParams params = introParams(QStringLiteral("x"));
        params.kicker = QStringLiteral("   ");
        params.example = QStringLiteral("  ");
        params.title = QStringLiteral("Reports of every kind that the business keeps about its week");
        PageIntroCard card(params);
        QVERIFY(!card.hasKicker());
        QVERIFY(!card.hasExample());
        const auto narrow = card.layOut(300, false);
        QVERIFY(narrow.kickerLines.isEmpty());
        QVERIFY(narrow.exampleLines.isEmpty());
        QCOMPARE(narrow.titleLines.size(), 2); // as given, up to two lines
        QVERIFY(narrow.titleLines.first().startsWith(QStringLiteral("Reports")));
        QVERIFY(narrow.rule.isEmpty());

        PageIntroCard withKicker(introParams(QStringLiteral("y")));
        const auto wide = withKicker.layOut(1000, true);
        QCOMPARE(wide.kickerLines, QStringList { QStringLiteral("What is on your") });
        QCOMPARE(wide.titleLines, QStringList { QStringLiteral("CALENDAR") });
        QVERIFY(wide.exampleLines.join(' ').startsWith(QStringLiteral("e.g., the supplier call")));
        QCOMPARE(wide.rule.size(), QSizeF(1, 32));
        QCOMPARE(wide.rule.left() - wide.titleStack.right(), 20.0);
        QCOMPARE(wide.description.left() - wide.rule.right(), 20.0);
        QCOMPARE(wide.height, wide.band.height() + 20);
        // Narrow: the description goes under the title row, 8 below it.
        const auto folded = withKicker.layOut(360, false);
        QVERIFY(folded.description.top() >= folded.titleStack.bottom() + 8 - 0.01);
        QCOMPARE(folded.description.left(), 20.0);
    }

    void pageHelpFromIntroCard()
    {
        PageIntroCardParams params = introParams(QStringLiteral("a"));
        params.shortDescription = QStringLiteral("  Short help.  ");
        PageIntroCard withShort(params);
        QCOMPARE(pageHelpFromIntro(&withShort), std::optional<QString>(QStringLiteral("Short help.")));
        params.shortDescription = QStringLiteral("   ");
        params.description = QStringLiteral("  The body.  ");
        PageIntroCard bodyOnly(params);
        QCOMPARE(pageHelpFromIntro(&bodyOnly), std::optional<QString>(QStringLiteral("The body.")));
        params.shortDescription.reset();
        params.description = QStringLiteral(" ");
        PageIntroCard empty(params);
        QCOMPARE(pageHelpFromIntro(&empty), std::nullopt);
        QWidget notACard;
        QCOMPARE(pageHelpFromIntro(&notACard), std::nullopt);
        QCOMPARE(pageHelpFromIntro(nullptr), std::nullopt);
    }

    // Shown on the first visit only, whether or not the link was pressed.
    void phoneLineFirstVisitOnly()
    {
        PageIntroCardParams params = introParams(QStringLiteral("calendar"));
        params.shortDescription = QStringLiteral("What is coming up.");
        {
            PageIntroPhoneLine line(params, QStringLiteral("Calendar"));
            QCOMPARE(line.firstVisit(), std::optional<bool>(true));
            QCOMPARE(line.text(), QStringLiteral("What is coming up."));
            QVERIFY(testing_kit::showAt(&line, QSize(390, 200)));
            QVERIFY(line.link());
            QCOMPARE(line.link()->label(), QStringLiteral("More help"));
        }
        QCOMPARE(Preferences::instance().boolValue(PageIntroCard::seenPrefsKey(QStringLiteral("calendar"))),
                 std::optional<bool>(true));
        PageIntroPhoneLine later(params, QStringLiteral("Calendar"));
        QCOMPARE(later.firstVisit(), std::optional<bool>(false));
        QCOMPARE(later.heightForWidth(390), 0);

        // Unreadable store: shown, and nothing written.
        auto store = std::make_shared<IntroBrokenStore>();
        PageIntroFlagStore::install(store);
        PageIntroPhoneLine broken(params, QStringLiteral("Calendar"));
        QCOMPARE(broken.firstVisit(), std::optional<bool>(true));
        QCOMPARE(store->writes, 0);
        // Readable but not writable: shown, the failed write ignored.
        store->readFails = false;
        PageIntroPhoneLine unwritable(params, QStringLiteral("Calendar"));
        QCOMPARE(unwritable.firstVisit(), std::optional<bool>(true));
        QCOMPARE(store->writes, 1);
    }

    // "Ask Orlo about this page" seeds the question, or keeps a draft already there.
    void askOrloSeedsOrKeepsDraft()
    {
        PageIntroPhoneLine::setComposerAlwaysRule([](const QString&) { return true; });
        QWidget root;
        auto* scope = new AppScope(&root);
        auto* session = new FloatingComposerSession;
        scope->setModel<FloatingComposerSession>(session);
        auto* column = new QVBoxLayout(&root);
        auto* line = new PageIntroPhoneLine(introParams(QStringLiteral("p1")), QStringLiteral("Calendar"));
        column->addWidget(line);
        QVERIFY(testing_kit::showAt(&root, QSize(390, 300)));
        QVERIFY(line->link());
        QCOMPARE(line->link()->label(), QStringLiteral("Ask Orlo about this page"));
        const int before = session->focusRequests().value();
        line->link()->activate();
        QCOMPARE(session->draft(), QStringLiteral("What can I do on the \"Calendar\" page?"));
        QCOMPARE(session->focusRequests().value(), before + 1);

        session->setDraft(QStringLiteral("my own words"));
        line->link()->activate();
        QCOMPARE(session->draft(), QStringLiteral("my own words"));
        QCOMPARE(session->focusRequests().value(), before + 2);
    }

    void moreHelpOpensHelp()
    {
        QWidget* openedFor = nullptr;
        PageIntroPhoneLine::setHelpOpener([&](QWidget* context) { openedFor = context; });
        PageIntroPhoneLine line(introParams(QStringLiteral("p2")), QStringLiteral("Calendar"));
        QVERIFY(testing_kit::showAt(&line, QSize(390, 200)));
        testing_kit::click(line.link());
        QCOMPARE(openedFor, &line);
    }

private:
    QTemporaryDir dir_;
    int run_ = 0;
};

QUENBY_TEST(PageIntroTest)
#include "page_intro_test.moc"
