// Hostile keys through the three kinds of list search: the product list (its statement and its
// filter in memory), the picker's goods list and the pending receipts. Each must give exactly
// the rows a plain literal search of the same fields gives.

#include "common/documents/goods_list.h"
#include "db/search.h"
#include "masterdata/goods.h"
#include "purchasing/receipt.h"
#include "purchasing/receipt_picker.h"
#include "tests/purchasing/fixture.h"

#include <gtest/gtest.h>

#include <array>

using namespace common::documents;

namespace {

// The literal search the lists must agree with, written out plainly: control characters out,
// blanks trimmed, ASCII letters in upper case on both sides, then a plain substring test.
QString literalKey(const QString& typed)
{
    // Control characters go first and blanks are trimmed afterwards, so a blank that stood behind
    // a control character is trimmed as well. A NUL between 酒 and 精 leaves 酒精, and a NUL alone
    // leaves an empty key.
    QString k;
    for (QChar ch : typed)
        if (ch.unicode() >= 0x20 && !(ch.unicode() >= 0x7F && ch.unicode() <= 0x9F))
            k += ch;
    k = k.trimmed();
    // Folding is limited to a to z on purpose: μm becomes μM, but the Greek letter stays small, so
    // the row with the capital Μ is not found. A full Unicode upper case would match it.
    for (QChar& ch : k)
        if (ch >= u'a' && ch <= u'z')
            ch = ch.toUpper();
    return k;
}

// Tests one field at a time, so a match may not run across two fields. An empty key is contained
// in any text and therefore accepts the row.
bool literallyIn(const QStringList& fields, const QString& key)
{
    for (QString f : fields) {
        for (QChar& ch : f)
            if (ch >= u'a' && ch <= u'z')
                ch = ch.toUpper();
        if (f.contains(key))
            return true;
    }
    return false;
}

// Serves both as a product name and as a search key; one character more must find nothing.
const QString kLong = QString(100000, u'长');

struct Books {
    testing_support::TestDatabase t{testing_support::TestDatabase::Tables::All};
    db::TF_DataModule& dm = t.dm();
    common::RunState state;

    Books()
    {
        const char* goods = "insert into jxc_goods (g_sn,g_name,g_jm,gg_name,g_tym,gc_sn,g_jy,g_zhxs,g_kc) "
                            "values (?,?,?,?,?,'1000',0,1,0)";
        // Several rows are near misses of each other. The key 50% must find row 2 but not row 8,
        // whose sign is the full-width ％; taken as a wildcard, % would match both. Row 7 has Ab
        // and Cd in separate fields, which must not be joined into a match for bc.
        const std::array<std::array<QString, 4>, 9> rows = {{
            {QStringLiteral("30000001"), QStringLiteral("O'Brien剪刀"), QStringLiteral("OBJD"), QStringLiteral("")},
            {QStringLiteral("30000002"), QStringLiteral("50%酒精"), QStringLiteral("JJ"), QStringLiteral("500ml")},
            {QStringLiteral("30000003"), QStringLiteral("A_B型夹"), QStringLiteral("ABXJ"), QStringLiteral("")},
            {QStringLiteral("30000004"), QStringLiteral("C:\\型管"), QStringLiteral("CXG"), QStringLiteral("")},
            {QStringLiteral("30000005"), QStringLiteral("μm滤膜"), QStringLiteral("UMLM"), QStringLiteral("0.22μm")},
            {QStringLiteral("30000006"), QStringLiteral("ΜM大写"), QStringLiteral("MDX"), QStringLiteral("")},
            {QStringLiteral("30000007"), QStringLiteral("Ab"), QStringLiteral(""), QStringLiteral("Cd")},
            {QStringLiteral("30000008"), QStringLiteral("50％酒精"), QStringLiteral("JJ"), QStringLiteral("")},
            {QStringLiteral("30000009"), kLong, QStringLiteral("C"), QStringLiteral("")},
        }};
        // The receipts get the numbers CJ22082810001 to CJ22082810009, one per product.
        int serial = 10001;
        for (const auto& [code, name, shortCode, model] : rows) {
            dm.execSql(QString::fromUtf8(goods), {code, name, shortCode, model, QString()});
            // A pending receipt whose remark is the product's name.
            dm.execSql(QStringLiteral("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_status,j_note) "
                                      "values (?,'100001','100001','2022-08-28',0,?)"),
                       {QStringLiteral("CJ220828%1").arg(serial++), name});
        }
        state = purchasing_tests::adminState(dm);
    }

    // Codes of the rows of a statement whose first column is the code and the rest the
    // searched fields, by a literal search.
    QStringList literal(const QString& sql, const QString& typed)
    {
        // The typed text is reduced to its key once; the fields are folded row by row in
        // literallyIn.
        const QString key = literalKey(typed);
        db::Statement st(dm.ADOConn, sql);
        QStringList codes;
        while (st.step()) {
            QStringList fields;
            // Starts at 1 because column 0 is the result and not a searched field.
            for (int i = 1; i < st.columnCount(); ++i)
                fields << st.value(i).toText();
            if (literallyIn(fields, key))
                codes << st.value(0).toText();
        }
        // Sorted here and in column(), so the comparison is about which rows are found and not
        // about their order.
        codes.sort();
        return codes;
    }
};

// Runs a statement and returns one column, found by its name because the statements place it
// differently. The field must be among the result columns.
QStringList column(db::TF_DataModule& dm, const QString& sql, const db::Params& params, const char* field)
{
    db::Statement st(dm.ADOConn, sql);
    st.bind(params);
    int c = -1;
    for (int i = 0; i < st.columnCount(); ++i)
        if (st.columnName(i) == QLatin1String(field))
            c = i;
    QStringList out;
    while (st.step())
        out << st.value(c).toText();
    out.sort();
    return out;
}

}  // namespace

