/*
 * Keeps the label queue in jxc_tm and turns it into one jxc_txm row for each copy to print.
 * labelGoods sorts a product into one of four cases, and queueDocumentLabels acts on that answer
 * to insert, increment or skip each code. Printing reads the queue, rebuilds jxc_txm and opens the
 * result before it commits, then passes the open dataset to the print routines.
 */
#include "masterdata/barcode_labels.h"

#include "db/data_module.h"

#include <QStringList>
#include <vector>

namespace masterdata {

// The order of the tests matters: the product must exist, then its barcode must hold more than
// blanks, and the queue is looked at last. A product that is queued but has lost its barcode
// therefore answers NoBarcode, not Queued.
LabelGoods labelGoods(db::TF_DataModule& dm, const QString& code)
{
    db::Statement st(dm.ADOConn, QStringLiteral("select g_sptm from jxc_goods where g_sn=?"));
    st.bind({code});
    if (!st.step())
        return LabelGoods::Missing;
    if (st.value(0).toText().trimmed().isEmpty())
        return LabelGoods::NoBarcode;
    return dm.getSqlValue(QStringLiteral("select count(*) from jxc_tm where g_sn=?"), {code}) == u"0"
               ? LabelGoods::New
               : LabelGoods::Queued;
}

void queueLabels(db::TF_DataModule& dm, const QString& code, int copies)
{
    // The count decides between insert and update, so both stand in one transaction. With 3 copies
    // queued, adding 2 leaves 5.
    db::Transaction tx(dm.ADOConn);
    if (dm.getSqlValue(QStringLiteral("select count(*) from jxc_tm where g_sn=?"), {code}) == u"0")
        dm.execSql(QStringLiteral("insert into jxc_tm (g_sn,tm_sl) values (?,?)"), {code, copies});
    else
        dm.execSql(QStringLiteral("update jxc_tm set tm_sl=tm_sl+? where g_sn=?"), {copies, code});
    tx.commit();
}

void setLabelCopies(db::TF_DataModule& dm, const QString& code, int copies)
{
    dm.execSql(QStringLiteral("update jxc_tm set tm_sl=? where g_sn=?"), {copies, code});
}

void removeLabels(db::TF_DataModule& dm, const QString& code)
{
    dm.execSql(QStringLiteral("delete from jxc_tm where g_sn=?"), {code});
}

int queueDocumentLabels(db::TF_DataModule& dm, const QStringList& goods)
{
    QStringList seen;
    db::Transaction tx(dm.ADOConn);
    for (const QString& code : goods) {
        if (code.isEmpty() || seen.contains(code) || code == u"00000000")
            continue;
        // The code is noted before it is checked and taken out again when it is Missing or
        // NoBarcode, so the size of `seen` is the number of goods written. For A, A, B where B has
        // no barcode, A is written once and the answer is 1.
        seen << code;
        const LabelGoods what = labelGoods(dm, code);
        if (what == LabelGoods::Queued)
            dm.execSql(QStringLiteral("update jxc_tm set tm_sl=tm_sl+1 where g_sn=?"), {code});
        else if (what == LabelGoods::New)
            dm.execSql(QStringLiteral("insert into jxc_tm (g_sn,tm_sl) values (?,1)"), {code});
        else
            seen.removeLast();
    }
    tx.commit();
    return int(seen.size());
}

namespace {

struct Queued {
    QString code;
    QString barcode;
    long long copies;
};

std::vector<Queued> queue(db::Connection& conn)
{
    std::vector<Queued> rows;
    // The join leaves out queue rows whose product no longer exists.
    db::Statement st(conn, QStringLiteral("select a.g_sn,b.g_sptm,a.tm_sl from jxc_tm a,jxc_goods b "
                                          "where a.g_sn=b.g_sn order by a.id"));
    while (st.step())
        rows.push_back({st.value(0).toText(), st.value(1).toText(), st.value(2).toInteger()});
    return rows;
}

long long lastLabelId(db::TF_DataModule& dm)
{
    return dm.getSqlValue(QStringLiteral("select coalesce(max(id),0) from jxc_txm")).toLongLong();
}

}  // namespace

common::PrintResult printBarcodeLabels(db::TF_DataModule& dm, report::ReportOutput& output, const report::Template* layout)
{
    db::Dataset& labels = dm.query(u"Q_GoodsPrin");
    {
        db::Transaction tx(dm.ADOConn);
        const std::vector<Queued> rows = queue(dm.ADOConn);
        // Leaving here, ahead of the delete, keeps the rows of the previous print in jxc_txm.
        if (rows.empty())
            return {};
        dm.execSql(QStringLiteral("delete from jxc_txm"));
        // Each product's labels are a run of ids; the labels meet their product by its code
        // within its run, since two products may share one barcode.
        QStringList runs;
        db::Params params;
        for (const Queued& q : rows) {
            if (q.copies <= 0)
                continue;
            // The highest id before and after the inserts brackets the run. If the ids start at 1,
            // products with 3 and 2 copies get the ranges above 0 up to 3 and above 3 up to 5.
            const long long before = lastLabelId(dm);
            for (long long i = 0; i < q.copies; ++i)
                dm.execSql(QStringLiteral("insert into jxc_txm (tm_code) values (?)"), {q.barcode});
            // The three placeholders take the code, the lower bound and the upper bound, so the
            // pushes below must keep that order.
            runs << QStringLiteral("(b.g_sn=? and a.id>? and a.id<=?)");
            params.push_back(q.code);
            params.push_back(before);
            params.push_back(lastLabelId(dm));
        }
        // When no queued row has a positive number of copies, a condition that is never true keeps
        // the SQL valid and opens an empty dataset.
        if (runs.isEmpty())
            runs << QStringLiteral("1=0");
        dm.openQuery(labels,
                     QStringLiteral("select a.tm_code,b.* from jxc_txm a,jxc_goods b where %1 order by a.id")
                         .arg(runs.join(QStringLiteral(" or "))),
                     params);
        tx.commit();
    }
    const QString dataset = QString::fromUtf16(common::kLineDataset);
    const common::PrintResult result =
        layout ? common::printList(dm, *layout, dataset, labels, {}, output)
               : common::printTemplateFile(dm, QString::fromUtf16(kLabelTemplate), dataset, labels, {}, output);
    // Closed only now, because the print routines are given the open dataset.
    labels.close();
    return result;
}

}  // namespace masterdata
