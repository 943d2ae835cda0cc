#pragma once
// Workbooks the import tests write with libxlsxwriter: one sheet of rows, each cell a text,
// a number, a date (shown "yyyy-mm-dd", as people type them) or nothing.

#include <QDate>
#include <QFile>
#include <QString>
#include <QVariant>
#include <gtest/gtest.h>
#include <vector>
#include <xlsxwriter.h>

namespace testing_support {

// A QString is a text cell, an int or a double a number cell, a QDate a date cell, an empty
// QVariant no cell at all.
using BookRow = std::vector<QVariant>;

inline void writeBook(const QString& path, const std::vector<BookRow>& rows)
{
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    ASSERT_NE(wb, nullptr);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "yyyy-mm-dd");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const QVariant& v = rows[r][c];
            const auto row = lxw_row_t(r);
            const auto col = lxw_col_t(c);
            if (!v.isValid())
                continue;
            if (v.typeId() == QMetaType::QDate) {
                const QDate d = v.toDate();
                lxw_datetime dt = {d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_datetime(ws, row, col, &dt, date);
            } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Double) {
                worksheet_write_number(ws, row, col, v.toDouble(), nullptr);
            } else {
                worksheet_write_string(ws, row, col, v.toString().toUtf8().constData(), nullptr);
            }
        }
    }
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
}

}  // namespace testing_support