TEST(LiteralSearch, HostileKeysFindExactlyWhatALiteralSearchFinds)
{
    Books b;
    // Built from a QChar so that the string really has length 1 and holds the NUL.
    const QString nul(QChar(u'\0'));
    const QString unitSeparator(QChar(u'\x1f'));
    const std::pair<const char*, QString> keys[] = {
        {"quote", QStringLiteral("'")},
        {"percent", QStringLiteral("%")},
        {"50%", QStringLiteral("50%")},
        {"underscore", QStringLiteral("_")},
        {"A_B", QStringLiteral("a_b")},
        {"backslash", QStringLiteral("\\")},
        {"C:\\", QStringLiteral("c:\\")},
        {"NUL alone", nul},
        {"NUL inside", QStringLiteral("酒") + nul + QStringLiteral("精")},
        {"100,000 characters", kLong},
        {"100,000 characters and one", kLong + u'长'},
        {"μm", QStringLiteral("μm")},
        {"μM", QStringLiteral("μM")},
        {"U+001F between two fields", QStringLiteral("b") + unitSeparator + QStringLiteral("c")},
    };

    // g_sn is selected twice: first as the code to report, then as a field that is itself
    // searched. The row 00000000 is left out, as it is from the picker's results below.
    const QString goodsFields = QStringLiteral(
        "select g_sn, g_sn, g_name, g_jm, g_tym, g_sptm, gg_name, color_name from jxc_goods where g_sn<>'00000000'");
    // The subquery joins the warehouse row with the lowest id, so a warehouse code stored twice
    // does not list a receipt twice.
    const QString receiptFields = QStringLiteral(
        "select a.j_sn, a.j_sn, c.ck_name, a.ck_sn, a.j_note from jxc_jhd a "
        "left join jxc_ckxx c on c.id=(select min(id) from jxc_ckxx where ck_sn=a.ck_sn)");

    // The product list: its statement, and its filter over the rows read.
    db::Dataset& goods = b.dm.query(u"Q_Goods");
    // Read once without a search; the filter in memory then works on these rows for each key in
    // turn.
    const masterdata::Statement all = masterdata::goodsListStatement({});
    b.dm.openQuery(goods, all.sql, all.params);
    // Lives across the whole loop, so the keys also check that it gives right answers when used
    // again.
    masterdata::GoodsSearchIndex index;
    // The picker's list of every product.
    const auto& variant = purchasing::receiptPickerVariant();
    DocContext doc;
    doc.kind = &purchasing::receiptKind();
    doc.number = QStringLiteral("CJ22082820001");
    doc.date = QStringLiteral("2022-08-28");
    doc.warehouseCode = doc.partyCode = QStringLiteral("100001");
    doc.operatorName = b.state.curOperatorName;
    GoodsList picker(variant.listColumns());
    variant.goodsQuery(b.state, doc, {PickerTab::AllGoods, {}, {false, false}}).load(picker, b.dm.ADOConn);
    // Without the nine products loaded, the comparisons that follow would say little, so the test
    // stops here.
    ASSERT_GE(picker.totalCount(), 9);

    for (const auto& [name, typed] : keys) {
        SCOPED_TRACE(name);
        const QStringList expectedGoods = b.literal(goodsFields, typed);
        // Checks the reference against a fixed answer, since two searches that are wrong in the
        // same way would otherwise agree.
        if (typed == kLong) {
            EXPECT_EQ(expectedGoods, QStringList{QStringLiteral("30000009")}) << "the reference itself";
        }

        masterdata::GoodsListOptions o;
        // The product list and its filter expect a key already passed through searchKey, while the
        // picker and the pending query below are given the text as typed.
        o.search = db::searchKey(typed);
        const masterdata::Statement listed = masterdata::goodsListStatement(o);
        EXPECT_EQ(column(b.dm, listed.sql, listed.params, "g_sn"), expectedGoods) << "product list, searched on Enter";

        goods.setFilter(index.filter(goods, db::searchKey(typed)));
        QStringList filtered;
        for (int r = 0; r < goods.recordCount(); ++r)
            filtered << goods.text(r, goods.fieldIndex(u"g_sn"));
        filtered.sort();
        // Cleared before the next key so that it starts from the full list again.
        goods.setFilter({});
        EXPECT_EQ(filtered, expectedGoods) << "product list, filtered as typed";

        picker.setSearch(typed);
        QStringList picked;
        for (int r = 0; r < picker.count(); ++r)
            if (picker.text(r, u"g_sn") != u"00000000")
                picked << picker.text(r, u"g_sn");
        picked.sort();
        EXPECT_EQ(picked, expectedGoods) << "picker";

        // The remark holds the product's name, so the same keys hit receipts too, but other fields
        // count here: number, warehouse and remark instead of the product's codes and models.
        const auto [sql, params] =
            purchasing::receiptRules().pendingQuery(b.state, purchasing::receiptKind(), {QString(), typed, false});
        EXPECT_EQ(column(b.dm, sql, params, "j_sn"), b.literal(receiptFields, typed)) << "pending receipts";
    }
    goods.close();
}
