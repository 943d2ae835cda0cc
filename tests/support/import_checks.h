#pragma once
// What the import tests tick and read back: the options of a run, every row of a statement as
// one text, a column of an import run's staging rows, and the rows a line import lists.

#include "common/mapping_import.h"
#include "db/data_module.h"

#include <QStringList>
#include <initializer_list>

namespace testing_support {

// The boxes of a run by their keys.
inline common::ImportOptions tickedOptions(std::initializer_list<const char16_t*> keys)
{
    common::ImportOptions o;
    for (const char16_t* key : keys)
        o.ticked.insert(QString::fromUtf16(key));
    return o;
}

// Every row of a statement: its fields joined by "/", the rows by "|".
inline QString rowsOf(db::TF_DataModule& dm, const QString& sql, const db::Params& params = {})
{
    db::Dataset& q = dm.openSelectQuery(sql, params);
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r) {
        QStringList fields;
        for (int c = 0; c < q.fieldCount(); ++c)
            fields << q.text(r, c);
        out << fields.join(u'/');
    }
    q.close();
    return out.join(u'|');
}

// The checked rows a line import's wizard lists (its dataset Q_JhImport): "mark/note" each,
// joined by "|".
inline QString listedMarks(db::TF_DataModule& dm)
{
    db::Dataset& rows = dm.query(u"Q_JhImport");
    QStringList out;
    for (int r = 0; r < rows.recordCount(); ++r)
        out << rows.text(r, rows.fieldIndex(u"ghs_sn")) + u'/' + rows.text(r, rows.fieldIndex(u"ts_note"));
    return out.join(u'|');
}

// One column of the run's staging rows ("id_exceldata", "id_status", "id_image"), row after row.
inline QStringList stagedColumn(db::TF_DataModule& dm, const common::MappingImport& m, const char* field)
{
    const auto [sql, params] = m.stagingQuery();
    return rowsOf(dm, QStringLiteral("select %1 from (%2) q").arg(QString::fromLatin1(field), sql), params).split(u'|');
}

}  // namespace testing_support
