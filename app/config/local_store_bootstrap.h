// The name of the application's own folder for local files (the file log lives in it).
#pragma once

#include <QString>

class LocalStoreBootstrap {
public:
    LocalStoreBootstrap() = delete;
    // "orlo-<brand key>-production".
    static QString subdirectory();
};
