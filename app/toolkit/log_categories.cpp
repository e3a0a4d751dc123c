#include "toolkit/log_categories.h"

// Debug messages are on by default; QT_LOGGING_RULES or QLoggingCategory::setFilterRules turn them off.
Q_LOGGING_CATEGORY(lcAuth, "quenby.auth")
Q_LOGGING_CATEGORY(lcChat, "quenby.chat")
Q_LOGGING_CATEGORY(lcConfig, "quenby.config")
Q_LOGGING_CATEGORY(lcDiagnostics, "quenby.diagnostics")
Q_LOGGING_CATEGORY(lcDictation, "quenby.dictation")
Q_LOGGING_CATEGORY(lcHttp, "quenby.http")
Q_LOGGING_CATEGORY(lcLog, "quenby.log")
Q_LOGGING_CATEGORY(lcNotify, "quenby.notify")
Q_LOGGING_CATEGORY(lcRouter, "quenby.router")
Q_LOGGING_CATEGORY(lcService, "quenby.service")
Q_LOGGING_CATEGORY(lcShell, "quenby.shell")
Q_LOGGING_CATEGORY(lcStartup, "quenby.startup")
Q_LOGGING_CATEGORY(lcStore, "quenby.store")
Q_LOGGING_CATEGORY(lcToolkit, "quenby.toolkit")
Q_LOGGING_CATEGORY(lcUi, "quenby.ui")
Q_LOGGING_CATEGORY(lcUpdate, "quenby.update")
