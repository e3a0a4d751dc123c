// Ends the event loop when the process is asked to stop (SIGTERM, SIGINT), the same way a normal quit
// does. The signal handler only writes a byte to a socket pair; the loop reads it and quits.
#pragma once

class QCoreApplication;

// Installs the handlers once per process; does nothing where there are no such signals.
void quitOnStopSignals(QCoreApplication& app);
