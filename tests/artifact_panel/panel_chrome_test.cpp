#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/artifact_panel/document_format.h"
#include "shell/desktop_shell.h"
#include "theme/app_theme.h"
#include "widgets/artifact_panel/panel_action.h"
#include "widgets/artifact_panel/panel_chrome.h"
#include "widgets/artifact_panel/panel_drag_handle.h"
#include "widgets/artifact_panel/panel_header.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QTest>

namespace {

void panelChromeEnter(QWidget* widget)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QEnterEvent enter(at, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &enter);
}

void panelChromeMouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

// The icon button of every header action, the divider, the busy box and the editor button.
class PanelChromeTest : public QObject {
    Q_OBJECT
private slots:
    void iconButtonIsEnabledExactlyWithATapAction()
    {
        int taps = 0;
        PanelIconButton enabled({ QStringLiteral("Previous versions"), PanelGlyphs::kHistory, [&] { ++taps; } });
        PanelIconButton disabled({ QStringLiteral("Open in editor"), PanelGlyphs::kEditor, {} });
        QVERIFY(testing_kit::showAt(&enabled, QSize(32, 32)));
        QVERIFY(testing_kit::showAt(&disabled, QSize(32, 32)));

        QCOMPARE(enabled.size(), QSize(32, 32));
        QCOMPARE(enabled.accessibleName(), QStringLiteral("Previous versions"));
        QCOMPARE(enabled.cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(enabled.glyphColor(), AppTheme::txtSecondary(&enabled));
        testing_kit::click(&enabled);
        QCOMPARE(taps, 1);
        enabled.setFocus(Qt::TabFocusReason);
        testing_kit::pressKey(&enabled, Qt::Key_Return);
        QCOMPARE(taps, 2);

        // Disabled: tertiary glyph, the arrow, no hover wash, no focus by Tab.
        QCOMPARE(disabled.glyphColor(), AppTheme::txtTertiary(&disabled));
        QCOMPARE(disabled.cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(disabled.focusPolicy(), Qt::NoFocus);
        panelChromeEnter(&disabled);
        testing_kit::settleAnimations();
        QVERIFY(!disabled.isHovered());
        QCOMPARE(disabled.overlayOpacity(), 0.0);
        testing_kit::click(&disabled);
    }

    void hoverLaysTheWashOnAnEnabledButtonAndLeavingClearsIt()
    {
        PanelIconButton button({ QStringLiteral("Close"), PanelGlyphs::kClose, [] { } });
        QVERIFY(testing_kit::showAt(&button, QSize(32, 32)));
        panelChromeEnter(&button);
        QVERIFY(button.isHovered());
        testing_kit::settleAnimations();
        QCOMPARE(button.overlayOpacity(), 0.06);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&button, &leave);
        QVERIFY(!button.isHovered());
        testing_kit::settleAnimations();
        QCOMPARE(button.overlayOpacity(), 0.0);
    }

    void givenIconColourWinsOnlyWhileEnabled()
    {
        PanelIconButton accent({ QStringLiteral("Save"), PanelGlyphs::kSave, [] { }, AppTheme::accent() });
        QCOMPARE(accent.glyphColor(), AppTheme::accent());
        accent.setParams({ QStringLiteral("Save"), PanelGlyphs::kSave, {}, AppTheme::accent() });
        QCOMPARE(accent.glyphColor(), AppTheme::txtTertiary(&accent));
    }

    void busyIndicatorKeepsTheButtonsBoxAndEditorButtonReadsOpenInEditor()
    {
        PanelBusyIndicator busy;
        QCOMPARE(busy.size(), QSize(PanelIconButton::kBox, PanelIconButton::kBox));
        QCOMPARE(busy.spinner()->size(), QSize(17, 17));
        QCOMPARE(busy.spinner()->geometry().center(), busy.rect().center());

        OpenEditorButton none({});
        QVERIFY(!none.isEnabledButton());
        QCOMPARE(none.accessibleName(), QStringLiteral("Open in editor"));
        QCOMPARE(none.params().iconSize, 18.0);
        bool opened = false;
        OpenEditorButton some([&] { opened = true; });
        some.activate();
        QVERIFY(opened);

        PanelChromeDivider divider;
        QCOMPARE(divider.height(), 20);
        QVERIFY(divider.width() >= 16);
    }
};

QUENBY_TEST(PanelChromeTest)

// The strip at the panel's left edge and the width rule its host applies.
class PanelDragHandleTest : public QObject {
    Q_OBJECT
private slots:
    void dragReportsStartEachStepsMovementAndEndAndDoubleClickCloses()
    {
        QList<double> steps;
        int starts = 0, ends = 0, closes = 0;
        ArtifactPanelDragHandle handle({ [&](double dx) { steps.append(dx); }, [&] { ++starts; }, [&] { ++ends; },
                                         [&] { ++closes; } });
        QVERIFY(testing_kit::showAt(&handle, QSize(8, 600)));
        QCOMPARE(handle.width(), 8);
        QCOMPARE(handle.cursor().shape(), Qt::SplitHCursor);
        // Idle: invisible, yet it drags.
        QCOMPARE(handle.markOpacity(), 0.0);
        panelChromeMouse(&handle, QEvent::MouseButtonPress, QPointF(4, 300), Qt::LeftButton);
        panelChromeMouse(&handle, QEvent::MouseMove, QPointF(-16, 300), Qt::LeftButton);
        panelChromeMouse(&handle, QEvent::MouseMove, QPointF(-6, 300), Qt::LeftButton);
        panelChromeMouse(&handle, QEvent::MouseButtonRelease, QPointF(-6, 300), Qt::NoButton);
        QCOMPARE(starts, 1);
        QCOMPARE(steps, (QList<double> { -20, 10 }));
        QCOMPARE(ends, 1);

        testing_kit::doubleClick(&handle);
        QCOMPARE(closes, 1);
    }

