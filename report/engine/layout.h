#pragma once
// Laying out the pages: which band prints where, and with which data row.
//
// On every page: the report title (first page only), the page header, the column header, as
// many data rows as fit (or the band's rows per page), the column footer, the summary (last
// page only, on a new page when it does not fit) and the page footer at the foot of the page.
// Bands do not stretch, so one pass finds the pages and their number is known before painting.

#include "report/engine/template.h"

#include <vector>

namespace report {

struct PlacedBand {
    const Band* band = nullptr;
    double x = 0;   // from the printable area's top-left corner
    double y = 0;
    int row = -1;   // the data row of a master data band
};

struct LaidPage {
    std::vector<PlacedBand> bands;
    int firstRow = -1;   // the data rows on this page, -1 when none
    int lastRow = -1;
};

struct Layout {
    std::vector<LaidPage> pages;
    double pageWidth = 0;    // mm, the paper
    double pageHeight = 0;   // a roll's is its content's
};

// `rowsPerPage` above 0 overrides the data band's own.
Layout layOut(const Template& t, int rowCount, int rowsPerPage = 0);

}  // namespace report
