// The root of the application's widget tree.
#pragma once

#include <QWidget>

class RootView : public QWidget {
    Q_OBJECT
public:
    explicit RootView(QWidget* parent = nullptr);
};
