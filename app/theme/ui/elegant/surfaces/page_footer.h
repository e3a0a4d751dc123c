// Numbered page navigation for lists paged by number: "Prev", the page numbers around the current one
// with gaps ("…"), and "Next". The owner loads the page it is told and rebuilds the footer with it.
//
// `PaginationFooter(current, total, onPageChanged)` (`page_footer.h`, `paginationWindowedPages`) and
// `PageSearchField(PageSearchFieldParams{controller (ValueNotifier<QString>*), hintText, onCleared, fillColor,
// compact})` (`search_field.h`; `lineEdit()` for focus).
#pragma once

#include <QList>
#include <QWidget>

#include <functional>

// The numbers to show for `currentPage` of `totalPages`; 0 stands for a gap. Up to 7 pages: all of them;
// otherwise the first, the last and two either side of the current one, with a gap wherever numbers skip.
QList<int> paginationWindowedPages(int currentPage, int totalPages);

class PaginationFooter : public QWidget {
    Q_OBJECT
public:
    PaginationFooter(int currentPage, int totalPages, std::function<void(int page)> onPageChanged,
                     QWidget* parent = nullptr);

    int currentPage() const { return currentPage_; }
    int totalPages() const { return totalPages_; }
    // The buttons and gap marks in order ("Prev", numbers and "…", "Next"); empty for one page.
    QList<QWidget*> parts() const { return parts_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int place(int width, bool apply) const;

    int currentPage_;
    int totalPages_;
    QList<QWidget*> parts_;
};