    void activeWhileHoveredOrWhileTheHostSaysDragging()
    {
        ArtifactPanelDragHandle handle({});
        QVERIFY(testing_kit::showAt(&handle, QSize(8, 300)));
        handle.setDragging(true);
        QVERIFY(handle.isActive());
        testing_kit::settleAnimations();
        QCOMPARE(handle.markOpacity(), 1.0);
        handle.setDragging(false);
        testing_kit::settleAnimations();
        QCOMPARE(handle.markOpacity(), 0.0);
        panelChromeEnter(&handle);
        QVERIFY(handle.isActive());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&handle, &leave);
        QVERIFY(!handle.isActive());
    }

    void draggedWidthStaysBetween430AndThreeQuartersOfTheRoom_data()
    {
        QTest::addColumn<double>("current");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("window");
        QTest::addColumn<double>("expected");
        // Room = window - 296; widest = max(0.75 room, 430).
        QTest::newRow("left widens") << 500.0 << -40.0 << 1600.0 << 540.0;
        QTest::newRow("right narrows") << 500.0 << 40.0 << 1600.0 << 460.0;
        QTest::newRow("right stops at 430") << 450.0 << 200.0 << 1600.0 << 430.0;
        QTest::newRow("left stops at 75 %") << 900.0 << -400.0 << 1600.0 << 978.0;
        QTest::newRow("narrow window keeps 430") << 430.0 << -200.0 << 700.0 << 430.0;
        QTest::newRow("narrow window cannot shrink") << 430.0 << 50.0 << 700.0 << 430.0;
    }
    void draggedWidthStaysBetween430AndThreeQuartersOfTheRoom()
    {
        QFETCH(double, current);
        QFETCH(double, dx);
        QFETCH(double, window);
        QFETCH(double, expected);
        QCOMPARE(draggedPanelWidth(current, dx, window), expected);
        QCOMPARE(ArtifactPanelWidths::displayWidth(window, std::nullopt) >= 430, true);
    }
};

QUENBY_TEST(PanelDragHandleTest)

