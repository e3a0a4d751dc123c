#include "utils/operator_zone.h"

#include "toolkit/clock.h"

#include <QLocale>
#include <QPointer>
#include <QTime>

#include <QCoroSignal>

#include <cstdlib>
#include <exception>

namespace {

QTimeZone operatorZoneResolve(const QString& name)
{
    const QByteArray id = name.toUtf8();
    if (name == QLatin1String("UTC") || !QTimeZone::isTimeZoneIdAvailable(id))
        return QTimeZone::utc();
    QTimeZone zone(id);
    return zone.isValid() ? zone : QTimeZone::utc();
}

} // namespace

OperatorZone::OperatorZone(QObject* parent)
    : ChangeNotifier(parent)
    , zoneName_(QStringLiteral("UTC"))
    , location_(QTimeZone::utc())
{
}

OperatorZone::~OperatorZone() = default;

OperatorZone& OperatorZone::instance()
{
    // Lives for the whole process; sign-out resets it instead of freeing it.
    static OperatorZone* const zone = new OperatorZone;
    return *zone;
}

void OperatorZone::setProfileReader(ProfileReader reader)
{
    reader_ = std::move(reader);
}

void OperatorZone::setClock(Clock* clock)
{
    clock_ = clock;
}

bool OperatorZone::isReading() const
{
    return pendingRead_ && !pendingRead_->isDone();
}

QDateTime OperatorZone::currentInstant() const
{
    return (clock_ ? *clock_ : Clock::system()).now();
}

void OperatorZone::applySession(const std::optional<QString>& timezone, bool timezoneSet)
{
    ++generation_;
    // A settled read: a later ensureRead must not read the profile.
    auto settled = std::make_shared<OperatorZoneRead>();
    settled->finish();
    pendingRead_ = settled;
    const QString name = timezone.value_or(QString()).trimmed();
    if (timezoneSet && !name.isEmpty())
        apply(name, true);
    else
        apply(QStringLiteral("UTC"), false);
}

void OperatorZone::noteChosen(const QString& name)
{
    applySession(name, true);
}

void OperatorZone::apply(const QString& name, bool chosen)
{
    zoneName_ = name;
    location_ = operatorZoneResolve(name);
    isChosen_ = chosen;
    isLoaded_ = true;
    notifyListeners();
}

void OperatorZone::reset()
{
    ++generation_;
    pendingRead_.reset();
    zoneName_ = QStringLiteral("UTC");
    location_ = QTimeZone::utc();
    isChosen_ = false;
    isLoaded_ = false;
    notifyListeners();
}

QCoro::Task<> OperatorZone::ensureRead()
{
    if (!pendingRead_)
        startRead();
    const std::shared_ptr<OperatorZoneRead> read = pendingRead_;
    if (read && !read->isDone())
        co_await qCoro(read.get(), &OperatorZoneRead::finished);
}

void OperatorZone::startRead()
{
    auto read = std::make_shared<OperatorZoneRead>();
    pendingRead_ = read;
    // Runs on by itself; it finishes `read` when its result has been applied or dropped.
    [[maybe_unused]] QCoro::Task<> running = readProfile(read);
}

QCoro::Task<> OperatorZone::readProfile(std::shared_ptr<OperatorZoneRead> read)
{
    const qint64 started = generation_;
    QPointer<OperatorZone> self(this);
    ProfileZoneReadResult result;
    const ProfileReader reader = reader_;
    if (!reader) {
        result.failed = true;
    } else {
        try {
            result = co_await reader();
        } catch (const std::exception&) {
            result.failed = true;
        } catch (...) {
            result.failed = true;
        }
    }

    if (self && generation_ == started) {
        if (result.failed) {
            // The zone stays unknown (device time) and the next ensureRead, or the next conversion,
            // reads again. Nothing changed, so nobody is notified.
            if (pendingRead_ == read)
                pendingRead_.reset();
        } else {
            QString name;
            bool chosen = false;
            if (result.profile) {
                const QJsonValue set = result.profile->value(QLatin1String("timezoneSet"));
                const QJsonValue zone = result.profile->value(QLatin1String("timezone"));
                if (set.isBool() && set.toBool() && zone.isString() && !zone.toString().trimmed().isEmpty()) {
                    name = zone.toString().trimmed();
                    chosen = true;
                }
            }
            apply(chosen ? name : QStringLiteral("UTC"), chosen);
        }
    }
    read->finish();
}

QDateTime OperatorZone::local(const QDateTime& instant)
{
    if (isLoaded_)
        return instant.toTimeZone(location_);
    if (!pendingRead_)
        startRead();
    return instant.toLocalTime();
}

QDateTime OperatorZone::now()
{
    return local(currentInstant());
}

QDate OperatorZone::today()
{
    return now().date();
}

QDateTime OperatorZone::wallOf(const QDateTime& instant)
{
    const QDateTime zoned = local(instant);
    const QTime time = zoned.time();
    return QDateTime(zoned.date(), QTime(time.hour(), time.minute()), Qt::UTC);
}

QDateTime OperatorZone::instantOfWall(const QDateTime& wall) const
{
    if (!isLoaded_)
        return wall;
    const QTime time = wall.time();
    return QDateTime(wall.date(), QTime(time.hour(), time.minute()), location_);
}

QString OperatorZone::offsetLabel(int offsetSeconds)
{
    const int minutes = std::abs(offsetSeconds) / 60;
    return QStringLiteral("UTC%1%2:%3")
        .arg(offsetSeconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString OperatorZone::zoneLabel() const
{
    const QDateTime at = currentInstant();
    if (!isLoaded_) {
        const QString device = QString::fromUtf8(QTimeZone::systemTimeZoneId());
        return device + QStringLiteral(" (") + offsetLabel(at.toLocalTime().offsetFromUtc()) + QLatin1Char(')');
    }
    const QString offset = offsetLabel(location_.offsetFromUtc(at));
    if (zoneName_ == QLatin1String("UTC"))
        return QStringLiteral("UTC (") + offset + QLatin1Char(')');
    const QString abbreviation = location_.abbreviation(at);
    if (!abbreviation.isEmpty() && !abbreviation.startsWith(QLatin1Char('+'))
        && !abbreviation.startsWith(QLatin1Char('-')))
        return abbreviation + QStringLiteral(" · ") + zoneName_ + QStringLiteral(" (") + offset + QLatin1Char(')');
    return zoneName_ + QStringLiteral(" (") + offset + QLatin1Char(')');
}

QString clockLabel(const QDateTime& instant)
{
    OperatorZone& zone = OperatorZone::instance();
    if (!zone.isLoaded())
        return QString();
    const QDateTime zoned = zone.local(instant);
    const bool thisYear = zoned.date().year() == zone.now().date().year();
    QString text = QLocale().toString(zoned, thisYear ? QStringLiteral("HH:mm, d MMM") : QStringLiteral("HH:mm, d MMM yyyy"));
    if (!zone.isChosen())
        text += QStringLiteral(" UTC");
    return text;
}

QString compiledAtLabel(const QDateTime& instant)
{
    const QString clock = clockLabel(instant);
    return clock.isEmpty() ? QString() : QStringLiteral("Compiled at ") + clock;
}

QMetaObject::Connection OperatorZoneRebuild::attach(QObject* view, std::function<void()> refresh)
{
    return QObject::connect(&OperatorZone::instance(), &ChangeNotifier::changed, view,
        [view, refresh = std::move(refresh)] {
            if (refresh) {
                refresh();
            } else if (view->isWidgetType()) {
                QMetaObject::invokeMethod(view, "update", Qt::DirectConnection);
            }
        });
}
