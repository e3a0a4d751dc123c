// Sets the test process's device zone (TZ) for a scope, so that a case can be checked west and east of
// UTC and on a daylight-saving change day.
#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <time.h>

class DeviceTzScope {
public:
    explicit DeviceTzScope(const QByteArray& zone)
        : had_(qEnvironmentVariableIsSet("TZ"))
        , previous_(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~DeviceTzScope()
    {
        if (had_)
            qputenv("TZ", previous_);
        else
            qunsetenv("TZ");
        tzset();
    }
    DeviceTzScope(const DeviceTzScope&) = delete;
    DeviceTzScope& operator=(const DeviceTzScope&) = delete;

private:
    bool had_;
    QByteArray previous_;
};

// West of UTC with summer time, east of UTC without it, east with summer time, and UTC itself.
inline QList<QByteArray> deviceZonesUnderTest()
{
    return { "America/New_York", "Asia/Kolkata", "Pacific/Auckland", "Europe/London", "UTC" };
}
