#pragma once
// A database with every table and a few member cards.

#include "tests/masterdata/goods_fixture.h"

#include <initializer_list>
#include <utility>

namespace members_test {

class MemberFixture : public masterdata_test::GoodsFixture {
public:
    // A usable card of class and method "100001" unless the fields say otherwise; answers its id.
    qint64 addMember(const QString& code, const QString& cardNo, const QString& name,
                     std::initializer_list<std::pair<const char*, db::Value>> fields = {})
    {
        return insertRow(QStringLiteral("jxc_hyxx"),
                         {QStringLiteral("hy_sn"), QStringLiteral("hy_bh"), QStringLiteral("hy_name"), QStringLiteral("hy_jm"),
                          QStringLiteral("hy_status"), QStringLiteral("hl_sn"), QStringLiteral("hh_sn"), QStringLiteral("hy_jf"),
                          QStringLiteral("hy_zjf")},
                         {code, cardNo, name, QString(), 1, QStringLiteral("100001"), QStringLiteral("100001"), 0.0, 0.0}, fields);
    }

    // The given column of the rows a statement lists, joined by "|".
    QString listed(const QString& sql, const db::Params& params, const QString& field)
    {
        db::Dataset& q = dm().openSelectQuery(sql, params);
        QStringList values;
        const int column = q.fieldIndex(field);
        for (int r = 0; r < q.recordCount(); ++r)
            values << q.text(r, column);
        q.close();
        return values.join(u'|');
    }

    // The fields of the first row, as the data layer shows them, joined by "/".
    QString fields(const QString& sql, const db::Params& params = {})
    {
        db::Dataset& q = dm().openSelectQuery(sql, params);
        QStringList out;
        for (int c = 0; c < q.fieldCount() && !q.isEmpty(); ++c)
            out << q.text(0, c);
        q.close();
        return out.join(u'/');
    }
};

}  // namespace members_test
