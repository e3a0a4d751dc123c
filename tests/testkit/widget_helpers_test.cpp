#include "test_registry.h"

#include "widget_helpers.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

class WidgetHelpersTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { shotsDir_ = qgetenv("QUENBY_SHOTS_DIR"); }
    void cleanup()
    {
        if (shotsDir_.isEmpty())
            qunsetenv("QUENBY_SHOTS_DIR");
        else
            qputenv("QUENBY_SHOTS_DIR", shotsDir_);
    }

    void drivesAShownWidget()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new QLineEdit(&window);
        auto* button = new QPushButton(QStringLiteral("Go"), &window);
        button->setObjectName(QStringLiteral("go"));
        layout->addWidget(field);
        layout->addWidget(button);
        QVERIFY(testing_kit::showAt(&window, QSize(320, 200)));
        QCOMPARE(window.size(), QSize(320, 200));

        testing_kit::typeText(field, QStringLiteral("abc"));
        testing_kit::pressKey(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), QStringLiteral("ab"));
        QSignalSpy clicked(button, &QPushButton::clicked);
        QVERIFY(testing_kit::clickChild(&window, QStringLiteral("go")));
        QCOMPARE(clicked.count(), 1);
        QVERIFY(!testing_kit::clickChild(&window, QStringLiteral("missing")));
    }

    void savesShotsOnlyWhenAFolderIsGiven()
    {
        QWidget widget;
        widget.setStyleSheet(QStringLiteral("background: rgb(10, 200, 30);"));
        widget.setAttribute(Qt::WA_StyledBackground);
        QVERIFY(testing_kit::showAt(&widget, QSize(40, 30)));
        qunsetenv("QUENBY_SHOTS_DIR");
        QVERIFY(testing_kit::saveShot(&widget, QStringLiteral("unset")).isEmpty());

        QTemporaryDir folder;
        qputenv("QUENBY_SHOTS_DIR", (folder.path() + QStringLiteral("/shots")).toUtf8());
        const QString path = testing_kit::saveShot(&widget, QStringLiteral("../green"));
        QCOMPARE(path, folder.path() + QStringLiteral("/shots/.._green.png"));
        const QImage image(path);
        QCOMPARE(image.size(), QSize(40, 30));
        QCOMPARE(image.pixelColor(20, 15), QColor(10, 200, 30));
    }

    void showsTheApplicationsRootView()
    {
        const auto window = testing_kit::showApplication(QSize(800, 600));
        QVERIFY(window);
        auto* root = window->findChild<QWidget*>(QStringLiteral("RootView"));
        QVERIFY(root);
        QVERIFY(root->isVisible());
        testing_kit::saveShot(window.get(), QStringLiteral("root_view"));
    }

private:
    QByteArray shotsDir_;
};

QUENBY_TEST(WidgetHelpersTest)

#include "widget_helpers_test.moc"
