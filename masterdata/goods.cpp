#include "masterdata/goods.h"

#include "common/text.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "db/schema/schema.h"
#include "masterdata/pictures.h"

#include <QFile>

namespace masterdata {

namespace {

const char16_t kEscape[] = u" escape '\\'";

QString escapeLike(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        if (ch == u'%' || ch == u'_' || ch == u'\\')
            out += u'\\';
        out += ch;
    }
    return out;
}

// "(a.f1 like ? escape '\' or a.f2 like ? ...)" with the pattern bound once per field.
QString anyFieldContains(const QStringList& fields, const QString& pattern, db::Params& params)
{
    QStringList parts;
    for (const QString& f : fields) {
        parts << f + QStringLiteral(" like ?") + QString::fromUtf16(kEscape);
        params.push_back(pattern);
    }
    return u'(' + parts.join(QStringLiteral(" or ")) + u')';
}

const QStringList& listSearchFields()
{
    static const QStringList f = {QStringLiteral("a.g_sn"),   QStringLiteral("a.g_name"), QStringLiteral("a.g_jm"),
                                  QStringLiteral("a.g_tym"),  QStringLiteral("a.g_sptm"), QStringLiteral("a.gg_name"),
                                  QStringLiteral("a.color_name")};
    return f;
}

}  // namespace

QString searchKey(const QString& typed)
{
    return typed.trimmed().toUpper();
}

QString containsPattern(const QString& text)
{
    return u'%' + escapeLike(text) + u'%';
}

QString startsWithPattern(const QString& text)
{
    return escapeLike(text) + u'%';
}

Statement goodsListStatement(const GoodsListOptions& o)
{
    Statement s;
    s.sql = QStringLiteral("select a.*,b.gc_name,round(a.g_kc/a.g_zhxs,%1) as fzkc from jxc_goods a,jxc_goodsclass b "
                           "where a.gc_sn=b.gc_sn ")
                .arg(o.quantityDecimals);
    if (!o.showDisabled)
        s.sql += QStringLiteral(" and a.g_jy=0 and a.g_sn<>'00000000' ");
    if (o.classCode) {
        if (!o.classCode->isEmpty()) {
            s.sql += QStringLiteral(" and a.gc_sn like ?") + QString::fromUtf16(kEscape) + u' ';
            s.params.push_back(startsWithPattern(*o.classCode));
        }
    } else if (!o.search.isEmpty()) {
        s.sql += QStringLiteral(" and ") + anyFieldContains(listSearchFields(), containsPattern(o.search), s.params);
    }
    s.sql += QStringLiteral(" order by a.g_sn");
    return s;
}

db::Dataset::Filter goodsSearchFilter(const db::Dataset& goods, const QString& key)
{
    if (key.isEmpty())
        return {};
    std::vector<int> columns;
    for (const char16_t* f : {u"g_jm", u"g_name", u"g_sn", u"gg_name", u"g_sptm", u"color_name", u"g_tym"})
        if (const int c = goods.fieldIndex(f); c >= 0)
            columns.push_back(c);
    return [columns, key](const db::RowRef& row) {
        for (int c : columns) {
            const db::Value& v = row.value(c);
            if (v.isText() ? v.text().contains(key, Qt::CaseInsensitive)
                           : (!v.isNull() && v.toText().contains(key, Qt::CaseInsensitive)))
                return true;
        }
        return false;
    };
}

db::Dataset::Filter classCodeFilter(const db::Dataset& goods, const QString& code, bool anywhere)
{
    if (code.isEmpty())
        return {};
    const int c = goods.fieldIndex(u"gc_sn");
    return [c, code, anywhere](const db::RowRef& row) {
        const QString have = row.value(c).toText();
        return anywhere ? have.contains(code, Qt::CaseInsensitive) : have.startsWith(code, Qt::CaseInsensitive);
    };
}

double goodsStockTotal(db::TF_DataModule& dm, const QString& storedSearch, const QString& classCode)
{
    QString sql = QStringLiteral("select sum(g_kc) as gkc from jxc_goods where g_jy=0 ");
    db::Params params;
    if (!storedSearch.isEmpty())
        sql += QStringLiteral(" and ")
               + anyFieldContains({QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("g_jm"),
                                   QStringLiteral("g_sptm"), QStringLiteral("gg_name"), QStringLiteral("color_name")},
                                  containsPattern(storedSearch), params);
    if (!classCode.isEmpty()) {
        sql += QStringLiteral(" and gc_sn like ?") + QString::fromUtf16(kEscape);
        params.push_back(startsWithPattern(classCode));
    }
    const QString total = dm.getSqlValue(sql, params);
    return total.isEmpty() ? 0 : total.toDouble();
}

QString sortExpression(const QString& field)
{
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
    for (const QString& c : goodsColumns)
        if (c.compare(field, Qt::CaseInsensitive) == 0)
            return QStringLiteral("a.") + c;
    return {};
}

QString replaceOrderBy(const QString& sql, const QString& orderBy)
{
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
    const char16_t* condition;
};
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

std::optional<QString> goodsBusinessDocument(db::TF_DataModule& dm, const QString& code)
{
    for (const GoodsUse& use : kGoodsUses) {
        // A leading mark tells a row with an empty number from no row at all.
        const QString found = dm.getSqlValue(
            QStringLiteral("select '#'||ifnull(%1,'') from %2 where g_sn=?%3 order by id limit 1")
                .arg(QString::fromUtf16(use.number), QString::fromUtf16(use.table), QString::fromUtf16(use.condition)),
            {code});
        if (!found.isEmpty())
            return found.mid(1);
    }
    return std::nullopt;
}

QString goodsDeleteRefusal(db::TF_DataModule& dm, const QString& code)
{
    if (code == QString::fromUtf16(kPseudoGoods))
        return QStringLiteral("该商品为系统内置商品，不能删除！");
    if (const auto number = goodsBusinessDocument(dm, code))
        return QStringLiteral("该商品已发生过业务，单据号：") + *number + QStringLiteral(" 不能删除！");
    return {};
}

void deleteGoods(db::TF_DataModule& dm, const QString& code)
{
    {
        db::Transaction tx(dm.ADOConn);
        for (const char16_t* table : {u"jxc_goods", u"jxc_goodstm", u"jxc_goodsdw", u"jxc_goodslist", u"jxc_kcsp", u"jxc_tkc"})
            dm.execSql(QStringLiteral("delete from %1 where g_sn=?").arg(QString::fromUtf16(table)), {code});
        tx.commit();
    }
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
    s.params.push_back(companyShortName);
    const QString t = search.trimmed();
    if (!t.isEmpty()) {
        s.sql += QStringLiteral(" and ")
                 + anyFieldContains({QStringLiteral("a.g_name"), QStringLiteral("a.g_sn"), QStringLiteral("a.g_jm"),
                                     QStringLiteral("a.gg_name")},
                                    containsPattern(t), s.params);
    } else if (!classCode.isEmpty()) {
        s.sql += QStringLiteral(" and a.gc_sn=? ");
        s.params.push_back(classCode);
    }
    if (!showDisabled)
        s.sql += QStringLiteral(" and a.g_jy=0 ");
    s.sql += QStringLiteral(" order by a.g_sn");
    return s;
}

}  // namespace masterdata
