#pragma once
// The layout a list window keeps for printing its list: a title with lines under it, the
// captions of the columns, one framed row per record, an optional closing row and the page
// number at the foot of every page. A window describes its columns; the bands are built here.

#include "report/engine/template.h"

#include <QString>
#include <vector>

namespace report {

struct ListColumn {
    QString caption;
    QString field;        // "" prints the running line number
    double width = 20;    // mm
    QString format = {};  // "number:0.00" right-aligns the values
};

// A line under the title: a left and a right part, either may be empty.
struct ListHeaderLine {
    QString left;
    QString right = {};
    bool centred = false;   // the left part centred over the whole width
};

// A cell of the closing row, starting under `column` and spanning `span` columns.
struct ListCell {
    int column = 0;
    int span = 1;
    QString text;
    QString format = {};
};

struct ListLayout {
    QString name;     // the template's name
    QString title;
    std::vector<ListHeaderLine> header;
    QString dataset;  // the name the rows are set under
    std::vector<ListColumn> columns;
    std::vector<ListCell> closing;   // empty: no closing row
    double fontSize = 8;
};

// The format of a number column with that many decimals: "number:0", "number:0.00" ...
QString numberFormat(int decimals);

// The expression of a field of the layout's dataset: [ds."field"].
QString fieldExpression(const QString& dataset, const QString& field);
// The sum of a field over all rows: [SUM(ds."field")].
QString sumExpression(const QString& dataset, const QString& field);

Template listTemplate(const ListLayout& list);

}  // namespace report
