/*
 * Splits the rows of a report into pages and records where each band goes. layOut drives a
 * PageBuilder, which keeps the current page and the height used so far: start opens a page, place
 * and advance fill it, endRows closes its rows and finish stores it. A page must be started before
 * anything is placed, and again after each finish. Placed bands are pointers to the template's
 * bands, so the template must outlive the layout.
 */
#include "report/engine/layout.h"

#include <limits>

namespace report {
namespace {

class PageBuilder {
public:
    PageBuilder(const Template& t, Layout& out) : t_(t), out_(out)
    {
        title_ = t.band(BandKind::ReportTitle);
        pageHeader_ = t.band(BandKind::PageHeader);
        columnHeader_ = t.band(BandKind::ColumnHeader);
        columnFooter_ = t.band(BandKind::ColumnFooter);
        pageFooter_ = t.band(BandKind::PageFooter);
        const PageSetup& p = t.page;
        roll_ = p.roll();
        available_ = roll_ ? std::numeric_limits<double>::max() : p.height - p.marginTop - p.marginBottom;
    }

    static double height(const Band* b) { return b ? b->height : 0; }

    // Room left above the footers still to come on the page.
    double room(bool columnFooterToCome = true) const
    {
        // With 277 mm available, footers of 8 and 6 mm and 260 mm used, 3 mm are left and a 6 mm
        // row does not fit.
        return available_ - height(pageFooter_) - (columnFooterToCome ? height(columnFooter_) : 0) - y_;
    }
    bool pageHasRows() const { return page_.firstRow >= 0; }

    // A new page; the column header only where rows follow.
    void start(bool rowsFollow = true)
    {
        page_ = LaidPage{};
        y_ = 0;
        // Pages are stored only by finish, so the list is empty just while the first page is being
        // built.
        if (out_.pages.empty())
            placeAndAdvance(title_);
        placeAndAdvance(pageHeader_);
        if (rowsFollow)
            placeAndAdvance(columnHeader_);
    }

    // Places without moving down, so that several columns can share one line; the caller advances
    // when the line is complete.
    void place(const Band* b, double x = 0, int row = -1)
    {
        if (!b)
            return;
        page_.bands.push_back({b, x, y_, row});
        if (row >= 0) {
            if (page_.firstRow < 0)
                page_.firstRow = row;
            page_.lastRow = row;
        }
    }

    void advance(double h) { y_ += h; }

    void placeAndAdvance(const Band* b)
    {
        place(b);
        advance(height(b));
    }

    // The column footer closes the rows of a page, before the summary of the last one.
    void endRows() { placeAndAdvance(columnFooter_); }

    void finish()
    {
        // On fixed paper the footer jumps to the foot of the page. On a roll it follows the
        // content, and the height reached becomes the paper height.
        if (pageFooter_) {
            if (!roll_)
                y_ = available_ - pageFooter_->height;
            placeAndAdvance(pageFooter_);
        }
        if (roll_)
            out_.pageHeight = y_ + t_.page.marginTop + t_.page.marginBottom;
        out_.pages.push_back(std::move(page_));
    }

private:
    const Template& t_;
    Layout& out_;
    const Band* title_;
    const Band* pageHeader_;
    const Band* columnHeader_;
    const Band* columnFooter_;
    const Band* pageFooter_;
    bool roll_;
    double available_;
    LaidPage page_;
    double y_ = 0;
};

}  // namespace

Layout layOut(const Template& t, int rowCount, int rowsPerPage)
{
    Layout out;
    out.pageWidth = t.page.width;
    out.pageHeight = t.page.height;

    PageBuilder pages(t, out);
    const Band* data = t.band(BandKind::MasterData);
    const Band* summary = t.band(BandKind::Summary);

    pages.start();
    if (data && data->height > 0) {
        const int perPage = rowsPerPage > 0 ? rowsPerPage : data->rowsPerPage;
        const int columns = std::max(1, data->columns);
        // With 190 mm printable, two columns and a 10 mm gap, each column is 90 mm wide and the
        // second starts at 100.
        const double columnWidth =
            (t.page.printableWidth() - data->columnGap * (columns - 1)) / columns;
        int onPage = 0;
        int column = 0;
        for (int row = 0; row < rowCount; ++row) {
            const bool full = perPage > 0 && onPage >= perPage;
            // Room is checked only at the start of a line, as later columns share its height. The
            // onPage test lets a band taller than the room go on the current page instead of
            // leaving that page without rows.
            if (full || (column == 0 && pages.room() < data->height && onPage > 0)) {
                // A row limit can end a page in mid-line, whose height is not yet counted; without
                // this the column footer would overlap it.
                if (column != 0)
                    pages.advance(data->height);
                pages.endRows();
                pages.finish();
                pages.start();
                onPage = 0;
                column = 0;
            }
            pages.place(data, column * (columnWidth + data->columnGap), row);
            ++onPage;
            if (++column == columns) {
                column = 0;
                pages.advance(data->height);
            }
        }
        if (column != 0)
            pages.advance(data->height);
    }
    pages.endRows();
    if (summary) {
        // The column footer is already placed, so its height is not reserved again. A page without
        // rows is not broken, and the new page gets no column header since no rows follow.
        if (pages.room(false) < summary->height && pages.pageHasRows()) {
            pages.finish();
            pages.start(false);
        }
        pages.placeAndAdvance(summary);
    }
    pages.finish();
    return out;
}

}  // namespace report
