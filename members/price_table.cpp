/*
 * Works out what one product costs each kind of customer and stores the result as rows in
 * jxc_sptjtmp, kept apart by operator name. buildPriceTable() has to run before the query of
 * priceTableStatement() shows current rows: it replaces the operator's rows with one for customers
 * without a card and one per member class, each priced by insertRow(). The other two statements
 * list the products to choose from and the history of price changes.
 */
#include "members/price_table.h"

#include "common/text.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "db/search.h"
#include "posting/decimals.h"

#include <optional>
#include <vector>

namespace members {

namespace {

using posting::detail::stored;

struct Product {
    QString name;
    double salePrice = 0;       // g_sj
    double discount = 0;        // g_dzll
    bool special = false;       // g_tjsp
    double specialPrice = 0;    // g_tj
    double memberPrice = 0;     // g_hyj
};

std::optional<Product> productOf(db::TF_DataModule& dm, const QString& code)
{
    // If several products share a code, the one with the lowest id counts.
    db::Statement st(dm.ADOConn, QStringLiteral("select g_name,g_sj,g_dzll,g_tjsp,g_tj,g_hyj from jxc_goods where g_sn=? "
                                                "order by id limit 1"));
    st.bind({code});
    if (!st.step())
        return std::nullopt;
    return Product{st.value(0).toText(), st.value(1).toDouble(), st.value(2).toDouble(), st.value(3).toBool(),
                   st.value(4).toDouble(), st.value(5).toDouble()};
}

// The product's own discount for a class ("" for customers without a card), when it has one.
std::optional<double> productDiscount(db::TF_DataModule& dm, const QString& code, const QString& classCode)
{
    // The '#' tells a stored discount of 0 from no row at all: "#0" becomes 0, an empty result
    // becomes nullopt. A null hl_sn is read as "", the code used for customers without a card.
    const QString d = dm.getSqlValue(QStringLiteral("select '#'||ifnull(hl_dxzk,0) from jxc_dxdz where g_sn=? and "
                                                    "ifnull(hl_sn,'')=? order by id limit 1"),
                                     {code, classCode});
    if (d.isEmpty())
        return std::nullopt;
    return d.mid(1).toDouble();
}

// special depends on the row: buildPriceTable() puts g_tj into the row of ordinary customers and
// g_hyj into those of the member classes.
struct PriceRow {
    QString classCode;
    QString className;
    double classDiscount = 1;   // sp_zk
    std::optional<double> productDiscount;
    double special = 0;         // the customer kind's special price: g_tj or g_hyj
};

void insertRow(db::TF_DataModule& dm, const QString& operatorName, const Product& p, const PriceRow& r)
{
    // The product's discount for the class goes before the class discount. With a sale price of
    // 50, a class discount of 0.9 and no product discount, the price is 45.
    double rate = r.productDiscount.value_or(r.classDiscount);
    double price = rate * p.salePrice;
    // No discount of its own or of the class: the product's sales discount applies.
    if (stored(rate) == 1) {
        // With a rate of 1 and a sales discount of 0.8, a sale price of 50 becomes 40. A product
        // discount of exactly 1 also ends up here, though its own column still shows it.
        rate = p.discount;
        price = p.discount * p.salePrice;
    }
    double classRate = r.classDiscount;
    QString bySpecial = QStringLiteral("否");
    // A special price replaces every discount, so both rates are set to 1 and the price is taken
    // as it is. It needs the product's flag and an amount other than 0; a flagged product with a
    // zero amount in this row keeps the discounted price.
    if (p.special && stored(r.special) != 0) {
        bySpecial = QStringLiteral("是");
        classRate = 1;
        rate = 1;
        price = r.special;
    }
    dm.execSql(QStringLiteral("insert into jxc_sptjtmp (hl_sn,hl_name,g_name,sp_sj,sp_dzll,sp_zk,sp_dxdz,sp_zzzk,sp_tjsp,"
                              "sp_tj,sp_zzdj,a_name) values (?,?,?,?,?,?,?,?,?,?,?,?)"),
               {r.classCode, r.className, p.name, stored(p.salePrice), stored(p.discount), stored(classRate),
                r.productDiscount ? db::realText(stored(*r.productDiscount)) : QStringLiteral("无"), stored(rate),
                bySpecial, stored(r.special), stored(price), operatorName});
}

}  // namespace

Statement priceProductsStatement()
{
    // Joining on the lowest id of a class code keeps a product on one line even if the code occurs
    // twice. Products without a class stay in the list with an empty gc_name.
    return {QStringLiteral("select a.*,b.gc_name from jxc_goods a left join jxc_goodsclass b on b.id=(select min(id) from "
                           "jxc_goodsclass where gc_sn=a.gc_sn) where a.g_sn<>'00000000' order by a.id"),
            {}};
}

void buildPriceTable(db::TF_DataModule& dm, const QString& operatorName, const QString& goodsCode)
{
    // Deleting and refilling share one transaction, so the old rows are not committed away without
    // their replacements. For an unknown product code only the delete takes effect, and the
    // operator's table ends up empty.
    db::Transaction tx(dm.ADOConn);
    dm.execSql(QStringLiteral("delete from jxc_sptjtmp where a_name=?"), {operatorName});
    if (const std::optional<Product> p = productOf(dm, goodsCode)) {
        insertRow(dm, operatorName, *p,
                  {QString(), QString::fromUtf16(kOrdinaryCustomer), 1, productDiscount(dm, goodsCode, QString()), p->specialPrice});
        // The classes are read completely first, and the inner block ends the statement before the
        // loop runs further queries and inserts on the connection.
        std::vector<PriceRow> classes;
        {
            db::Statement st(dm.ADOConn, QStringLiteral("select hl_sn,hl_name,hl_zk from jxc_hyfl order by id"));
            while (st.step())
                classes.push_back({st.value(0).toText(), st.value(1).toText(), st.value(2).toDouble(), std::nullopt,
                                   p->memberPrice});
        }
        for (PriceRow& r : classes) {
            r.productDiscount = productDiscount(dm, goodsCode, r.classCode);
            insertRow(dm, operatorName, *p, r);
        }
    }
    tx.commit();
}

Statement priceTableStatement(const QString& operatorName)
{
    return {QStringLiteral("select * from jxc_sptjtmp where a_name=? order by id"), {operatorName}};
}

Statement priceHistoryStatement(const QDate& from, const QDate& to, const QString& key)
{
    Statement st;
    st.sql = QStringLiteral("select a.*,b.g_name from jxc_sptjb a left join jxc_goods b on b.id=(select min(id) from "
                            "jxc_goods where g_sn=a.g_sn) where a.tj_rq>=? and a.tj_rq<=?");
    // The end time takes in changes made during the last day.
    st.params = {db::dateText(from), db::dateText(to) + QStringLiteral(" 23:59:59")};
    // The key is looked for in code, name and g_jm. The last two come from the left join, so a
    // change whose product no longer exists can be found by its code only.
    if (const QString k = db::searchKey(common::safeText(key.trimmed())); !k.isEmpty())
        st.sql += QStringLiteral(" and ")
                  + db::anyFieldContains({QStringLiteral("a.g_sn"), QStringLiteral("b.g_name"), QStringLiteral("b.g_jm")}, k,
                                         st.params);
    // Changes with the same time are ordered by id, the newest first.
    st.sql += QStringLiteral(" order by a.tj_rq desc, a.id desc");
    return st;
}

}  // namespace members
