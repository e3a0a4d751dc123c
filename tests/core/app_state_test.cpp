#include "test_registry.h"

#include "services/connectivity_service.h"
#include "state/theme_provider.h"
#include "state/zoom_provider.h"
#include "toolkit/preferences.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QNetworkInformation>
#include <QWidget>

namespace {
class FakeConnectivitySource : public ConnectivitySource {
public:
    QStringList kinds {QStringLiteral("wifi")};
    QStringList currentKinds() override { return kinds; }
    void change(const QStringList& next)
    {
        kinds = next;
        emit kindsChanged(next);
    }
};
} // namespace

class AppStateTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir folder_;
    QString file_;

private slots:
    void init()
    {
        file_ = folder_.filePath(QStringLiteral("prefs-%1.ini").arg(QTest::currentTestFunction()));
        QFile::remove(file_);
        Preferences::instance().useFile(file_);
    }
    void cleanupTestCase() { Preferences::instance().useFile({}); }

    void themeChoiceSurvivesARestart()
    {
        {
            ThemeProvider theme;
            QCOMPARE(theme.themeMode(), ThemeMode::System);
            theme.cycle();
            theme.cycle();
            QCOMPARE(theme.themeMode(), ThemeMode::Dark);
        }
        QCOMPARE(QSettings(file_, QSettings::IniFormat).value(QStringLiteral("theme_mode")).toString(), QStringLiteral("dark"));
        Preferences::instance().useFile(file_); // a new run reads the file afresh
        ThemeProvider restarted;
        QCOMPARE(restarted.themeMode(), ThemeMode::Dark);

        Preferences::instance().setString(QStringLiteral("theme_mode"), QStringLiteral("sepia"));
        QCOMPARE(ThemeProvider().themeMode(), ThemeMode::System);
    }

    void zoomStepsStayOnTheGridAndWithinBounds()
    {
        ZoomProvider zoom;
        QSignalSpy changed(&zoom, &ChangeNotifier::changed);
        for (int i = 0; i < 10; ++i)
            zoom.zoomIn();
        QCOMPARE(zoom.factor(), 2.0);
        QCOMPARE(changed.count(), 10);
        Preferences::instance().remove(QStringLiteral("desktop_zoom_v1"));
        zoom.zoomIn();
        QCOMPARE(changed.count(), 10);
        QVERIFY(!Preferences::instance().contains(QStringLiteral("desktop_zoom_v1")));
        zoom.reset();
        for (int i = 0; i < 4; ++i)
            zoom.zoomOut();
        QCOMPARE(zoom.factor(), 0.6);
    }

    void storedZoomIsReadBackAndClamped_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("loaded");
        QTest::addColumn<double>("afterZoomIn");
        QTest::newRow("1.234 is used as it is") << 1.234 << 1.234 << 1.33;
        QTest::newRow("too large is clamped") << 5.0 << 2.0 << 2.0;
        QTest::newRow("too small is clamped") << 0.1 << 0.6 << 0.7;
    }
    void storedZoomIsReadBackAndClamped()
    {
        QFETCH(double, stored);
        QFETCH(double, loaded);
        QFETCH(double, afterZoomIn);
        Preferences::instance().setDouble(QStringLiteral("desktop_zoom_v1"), stored);
        Preferences::instance().useFile(file_);
        ZoomProvider zoom;
        QCOMPARE(zoom.factor(), loaded);
        zoom.zoomIn();
        QCOMPARE(zoom.factor(), afterZoomIn);
        Preferences::instance().useFile(file_);
        QCOMPARE(ZoomProvider().factor(), afterZoomIn);
    }

    void zoomKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<double>("factor");
        QTest::newRow("Ctrl+= zooms in") << int(Qt::Key_Equal) << int(Qt::ControlModifier) << 1.1;
        QTest::newRow("Ctrl+Shift+= (plus) zooms in") << int(Qt::Key_Plus) << int(Qt::ControlModifier | Qt::ShiftModifier) << 1.1;
        QTest::newRow("Ctrl+number-pad minus zooms out") << int(Qt::Key_Minus) << int(Qt::ControlModifier | Qt::KeypadModifier) << 0.9;
        QTest::newRow("= without Ctrl passes") << int(Qt::Key_Equal) << int(Qt::NoModifier) << 1.0;
        QTest::newRow("Ctrl+A passes") << int(Qt::Key_A) << int(Qt::ControlModifier) << 1.0;
    }
    void zoomKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(double, factor);
        ZoomProvider zoom;
        QWidget window;
        window.show();
        QTest::keyClick(&window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(zoom.factor(), factor);
    }

    void deviceLevelKeysSurviveTheSweep()
    {
        Preferences::instance().setString(QStringLiteral("theme_mode"), QStringLiteral("dark"));
        Preferences::instance().setDouble(QStringLiteral("desktop_zoom_v1"), 1.2);
        Preferences::instance().setString(QStringLiteral("user_data"), QStringLiteral("{}"));
        Preferences::instance().clearExceptDeviceLevel();
        QCOMPARE(Preferences::instance().string(QStringLiteral("theme_mode")), std::optional<QString>(QStringLiteral("dark")));
        QCOMPARE(Preferences::instance().doubleValue(QStringLiteral("desktop_zoom_v1")), std::optional<double>(1.2));
        QVERIFY(!Preferences::instance().contains(QStringLiteral("user_data")));
    }

    void backOnlineFlushesQueuedDiagnosticsOnce()
    {
        ConnectivityService service;
        auto* source = new FakeConnectivitySource();
        service.setSource(std::unique_ptr<ConnectivitySource>(source));
        int flushes = 0;
        service.setOnBackOnline([&flushes] { ++flushes; });
        service.init();
        service.init();
        QVERIFY(!service.isDisconnected());
        source->change({QStringLiteral("wifi")});
        QCOMPARE(flushes, 0);
        source->change({QStringLiteral("none")});
        QVERIFY(service.isDisconnected());
        source->change({QStringLiteral("ethernet"), QStringLiteral("none")});
        QCOMPARE(flushes, 1);
        source->change({QStringLiteral("ethernet")});
        QCOMPARE(flushes, 1);
        QVERIFY(ConnectivityService::isDisconnectedFor({}));
    }

    void platformSourceWithoutABackendCountsAsOnline()
    {
        NetworkInformationSource source;
        const QStringList kinds = source.currentKinds();
        QVERIFY(!kinds.isEmpty());
        if (!QNetworkInformation::instance())
            QCOMPARE(kinds, QStringList {QStringLiteral("unknown")});
    }
};

QUENBY_TEST(AppStateTest)

#include "app_state_test.moc"
