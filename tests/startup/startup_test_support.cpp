#include "startup_test_support.h"

#include <QRegularExpression>

namespace {

QStringList& startupCapturedLines()
{
    static QStringList lines;
    return lines;
}

QtMessageHandler& startupPreviousHandler()
{
    static QtMessageHandler previous = nullptr;
    return previous;
}

void startupCaptureHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    startupCapturedLines().append(message);
    if (startupPreviousHandler())
        startupPreviousHandler()(type, context, message);
}

} // namespace

StartupOutputCapture::StartupOutputCapture()
{
    startupCapturedLines().clear();
    startupPreviousHandler() = qInstallMessageHandler(&startupCaptureHandler);
}

StartupOutputCapture::~StartupOutputCapture()
{
    qInstallMessageHandler(startupPreviousHandler());
}

const QStringList& StartupOutputCapture::lines() const
{
    return startupCapturedLines();
}

QString StartupFileLog::text() const
{
    QFile file(FileLogger::getLogFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QStringList StartupFileLog::entries() const
{
    // Entries start with "[<date-time>] [<LVL> <category>] ".
    static const QRegularExpression stamp(QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\dT[^\\]]*\\] (?:\\[[A-Z]{3} [^\\]]*\\] )?"),
        QRegularExpression::MultilineOption);
    QStringList entries;
    const QString all = text();
    QRegularExpressionMatchIterator it = stamp.globalMatch(all);
    QList<std::pair<qsizetype, qsizetype>> spans;
    while (it.hasNext()) {
        const auto match = it.next();
        spans.append({ match.capturedStart(), match.capturedEnd() });
    }
    for (int i = 0; i < spans.size(); ++i) {
        const qsizetype end = i + 1 < spans.size() ? spans[i + 1].first : all.size();
        QString entry = all.mid(spans[i].second, end - spans[i].second);
        if (entry.endsWith(QLatin1Char('\n')))
            entry.chop(1);
        entries.append(entry);
    }
    return entries;
}
