/*
 * Gives a test its own database and run state, and short ways to fill and read its tables. Rows
 * are written with plain SQL, so the data does not depend on the windows or imports being tested.
 * The fixtures of the test files derive from it and add their products in their constructors,
 * which run after the operator and settings are in place.
 */
#pragma once
// A database with every table, an operator, and a few classes and products to list.

#include "common/run_state.h"
#include "common/settings.h"
#include "db/data_module.h"
#include "tests/support/test_db.h"

#include <QStringList>
#include <initializer_list>
#include <utility>

namespace masterdata_test {

// The members are public because tests pass the state to windows and use the folder of the
// database directly.
class GoodsFixture {
public:
    GoodsFixture() : t(testing_support::TestDatabase::Tables::All)
    {
        state.curOperatorName = QStringLiteral("admin");
        state.curOperatorCode = QStringLiteral("100001");
        state.curRoleCode = QStringLiteral("100001");
        common::loadSystemSettings(dm(), state);   // the settings of a new database
    }

    // The reference points into t, so it must not be used after the fixture is gone.
    db::TF_DataModule& dm() { return t.dm(); }

    // A class row as the tree writes it; answers its key.
    qint64 addClass(const QString& name, const QString& code, qint64 parentKey)
    {
        // The next free key: in a new database the first class added gets 3 and the second 4, and
        // tests rely on these numbers.
        const qint64 key = dm().getSqlValue(QStringLiteral("select max(gc_key)+1 from jxc_goodsclass")).toLongLong();
        // The key is written twice, as gc_key and as gc_cid.
        dm().execSql(QStringLiteral("insert into jxc_goodsclass (gc_name,gc_sn,gc_jm,gc_key,gc_pid,gc_cid) values (?,?,'',?,?,?)"),
                     {name, code, static_cast<long long>(key), static_cast<long long>(parentKey), static_cast<long long>(key)});
        return key;
    }

    // A product in class "1000" unless the fields say otherwise; answers its id.
    qint64 addGoods(const QString& code, const QString& name,
                    std::initializer_list<std::pair<const char*, db::Value>> fields = {})
    {
        // Names and values run in parallel, so a column added to one needs its value at the same
        // place in the other.
        QStringList names{QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("gc_sn"), QStringLiteral("gc_cid"),
                          QStringLiteral("g_jy"), QStringLiteral("g_zhxs"), QStringLiteral("g_kc")};
        db::Params values{code, name, QStringLiteral("1000"), 2, 0, 1.0, 0.0};
        for (const auto& [field, value] : fields) {
            // A field with a default is replaced in place, any other is appended to both lists:
            // gc_cid overwrites index 3, dw_name becomes index 7. Appending without this look
            // would name a column twice.
            const qsizetype at = names.indexOf(QString::fromLatin1(field));
            if (at >= 0) {
                values[size_t(at)] = value;
            } else {
                names << QString::fromLatin1(field);
                values.push_back(value);
            }
        }
        // One "?" per name keeps placeholders and values equal in number.
        dm().execSql(QStringLiteral("insert into jxc_goods (%1) values (%2)")
                         .arg(names.join(u','), QStringList(names.size(), QStringLiteral("?")).join(u',')),
                     values);
        return dm().getSqlValue(QStringLiteral("select max(id) from jxc_goods")).toLongLong();
    }

    // The statement's single value as text; numbers are converted by the caller.
    QString value(const QString& sql, const db::Params& params = {}) { return dm().getSqlValue(sql, params); }
    // One column of every row of a statement, joined by "|".
    QString column(const QString& sql, const db::Params& params = {})
    {
        // Texts are copied out before the dataset is closed. No rows and one empty text both give
        // an empty string.
        db::Dataset& q = dm().openSelectQuery(sql, params);
        QStringList values;
        for (int r = 0; r < q.recordCount(); ++r)
            values << q.text(r, 0);
        q.close();
        return values.join(u'|');
    }
    int count(const QString& table, const QString& where = {}, const db::Params& params = {})
    {
        // The condition has to bring its own "where"; left empty, the whole table is counted.
        return value(QStringLiteral("select count(*) from %1 %2").arg(table, where), params).toInt();
    }

    testing_support::TestDatabase t;
    common::RunState state;
};

}  // namespace masterdata_test
