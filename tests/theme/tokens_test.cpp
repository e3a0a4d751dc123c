#include "test_registry.h"

#include "theme/app_fonts.h"
#include "theme/app_theme.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

class TokensTest : public QObject {
    Q_OBJECT
private slots:
    void fontsLoad()
    {
        QVERIFY(AppFonts::ensureLoaded());
        QVERIFY(QFontDatabase::families().contains(AppFonts::sansFamily()));
        QVERIFY(QFontDatabase::families().contains(AppFonts::serifFamily()));
        QVERIFY(QFontDatabase::families().contains(AppFonts::iconFamily()));
        for (int w : { 300, 400, 500, 600, 700 }) {
            QFont f = AppTheme::labelMedium().withWeight(w).font();
            QFontInfo info(f);
            qDebug() << w << info.family() << info.styleName() << info.weight();
        }
    }
};

QUENBY_TEST(TokensTest)

#include "tokens_test.moc"
