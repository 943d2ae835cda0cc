/*
 * Builds the statements of the product list and its price labels, filters and totals the rows
 * already read, and changes or deletes products. The in-memory search keeps one folded block of
 * text per reading of the rows; the grid filter fills it and notes its hits, and the footer total
 * reuses those hits when key and rows are unchanged. Totals can also be asked of the database,
 * with the same fields and the same class rule. Deleting goes from the search for documents using
 * the product, to the rows, to the picture file.
 */
#include "masterdata/goods.h"

#include "common/text.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "db/schema/schema.h"
#include "db/search.h"
#include "masterdata/pictures.h"
#include "masterdata/texts.h"

#include <QFile>
#include <QHash>
#include <cmath>
#include <limits>

namespace masterdata {

namespace {

const QStringList& listSearchFields()
{
    static const QStringList f = {QStringLiteral("a.g_sn"),   QStringLiteral("a.g_name"), QStringLiteral("a.g_jm"),
                                  QStringLiteral("a.g_tym"),  QStringLiteral("a.g_sptm"), QStringLiteral("a.gg_name"),
                                  QStringLiteral("a.color_name")};
    return f;
}

}  // namespace

Statement goodsListStatement(const GoodsListOptions& o)
{
    Statement s;
    // The join is an inner one: a product whose gc_sn has no row in the class table is not listed.
    s.sql = QStringLiteral("select a.*,b.gc_name,round(a.g_kc/a.g_zhxs,%1) as fzkc from jxc_goods a,jxc_goodsclass b "
                           "where a.gc_sn=b.gc_sn ")
                .arg(o.quantityDecimals);
    if (!o.showDisabled)
        s.sql += QStringLiteral(" and a.g_jy=0 and a.g_sn<>'00000000' ");
    // A class code that is present wins over the search even when it is empty; the empty one then
    // narrows nothing.
    if (o.classCode) {
        if (!o.classCode->isEmpty()) {
            s.sql += QStringLiteral(" and ") + db::fieldStartsWith(QStringLiteral("a.gc_sn"), *o.classCode, s.params) + u' ';
        }
    } else if (!o.search.isEmpty()) {
        s.sql += QStringLiteral(" and ") + db::anyFieldContains(listSearchFields(), o.search, s.params);
    }
    s.sql += QStringLiteral(" order by a.g_sn");
    return s;
}

void GoodsSearchIndex::Texts::refresh(const db::Dataset& ds)
{
    // Dataset address and data version together identify a reading of the rows; when both are
    // unchanged the texts are kept. Otherwise everything is emptied, the remembered key and hits
    // too, because hits are stored by row number.
    if (built && goods == &ds && version == ds.dataVersion())
        return;
    goods = &ds;
    version = ds.dataVersion();
    built = true;
    all.clear();
    start.clear();
    footerEnd.clear();
    stock.clear();
    classOf.clear();
    classCodes.clear();
    lastKey.clear();
    footerHit.clear();
    // The footer's fields first, then the one only the grid searches; a separator that
    // cannot be typed keeps a match from running over two fields.
    std::vector<int> columns;
    for (const char16_t* f : {u"g_sn", u"g_name", u"g_jm", u"g_sptm", u"gg_name", u"color_name", u"g_tym"})
        columns.push_back(ds.fieldIndex(f));
    const int jy = ds.fieldIndex(u"g_jy");
    const int kc = ds.fieldIndex(u"g_kc");
    const int gc = ds.fieldIndex(u"gc_sn");
    const int n = ds.allRowCount();
    // One entry more than there are rows, since a row's end is read from the start of the next.
    start.reserve(size_t(n) + 1);
    footerEnd.reserve(size_t(n));
    stock.reserve(size_t(n));
    classOf.reserve(size_t(n));
    all.reserve(qsizetype(n) * 96);
    QHash<QString, int> classIndex;
    for (int r = 0; r < n; ++r) {
        const db::RowRef row = ds.allRow(r);
        start.push_back(all.size());
        for (size_t i = 0; i < columns.size(); ++i) {
            // The last column is the grid-only one, so the footer's part ends just before its
            // separator. With the fields A1, Pen, P, 69, X, Red and Biro the row takes 23
            // characters, and footerEnd lies 18 after start.
            if (i == columns.size() - 1)
                footerEnd.push_back(all.size());
            all += u'\x1f';
            // A column the dataset lacks leaves only its separator, so the field order and
            // footerEnd still hold.
            if (columns[i] >= 0) {
                const db::Value& v = row.value(columns[i]);
                if (v.isText())
                    all += v.text();
                else if (!v.isNull())
                    all += v.toText();
            }
        }
        const bool disabled = jy >= 0 && row.value(jy).toBool();
        // NaN marks a disabled row. It has to be tested before adding, as a single NaN would turn
        // the whole total into NaN.
        stock.push_back(disabled ? std::numeric_limits<double>::quiet_NaN() : (kc >= 0 ? row.value(kc).toDouble() : 0));
        const QString code = gc >= 0 ? row.value(gc).toText() : QString();
        // Each distinct class code is stored once and rows hold its index, so stockTotal()
        // compares a code once instead of once per row.
        auto it = classIndex.find(code);
        if (it == classIndex.end()) {
            it = classIndex.insert(code, int(classCodes.size()));
            classCodes << code;
        }
        classOf.push_back(it.value());
    }
    start.push_back(all.size());
    // The offsets were taken before folding, so they rely on foldCase() keeping the length of the
    // text.
    all = db::foldCase(std::move(all));
}

// The key must not be empty, because its first character is read unasked; both callers test for
// that. The position returned counts from the row's start. For the key A12 in a row holding a
// separator, A10, a separator and A12, the A at 1 fails on the rest and the A at 5 matches.
qsizetype GoodsSearchIndex::Texts::find(size_t row, const QString& key) const
{
    const QStringView text(all.constData() + start[row], start[row + 1] - start[row]);
    // The first character is found with the string's fast scan; the rest is compared there.
    const QChar first = key.front();
    const QStringView rest = QStringView(key).mid(1);
    for (qsizetype p = text.indexOf(first); p >= 0 && p + key.size() <= text.size(); p = text.indexOf(first, p + 1))
        if (text.mid(p + 1, rest.size()) == rest)
            return p;
    return -1;
}

db::Dataset::Filter GoodsSearchIndex::filter(const db::Dataset& goods, const QString& key)
{
    const QString k = db::searchKey(key);
    if (k.isEmpty())
        return {};
    std::shared_ptr<Texts> texts = texts_;
    // The filter shares ownership of the texts and so may outlive the index, but it holds the
    // dataset by reference, which must live as long as the filter.
    return [texts, k, &goods](const db::RowRef& row) {
        Texts& t = *texts;
        t.refresh(goods);
        const size_t r = size_t(row.row());
        if (r + 1 >= t.start.size())
            return false;
        if (t.lastKey != k) {
            t.lastKey = k;
            // Rows start as no hit, so the flags are complete only after the filter has run over
            // all rows with this key; stockTotal() builds on that.
            t.footerHit.assign(t.footerEnd.size(), 0);
        }
        const qsizetype p = t.find(r, k);
        // The first match decides: footer fields come first, so a key found in them is found there
        // before the grid-only field. In a row with footerEnd at 18, a four-letter key found at 19
        // shows the row in the grid but leaves it out of the total.
        t.footerHit[r] = p >= 0 && t.start[r] + p + k.size() <= t.footerEnd[r];
        return p >= 0;
    };
}

double GoodsSearchIndex::stockTotal(const db::Dataset& goods, const QString& key, const QString& classCode)
{
    Texts& t = *texts_;
    // Must be taken before refresh(), after which these three conditions hold in any case.
    const bool hadFilter = t.built && t.goods == &goods && t.version == goods.dataVersion();
    t.refresh(goods);
    std::vector<char> inClass(size_t(t.classCodes.size()));
    // An empty class code is a prefix of every code, so it lets all classes through.
    for (qsizetype c = 0; c < t.classCodes.size(); ++c)
        inClass[size_t(c)] = t.classCodes[c].startsWith(classCode, Qt::CaseInsensitive);
    const QString k = db::searchKey(key);
    // Right after the filter of the same key every row's answer is known already.
    const bool known = hadFilter && !k.isEmpty() && t.lastKey == k && t.footerHit.size() == t.stock.size();
    double total = 0;
    for (size_t r = 0; r < t.stock.size(); ++r) {
        if (std::isnan(t.stock[r]) || !inClass[size_t(t.classOf[r])])
            continue;
        if (!k.isEmpty()) {
            const bool hit = known ? bool(t.footerHit[r]) : [&] {
                const qsizetype p = t.find(r, k);
                return p >= 0 && t.start[r] + p + k.size() <= t.footerEnd[r];
            }();
            if (!hit)
                continue;
        }
        total += t.stock[r];
    }
    return total;
}

db::Dataset::Filter goodsSearchFilter(const db::Dataset& goods, const QString& key)
{
    // The index ends with this call; the returned filter keeps the texts alive through its own
    // share.
    GoodsSearchIndex index;
    return index.filter(goods, key);
}

db::Dataset::Filter classCodeFilter(const db::Dataset& goods, const QString& code, bool anywhere)
{
    if (code.isEmpty())
        return {};
    const int c = goods.fieldIndex(u"gc_sn");
    // For a product in class 0102, the code 01 matches as a prefix, while 02 matches only with
    // anywhere set. The column position is looked up once, when the filter is made.
    return [c, code, anywhere](const db::RowRef& row) {
        const QString have = row.value(c).toText();
        return anywhere ? have.contains(code, Qt::CaseInsensitive) : have.startsWith(code, Qt::CaseInsensitive);
    };
}

double goodsStockTotal(db::TF_DataModule& dm, const QString& storedSearch, const QString& classCode)
{
    QString sql = QStringLiteral("select sum(g_kc) as gkc from jxc_goods where g_jy=0 ");
    db::Params params;
    // The generic name is left out here, as it is from the footer's part of the in-memory texts.
    // Search comes before class in both text and parameters, which keeps placeholders and values
    // in step.
    if (!storedSearch.isEmpty())
        sql += QStringLiteral(" and ")
               + db::anyFieldContains({QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("g_jm"),
                                       QStringLiteral("g_sptm"), QStringLiteral("gg_name"), QStringLiteral("color_name")},
                                      storedSearch, params);
    if (!classCode.isEmpty())
        sql += QStringLiteral(" and ") + db::fieldStartsWith(QStringLiteral("gc_sn"), classCode, params);
    const QString total = dm.getSqlValue(sql, params);
    return total.isEmpty() ? 0 : total.toDouble();
}

QString sortExpression(const QString& field)
{
    // Sorting uses the unrounded quotient, so rows that show the same rounded figure can still be
    // told apart.
    if (field.compare(u"fzkc", Qt::CaseInsensitive) == 0)
        return QStringLiteral("a.g_kc/a.g_zhxs");
    if (field.compare(u"gc_name", Qt::CaseInsensitive) == 0)
        return QStringLiteral("b.gc_name");
    // Only columns of the product table: the name comes from the grid, never from input.
    static const QStringList goodsColumns = [] {
        QStringList names{QStringLiteral("id")};
        for (const db::ColumnDef& c : db::columnsOf(*db::schema::findTable(u"jxc_goods")))
            names << c.name;
        return names;
    }();
    // The answer is built from the schema's spelling of the column, not from the caller's, and an
    // unknown field gives the empty text.
    for (const QString& c : goodsColumns)
        if (c.compare(field, Qt::CaseInsensitive) == 0)
            return QStringLiteral("a.") + c;
    return {};
}

QString replaceOrderBy(const QString& sql, const QString& orderBy)
{
    // The position counts from 1 and 0 means not found; in that case the ordering is appended
    // after a blank. Text before the cut is untouched, so its placeholders still fit the
    // parameters.
    const int pos = common::posOfNth(QStringLiteral("order"), sql, 4);
    return (pos > 0 ? sql.left(pos - 1) : sql + u' ') + orderBy;
}

namespace {

// Every table of documents and document lines that names products, with the column of the
// document number: the purchase receipts, sales and the ledger first, as the list has always
// looked, then all the others, so that no document loses its product.
struct GoodsUse {
    const char16_t* table;
    const char16_t* number;
    // Appended directly to the where clause, so it has to begin with a blank and "and", or be
    // empty.
    const char16_t* condition;
};
// The order matters: a product used in several tables is reported with the number from the
// earliest of them.
const GoodsUse kGoodsUses[] = {
    {u"jxc_jhsp", u"j_sn", u""},
    {u"jxc_lsxssp", u"gl_djh", u""},
    {u"jxc_goodslist", u"gl_djh", u" and gl_flag<>'qc'"},
    {u"jxc_thsp", u"gl_djh", u""},     // purchase returns
    {u"jxc_cgsp", u"gl_djh", u""},     // purchase orders
    {u"jxc_rksp", u"gl_djh", u""},     // acceptance
    {u"jxc_xssp", u"gl_djh", u""},     // sales orders
    {u"jxc_xsthsp", u"gl_djh", u""},   // customer returns
    {u"jxc_posxssp", u"gl_djh", u""},  // till sales
    {u"jxc_posthsp", u"gl_djh", u""},  // till returns
    {u"jxc_hyxssp", u"gl_djh", u""},   // member sales
    {u"jxc_rjsp", u"gl_djh", u""},     // till day summaries
    {u"jxc_dhzp", u"gl_djh", u""},     // gift exchange
    {u"jxc_khjhsp", u"gl_djh", u""},   // lending and give-back
    {u"jxc_jhgl", u"gl_djh", u""},     // lending of older files
    {u"jxc_cksp", u"gl_djh", u""},     // goods issue
    {u"jxc_dbsp", u"gl_djh", u""},     // transfers
    {u"jxc_kcpdsp", u"gl_djh", u""},   // stock counts
    {u"jxc_bssp", u"gl_djh", u""},     // losses
    {u"jxc_bysp", u"gl_djh", u""},     // overflows
    {u"jxc_cfd", u"gl_djh", u""},      // splits: the product split
    {u"jxc_cfsp", u"gl_djh", u""},     //         and what it was split into
    {u"jxc_kbd", u"gl_djh", u""},      // bundles: the bundle made
    {u"jxc_kbsp", u"gl_djh", u""},     //          and its parts
    {u"jxc_shsp", u"gl_djh", u""},     // goods-received register of older files
};

}  // namespace

QHash<QString, QString> goodsBusinessDocuments(db::TF_DataModule& dm, const QStringList& codes)
{
    // One statement per table and group of codes, not one per product: a batch of a thousand
    // products looks through each table a few times only.
    constexpr qsizetype kCodesPerStatement = 500;
    QHash<QString, QString> found;
    QStringList open;
    for (const QString& code : codes)
        if (!open.contains(code))
            open << code;
    for (const GoodsUse& use : kGoodsUses) {
        // 1,200 open codes are asked in groups of 500, 500 and 200. Within a table the row with
        // the lowest id supplies the number.
        for (qsizetype from = 0; from < open.size(); from += kCodesPerStatement) {
            const QStringList group = open.mid(from, kCodesPerStatement);
            // A leading mark tells a row with an empty number from no row at all.
            db::Statement rows(dm.ADOConn,
                               QStringLiteral("select g_sn, '#'||ifnull(%1,'') from %2 where id in (select min(id) from %2 "
                                              "where g_sn in (%3)%4 group by g_sn)")
                                   .arg(QString::fromUtf16(use.number), QString::fromUtf16(use.table),
                                        QStringList(group.size(), QStringLiteral("?")).join(u','),
                                        QString::fromUtf16(use.condition)));
            rows.bind(db::Params(group.cbegin(), group.cend()));
            while (rows.step()) {
                // The tables compare codes without case; so does the answer.
                const QString stored = db::foldCase(rows.value(0).toText());
                // Codes differing only in case can both be in the group, so the loop goes on after
                // a match and gives each its answer.
                for (const QString& code : group)
                    if (db::foldCase(code) == stored && !found.contains(code))
                        found.insert(code, rows.value(1).toText().mid(1));
            }
        }
        // Codes already answered are dropped only after all groups of the table, so the offsets
        // above stay valid, and later tables cannot replace an earlier table's number.
        open.removeIf([&found](const QString& code) { return found.contains(code); });
        if (open.isEmpty())
            break;
    }
    return found;
}

std::optional<QString> goodsBusinessDocument(db::TF_DataModule& dm, const QString& code)
{
    const QHash<QString, QString> found = goodsBusinessDocuments(dm, {code});
    // Looked up by presence, not by value: a document with an empty number still counts as use.
    if (const auto it = found.constFind(code); it != found.cend())
        return *it;
    return std::nullopt;
}

QString goodsDeleteRefusal(db::TF_DataModule& dm, const QString& code)
{
    if (code == QString::fromUtf16(kPseudoGoods))
        return QString::fromUtf16(kGoodsBuiltIn);
    if (const auto number = goodsBusinessDocument(dm, code))
        return QString::fromUtf16(kGoodsHasBusiness).arg(*number);
    return {};
}

void deleteGoods(db::TF_DataModule& dm, const QString& code)
{
    // Rows go first, so the picture is touched only after the transaction has committed.
    deleteGoodsRows(dm, code);
    removeGoodsPicture(dm, code);
}

void deleteGoodsRows(db::TF_DataModule& dm, const QString& code)
{
    db::Transaction tx(dm.ADOConn);
    for (const char16_t* table : {u"jxc_goods", u"jxc_goodstm", u"jxc_goodsdw", u"jxc_goodslist", u"jxc_kcsp", u"jxc_tkc"})
        dm.execSql(QStringLiteral("delete from %1 where g_sn=?").arg(QString::fromUtf16(table)), {code});
    tx.commit();
}

void removeGoodsPicture(db::TF_DataModule& dm, const QString& code)
{
    if (const auto path = goodsPicturePath(dm.programFolder(), code); path && QFile::exists(*path))
        QFile::remove(*path);
}

void setGoodsDisabled(db::TF_DataModule& dm, qint64 id, bool disabled)
{
    if (disabled)
        dm.execSql(QStringLiteral("update jxc_goods set g_jy=1 where id=?"), {static_cast<long long>(id)});
    else
        dm.execSql(QStringLiteral("update jxc_goods set g_jy=0 where g_sn<>'00000000' and id=?"),
                   {static_cast<long long>(id)});
}

void setPresetCostAsSaleCost(db::TF_DataModule& dm, const QList<qint64>& ids, bool on)
{
    db::Transaction tx(dm.ADOConn);
    for (qint64 id : ids)
        dm.execSql(QStringLiteral("update jxc_goods set g_gdcbj=? where id=?"), {on ? 1 : 0, static_cast<long long>(id)});
    tx.commit();
}

void moveGoodsToClass(db::TF_DataModule& dm, const QList<qint64>& ids, const QString& classCode)
{
    // Read once for all products. A class code without an id stores null in gc_cid.
    const QString classId = dm.getSqlValue(QStringLiteral("select gc_cid from jxc_goodsclass where gc_sn=?"), {classCode});
    db::Transaction tx(dm.ADOConn);
    for (qint64 id : ids)
        dm.execSql(QStringLiteral("update jxc_goods set gc_sn=?,gc_cid=? where id=?"),
                   {classCode, classId.isEmpty() ? db::Value() : db::Value(classId.toLongLong()),
                    static_cast<long long>(id)});
    tx.commit();
}

Statement priceLabelStatement(const QString& companyShortName, qint64 id)
{
    return {QStringLiteral("select a.*,b.gc_name,? as company from jxc_goods a,jxc_goodsclass b "
                           "where a.gc_sn=b.gc_sn and a.id=?"),
            {companyShortName, static_cast<long long>(id)}};
}

Statement priceLabelsStatement(const QString& companyShortName, const QString& search, const QString& classCode,
                               bool showDisabled)
{
    Statement s;
    s.sql = QStringLiteral("select a.*,b.gc_name,? as company from jxc_goods a,jxc_goodsclass b "
                           "where a.gc_sn=b.gc_sn and a.g_sn<>'00000000' ");
    // The company's placeholder stands in the select list, ahead of those in the where clause, so
    // its value must be pushed first.
    s.params.push_back(companyShortName);
    const QString t = search.trimmed();
    if (!t.isEmpty()) {
        s.sql += QStringLiteral(" and ")
                 + db::anyFieldContains({QStringLiteral("a.g_name"), QStringLiteral("a.g_sn"), QStringLiteral("a.g_jm"),
                                         QStringLiteral("a.gg_name")},
                                        t, s.params);
    } else if (!classCode.isEmpty()) {
        // The class must match exactly here, whereas the list also takes in the classes below it.
        s.sql += QStringLiteral(" and a.gc_sn=? ");
        s.params.push_back(classCode);
    }
    if (!showDisabled)
        s.sql += QStringLiteral(" and a.g_jy=0 ");
    s.sql += QStringLiteral(" order by a.g_sn");
    return s;
}

}  // namespace masterdata
