#include "test_registry.h"

#include "widgets/artifact_panel/publish_sheet_rules.h"

#include <QTest>

namespace {

// One letter per platform row (X, LinkedIn, Instagram, Facebook): y eligible, n not eligible.
QString publishTestEligibility(const QList<PublishTarget>& rows)
{
    QString out;
    for (const PublishTarget& row : rows)
        out += row.supported ? QLatin1Char('y') : QLatin1Char('n');
    return out;
}

} // namespace

class PublishTargetsTest : public QObject {
    Q_OBJECT

private slots:
    void baseRowsByFormat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("eligibility");
        QTest::addColumn<QStringList>("reasons");
        const QString spreadsheet = QStringLiteral("Nothing posts a spreadsheet");
        const QString audio = QStringLiteral("Nothing posts audio on its own");
        const QString docs = QStringLiteral("Doesn't take documents");
        const QString visual = QStringLiteral("Needs a picture or video");
        QTest::newRow("markdown") << "markdown" << "yyny" << QStringList {"", "", visual, ""};
        QTest::newRow("csv") << "csv" << "nnnn" << QStringList {spreadsheet, spreadsheet, spreadsheet, spreadsheet};
        QTest::newRow("xlsx") << "xlsx" << "nnnn" << QStringList {spreadsheet, spreadsheet, spreadsheet, spreadsheet};
        QTest::newRow("image") << "image" << "yyyy" << QStringList {"", "", "", ""};
        QTest::newRow("video") << "video" << "yyyy" << QStringList {"", "", "", ""};
        QTest::newRow("audio") << "audio" << "nnnn" << QStringList {audio, audio, audio, audio};
        QTest::newRow("pdf") << "pdf" << "nynn" << QStringList {docs, "", visual, visual};
        QTest::newRow("docx") << "docx" << "nynn" << QStringList {docs, "", visual, visual};
        QTest::newRow("pptx") << "pptx" << "nynn" << QStringList {docs, "", visual, visual};
        QTest::newRow("deck") << "deck" << "nynn"
                              << QStringList {docs, "", "Needs one picture per slide", "Needs one picture per slide"};
        QTest::newRow("magazine") << "magazine" << "nynn"
                                  << QStringList {docs, "", "Needs one picture per page", "Needs one picture per page"};
    }
    void baseRowsByFormat()
    {
        QFETCH(QString, format);
        QFETCH(QString, eligibility);
        QFETCH(QStringList, reasons);
        const QList<PublishTarget> rows = publishBaseTargets(format);
        QCOMPARE(rows.size(), 4);
        QStringList platforms;
        QStringList seen;
        for (const PublishTarget& row : rows) {
            platforms << row.platform;
            seen << row.reason.value_or(QString());
        }
        QCOMPARE(platforms, (QStringList {"twitter", "linkedin", "instagram", "facebook"}));
        QCOMPARE(publishTestEligibility(rows), eligibility);
        QCOMPARE(seen, reasons);
        // Only markdown offers media, and only its Instagram row is unlocked by them.
        QCOMPARE(publishOffersMedia(rows), format == QLatin1String("markdown"));
        QCOMPARE(publishTestEligibility(publishTargetsFor(format, true)),
                 format == QLatin1String("markdown") ? QStringLiteral("yyyy") : eligibility);
    }

    void decksAndMagazinesReachLinkedInThroughAnExport()
    {
        const QList<PublishTarget> deck = publishTargets(DocumentFormat::deck);
        QCOMPARE(deck.at(1).via, (PublishVia {"/documents/deck/:fileId/export", "pptx"}));
        const QList<PublishTarget> magazine = publishTargetsWithMedia(DocumentFormat::magazine);
        QCOMPARE(magazine.at(1).via, (PublishVia {"/documents/magazine/:fileId/export", "pdf"}));
        for (int i = 0; i < kDocumentFormatCount; ++i) {
            const auto format = DocumentFormat(i);
            for (const PublishTarget& row : publishTargets(format))
                QVERIFY(row.via.has_value() == ((format == DocumentFormat::deck || format == DocumentFormat::magazine)
                                                && row.platform == QLatin1String("linkedin")));
        }
    }

    void mediaRules_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<int>("pictures");
        QTest::addColumn<int>("videos");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("nothing picked") << "linkedin" << 0 << 0 << "";
        QTest::newRow("linkedin one") << "linkedin" << 1 << 0 << "";
        QTest::newRow("linkedin two") << "linkedin" << 2 << 0 << "Takes one picture or video";
        QTest::newRow("x video and picture") << "twitter" << 1 << 1 << "Takes one video on its own, or up to 4 pictures";
        QTest::newRow("facebook video and picture") << "facebook" << 1 << 1 << "Takes one video on its own, or up to 10 pictures";
        QTest::newRow("x video alone") << "twitter" << 0 << 1 << "";
        QTest::newRow("x five pictures") << "twitter" << 5 << 0 << "Takes up to 4 pictures or videos";
        QTest::newRow("instagram five pictures") << "instagram" << 5 << 0 << "";
        QTest::newRow("instagram video and picture") << "instagram" << 1 << 1 << "";
        QTest::newRow("instagram eleven") << "instagram" << 11 << 0 << "Takes up to 10 pictures or videos";
        QTest::newRow("unknown platform") << "mastodon" << 20 << 3 << "";
    }
    void mediaRules()
    {
        QFETCH(QString, platform);
        QFETCH(int, pictures);
        QFETCH(int, videos);
        QFETCH(QString, refusal);
        QCOMPARE(mediaRuleRefusal(platform, pictures, videos).value_or(QString()), refusal);
    }

    void accountsResolve()
    {
        // LinkedIn counts through a community account; a product walk passes over other states and
        // stops at the first connected or waiting one.
        const QList<OAuthConnection> connections {{"twitter", false}, {"linkedinCommunity", true}, {"twitter", true}};
        const QList<ProductConnection> products {{"meta_instagram", false, "expired"},
                                                 {"meta_instagram", true, "connected"},
                                                 {"meta_facebook", false, "pending_assets"},
                                                 {"meta_facebook", true, "connected"}};
        const auto accounts = resolvePublishAccounts(connections, products);
        QCOMPARE(accounts.value("twitter"), PublishAccountState::connected);
        QCOMPARE(accounts.value("linkedin"), PublishAccountState::connected);
        QCOMPARE(accounts.value("instagram"), PublishAccountState::connected);
        QCOMPARE(accounts.value("facebook"), PublishAccountState::needsPage);
        const auto none = resolvePublishAccounts({{"linkedin", false}}, {{"meta_instagram", false, "expired"}});
        QCOMPARE(none.value("linkedin"), PublishAccountState::notConnected);
        QCOMPARE(none.value("instagram"), PublishAccountState::notConnected);
        QCOMPARE(none.value("facebook"), PublishAccountState::notConnected);
    }

    void rowNotesAndSelectable_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QString>("check"); // ready, failed, loading
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("selectable");
        // Markdown rows; accounts: X connected, LinkedIn missing, Instagram connected, Facebook needs a Page.
        QTest::newRow("x ready") << "twitter" << false << "ready" << "" << true;
        QTest::newRow("linkedin missing") << "linkedin" << false << "ready" << "Connect LinkedIn first" << false;
        QTest::newRow("instagram locked") << "instagram" << false << "ready" << "Needs a picture or video" << false;
        QTest::newRow("instagram unlocked") << "instagram" << true << "ready" << "" << true;
        QTest::newRow("facebook page") << "facebook" << false << "ready" << "Add a Facebook Page first" << false;
        QTest::newRow("failed check says nothing") << "linkedin" << false << "failed" << "" << false;
        QTest::newRow("failed check keeps reasons") << "instagram" << false << "failed" << "Needs a picture or video" << false;
        QTest::newRow("loading not selectable") << "twitter" << false << "loading" << "Connect X first" << false;
    }
    void rowNotesAndSelectable()
    {
        QFETCH(QString, platform);
        QFETCH(bool, picked);
        QFETCH(QString, check);
        QFETCH(QString, note);
        QFETCH(bool, selectable);
        PublishRowContext context;
        context.accountsReady = check == QLatin1String("ready");
        context.accountsFailed = check == QLatin1String("failed");
        if (check != QLatin1String("loading"))
            context.accounts = {{"twitter", PublishAccountState::connected},
                                {"instagram", PublishAccountState::connected},
                                {"facebook", PublishAccountState::needsPage}};
        PublishTarget row;
        for (const PublishTarget& candidate : publishTargetsFor(QStringLiteral("markdown"), picked))
            if (candidate.platform == platform)
                row = candidate;
        QCOMPARE(publishRowNote(row, context).value_or(QString()), note);
        QCOMPARE(publishRowSelectable(row, context), selectable);
    }

    void mediaRefusalBlocksRow()
    {
        PublishRowContext context;
        context.accountsReady = true;
        context.accounts = {{"linkedin", PublishAccountState::connected}};
        context.mediaRefusal = mediaRuleRefusal(QStringLiteral("linkedin"), 2, 0);
        const PublishTarget linkedin = publishBaseTargets(QStringLiteral("markdown")).at(1);
        QCOMPARE(publishRowNote(linkedin, context), std::optional<QString>(QStringLiteral("Takes one picture or video")));
        QVERIFY(!publishRowSelectable(linkedin, context));
    }

    void instruction_data()
    {
        QTest::addColumn<QStringList>("platforms");
        QTest::addColumn<int>("media");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("instruction");
        QTest::newRow("one") << QStringList {"linkedin"} << 0 << "" << "Publish this to LinkedIn.";
        QTest::newRow("tick order, media, note")
                << QStringList {"twitter", "facebook"} << 2 << "  mention the launch date "
                << "Publish this to X and Facebook. Post it with the 2 pictures or videos I picked. Note: mention the launch date";
        QTest::newRow("three with one picture")
                << QStringList {"facebook", "twitter", "linkedin"} << 1 << "   "
                << "Publish this to Facebook, X, and LinkedIn. Post it with the 1 picture or video I picked.";
        QTest::newRow("unknown key") << QStringList {"mastodon"} << 0 << "" << "Publish this to mastodon.";
    }
    void instruction()
    {
        QFETCH(QStringList, platforms);
        QFETCH(int, media);
        QFETCH(QString, note);
        QFETCH(QString, instruction);
        QCOMPARE(composePublishInstruction(platforms, media, note), instruction);
    }

    void joinWithAnd()
    {
        QCOMPARE(publishJoinWithAnd({}), QString());
        QCOMPARE(publishJoinWithAnd({"X"}), QStringLiteral("X"));
        QCOMPARE(publishJoinWithAnd({"X", "LinkedIn", "Instagram", "Facebook"}),
                 QStringLiteral("X, LinkedIn, Instagram, and Facebook"));
    }
};

QUENBY_TEST(PublishTargetsTest)
#include "publish_targets_test.moc"
