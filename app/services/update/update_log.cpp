#include "services/update/update_log.h"

#include "services/file_logger.h"

#include <QDebug>

namespace {

struct UpdateLogState {
    UpdateLog::Observer observer;
    UpdateLog::FileWriter fileWriter;
};

UpdateLogState& updateLogState()
{
    static UpdateLogState state;
    return state;
}

} // namespace

void UpdateLog::console(const QString& line)
{
    qDebug().noquote() << line;
    if (updateLogState().observer)
        updateLogState().observer(Sink::Console, line);
}

void UpdateLog::file(const QString& line)
{
    if (updateLogState().fileWriter)
        updateLogState().fileWriter(line);
    else
        FileLogger::log(line);
    if (updateLogState().observer)
        updateLogState().observer(Sink::File, line);
}

void UpdateLog::both(const QString& line)
{
    console(line);
    file(line);
}

void UpdateLog::setObserver(Observer observer)
{
    updateLogState().observer = std::move(observer);
}

void UpdateLog::setFileWriter(FileWriter writer)
{
    updateLogState().fileWriter = std::move(writer);
}
