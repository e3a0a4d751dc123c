// The artifact panel's view of an `XlsxBuffer`: the selected worksheet as a read-only grid (the grid look
// of the spreadsheet editor with editing off) over a strip of sheet tabs, one per sheet in workbook order,
// that scrolls sideways when it is wider than the panel. A workbook without sheets shows "Workbook contains
// no sheets." instead.
//
// It opens on the buffer's active sheet (else the first) and sets the buffer's active sheet to it; a tab tap
// selects that sheet, builds a fresh grid for it and tells the buffer. Column titles are the sheet's first
// row ("Column <n>" for an empty title); the rows after it are the grid's rows. Clicks never edit, and the
// buffer never turns dirty. A sheet cut at the reader's bounds says so under the grid.
//
// Tests: tests/sheet_editor/xlsx_viewer_test.cpp. Gallery: XlsxViewerGallery.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class PressableWidget;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class SheetGridView;
class XlsxBuffer;

class XlsxViewer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTabStripHeight = 32;

    explicit XlsxViewer(std::shared_ptr<XlsxBuffer> buffer, QWidget* parent = nullptr);
    ~XlsxViewer() override;

    QString selectedSheet() const { return selected_; }
    void selectSheet(const QString& name);
    // The grid of the selected sheet (null without sheets), the tabs and the empty-workbook text.
    SheetGridView* grid() const;
    QList<PressableWidget*> tabs() const { return tabs_; }
    QLabel* emptyText() const { return empty_; }
    QLabel* boundNote() const { return note_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildGrid();

    std::shared_ptr<XlsxBuffer> buffer_;
    QString selected_;
    QVBoxLayout* column_;
    QPointer<SheetGridView> grid_;
    QLabel* empty_ = nullptr;
    QLabel* note_ = nullptr;
    QScrollArea* strip_ = nullptr;
    QList<PressableWidget*> tabs_;
};