// The header's pure rules: file names and the actions each format offers.
class PanelHeaderRulesTest : public QObject {
    Q_OBJECT
private slots:
    void prettifiesFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("extension, dashes, underscores") << "q3_sales-report.csv" << "Q3 sales report";
        QTest::newRow("no extension") << "report_final" << "Report final";
        QTest::newRow("only the last extension") << "Plan.final.md" << "Plan.final";
        QTest::newRow("capital kept as is") << "my_Plan.md" << "my Plan";
        QTest::newRow("only underscores") << "____" << "____";
        QTest::newRow("dot file") << ".env" << ".env";
        QTest::newRow("runs of white space") << "  weekly   notes.txt" << "Weekly notes";
        QTest::newRow("long extension stays") << "data.verylongext" << "Data.verylongext";
    }
    void prettifiesFileNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(prettifyPanelFileName(name), expected);
    }

    void formatsOfferTheirRowPlusPublishAndConversation_data()
    {
        using A = PanelAction;
        QTest::addColumn<int>("format");
        QTest::addColumn<QList<PanelAction>>("offered");
        QTest::newRow("markdown") << int(DocumentFormat::markdown)
                                  << QList<A> { A::viewMode, A::copySource, A::versionHistory, A::save, A::share, A::download,
                                                A::openConversation, A::openEditor, A::convert, A::renderVideo, A::publish,
                                                A::addToConversation, A::saveAsNew, A::discardChanges };
        QTest::newRow("csv") << int(DocumentFormat::csv)
                             << QList<A> { A::copySource, A::versionHistory, A::save, A::download, A::openConversation,
                                           A::addToConversation, A::saveAsNew, A::discardChanges };
        QTest::newRow("xlsx") << int(DocumentFormat::xlsx)
                              << QList<A> { A::versionHistory, A::save, A::download, A::openConversation, A::addToConversation,
                                            A::saveAsNew, A::exportSheetAsCsv, A::discardChanges };
        const QList<A> media { A::versionHistory, A::save, A::download, A::openConversation, A::openEditor, A::publish,
                               A::addToConversation, A::saveAsNew, A::discardChanges };
        QTest::newRow("image") << int(DocumentFormat::image) << media;
        QTest::newRow("video") << int(DocumentFormat::video) << media;
        QList<A> audio = media;
        audio.removeAll(A::publish);
        QTest::newRow("audio has no publish") << int(DocumentFormat::audio) << audio;
        const QList<A> readOnly { A::versionHistory, A::download, A::openConversation, A::publish };
        QTest::newRow("pdf") << int(DocumentFormat::pdf) << readOnly;
        QTest::newRow("docx") << int(DocumentFormat::docx) << readOnly;
        QTest::newRow("pptx") << int(DocumentFormat::pptx) << readOnly;
        QTest::newRow("deck") << int(DocumentFormat::deck)
                              << QList<A> { A::versionHistory, A::download, A::openConversation, A::openEditor, A::publish };
        QTest::newRow("magazine") << int(DocumentFormat::magazine)
                                  << QList<A> { A::download, A::openConversation, A::openEditor, A::publish };
    }
    void formatsOfferTheirRowPlusPublishAndConversation()
    {
        QFETCH(int, format);
        QFETCH(QList<PanelAction>, offered);
        const QSet<PanelAction> set = toolbarFor(DocumentFormat(format));
        QList<PanelAction> inOrder;
        for (PanelAction action : allPanelActions())
            if (set.contains(action))
                inOrder.append(action);
        QCOMPARE(inOrder, offered);
    }

    void noFormatOffersNothingAndOverflowActionsAreNoBarButtons()
    {
        QVERIFY(toolbarFor(std::nullopt).isEmpty());
        QCOMPARE(allPanelActions().size(), 15);
        QList<PanelAction> overflow;
        for (PanelAction action : allPanelActions())
            if (toolbarZoneOf(action) == ToolbarZone::overflow)
                overflow.append(action);
        QCOMPARE(overflow, (QList<PanelAction> { PanelAction::addToConversation, PanelAction::saveAsNew,
                                                 PanelAction::exportSheetAsCsv, PanelAction::discardChanges }));
        try {
            PanelActionRegistry::setFactory(PanelAction::saveAsNew, {});
            QFAIL("an overflow action took a bar factory");
        } catch (const std::logic_error& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("PanelAction.saveAsNew is a More entry, not a bar button."));
        }
    }
};

QUENBY_TEST(PanelHeaderRulesTest)

#include "panel_chrome_test.moc"
