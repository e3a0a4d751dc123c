#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/surfaces/operator_zone_note.h"
#include "utils/operator_zone.h"

#include <QLabel>
#include <QLayout>
#include <QTest>

class OperatorZoneNoteTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        OperatorZone::instance().setProfileReader({});
        OperatorZone::instance().reset();
    }

    void followsTheZoneWithoutReloading()
    {
        int reads = 0;
        OperatorZone::instance().reset();
        OperatorZone::instance().setProfileReader([&reads]() -> QCoro::Task<ProfileZoneReadResult> {
            ++reads;
            co_return ProfileZoneReadResult { true, std::nullopt };
        });
        OperatorZoneNote note({ .top = 8, .bottom = 0 });
        QVERIFY(testing_kit::showAt(&note, QSize(400, 40)));
        QTRY_COMPARE(reads, 1); // asks for the zone once shown
        QVERIFY(!note.isShowingNotice());
        QCOMPARE(note.sizeHint().height(), 0);

        OperatorZone::instance().applySession(std::nullopt, false); // UTC fallback
        QVERIFY(note.isShowingNotice());
        QCOMPARE(note.label()->text(), QStringLiteral("Your time zone isn't set - times are shown in UTC."));
        QVERIFY(note.label()->isVisibleTo(&note));
        QVERIFY(note.sizeHint().height() >= 8 + note.label()->sizeHint().height());

        OperatorZone::instance().noteChosen(QStringLiteral("Asia/Kolkata"));
        QVERIFY(!note.isShowingNotice());
        QCOMPARE(note.sizeHint().height(), 0);
    }

    void bandedNotesTakeThePageInsets()
    {
        OperatorZone::instance().applySession(std::nullopt, false);
        OperatorZoneNote note({ .top = 8, .bottom = 4, .inBand = true });
        QVERIFY(testing_kit::showAt(&note, QSize(500, 60)));
        QCOMPARE(note.layout()->contentsMargins(), QMargins(16, 8, 16, 4)); // a narrow window keeps its sides
    }
};

QUENBY_TEST(OperatorZoneNoteTest)

#include "operator_zone_note_test.moc"
