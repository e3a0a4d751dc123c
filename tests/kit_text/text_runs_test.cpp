#include "test_registry.h"

#include "theme/ui/elegant/text/highlighted_text.h"
#include "theme/ui/elegant/text/linked_text.h"

#include <QTest>

using Runs = QList<HighlightRun>;
using Pieces = QList<LinkedTextPiece>;
Q_DECLARE_METATYPE(Runs)
Q_DECLARE_METATYPE(Pieces)

// How text is cut into marked runs and into links: the pure halves of the highlighted and linked texts.
class TextRunsTest : public QObject {
    Q_OBJECT
private slots:
    void highlightRuns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<Runs>("runs");
        QTest::newRow("empty query") << "Acme Ltd" << "" << Runs{{"Acme Ltd", false}};
        QTest::newRow("spaces only") << "Acme Ltd" << "   " << Runs{{"Acme Ltd", false}};
        QTest::newRow("empty text") << "" << "a" << Runs{{"", false}};
        QTest::newRow("lower query marks capitals")
            << "ACME and Acme" << " acme " << Runs{{"ACME", true}, {" and ", false}, {"Acme", true}};
        QTest::newRow("match at the end leaves no empty run") << "big deal" << "deal" << Runs{{"big ", false}, {"deal", true}};
        QTest::newRow("whole text") << "Deal" << "deal" << Runs{{"Deal", true}};
        QTest::newRow("no match") << "Invoices" << "zz" << Runs{{"Invoices", false}};
        QTest::newRow("neighbouring matches") << "aaaa" << "aa" << Runs{{"aa", true}, {"aa", true}};
        // Lower-casing "İ" gives two characters: the positions no longer line up, so nothing is marked.
        QTest::newRow("length changes on lower case") << QString::fromUtf8("İstanbul office") << "office"
                                                      << Runs{{QString::fromUtf8("İstanbul office"), false}};
    }
    void highlightRuns()
    {
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(Runs, runs);
        QCOMPARE(HighlightedText::runFor(text, query), runs);
    }

    void linkPieces_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Pieces>("pieces");
        const QString arrow = QStringLiteral(" \u2197");
        QTest::newRow("parenthesised address drops the brackets")
            << "See the form (https://forms.example.com/a?b=1) before Friday."
            << Pieces{{"See the form", std::nullopt},
                      {" ", std::nullopt},
                      {"forms.example.com" + arrow, QStringLiteral("https://forms.example.com/a?b=1")},
                      {" before Friday.", std::nullopt}};
        QTest::newRow("www removed and the full stop stays text")
            << "Read it at https://www.example.org/post."
            << Pieces{{"Read it at ", std::nullopt}, {"example.org" + arrow, QStringLiteral("https://www.example.org/post")}, {".", std::nullopt}};
        QTest::newRow("angle brackets") << "<http://example.com/x>"
                                        << Pieces{{"<", std::nullopt}, {"example.com" + arrow, QStringLiteral("http://example.com/x")}, {">", std::nullopt}};
        QTest::newRow("quotes") << "\"https://example.com/a\" and 'http://b.example.com'"
                                << Pieces{{"\"", std::nullopt},
                                          {"example.com" + arrow, QStringLiteral("https://example.com/a")},
                                          {"\" and '", std::nullopt},
                                          {"b.example.com" + arrow, QStringLiteral("http://b.example.com")},
                                          {"'", std::nullopt}};
        QTest::newRow("trailing question and comma") << "Is it https://example.com/faq?, yes"
                                                     << Pieces{{"Is it ", std::nullopt},
                                                               {"example.com" + arrow, QStringLiteral("https://example.com/faq")},
                                                               {"?, yes", std::nullopt}};
        QTest::newRow("scheme in capitals") << "HTTPS://Example.COM/A"
                                            << Pieces{{"example.com" + arrow, QStringLiteral("HTTPS://Example.COM/A")}};
        QTest::newRow("address at the end") << "go to https://example.com"
                                            << Pieces{{"go to ", std::nullopt}, {"example.com" + arrow, QStringLiteral("https://example.com")}};
        QTest::newRow("no address") << "Nothing here" << Pieces{{"Nothing here", std::nullopt}};
        QTest::newRow("unparsable address keeps its text") << "see https://exa%zzmple.com now"
                                                           << Pieces{{"see ", std::nullopt},
                                                                     {"https://exa%zzmple.com" + arrow, QStringLiteral("https://exa%zzmple.com")},
                                                                     {" now", std::nullopt}};
    }
    void linkPieces()
    {
        QFETCH(QString, text);
        QFETCH(Pieces, pieces);
        const auto got = LinkedText::piecesOf(text);
        if (got != pieces) {
            for (const auto& piece : got)
                qWarning() << piece.text << piece.url.value_or(QStringLiteral("-"));
        }
        QCOMPARE(got, pieces);
    }
};

QUENBY_TEST(TextRunsTest)
#include "text_runs_test.moc"
