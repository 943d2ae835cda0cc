/*
 * Brings an older database up to the current layout by running a dated list of steps.
 * upgradeDatabase reads the stamp in jxc_xtcs once, skips the steps whose date it has reached, and
 * runs the others in list order, one transaction for each group of steps that a stamp cannot tell
 * apart. runStep writes the new stamp, asks the step's probe whether the old layout is still
 * there, and only then calls the work. The work functions go through Upgrade, whose helpers leave
 * existing columns and filled tables alone, so a file that was upgraded halfway can pass through
 * again.
 */
#include "db/upgrade.h"

#include "db/column_change.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "db/errors.h"
#include "db/schema/schema.h"
#include "db/table.h"

#include <QRegularExpression>
#include <QStringList>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <optional>

namespace db {

namespace {

// The scratch tables and the import catalogue hold nothing worth keeping across a release,
// so a step that names them always makes them anew; any other table it names is made only
// when the file lacks it or it is empty.
const char* const kAlwaysRemade[] = {
    "jxc_tempspxf", "jxc_tempspxf2", "jxc_tempspbd", "jxc_cfsptmp", "jxc_sptjtmp",
    "jxc_khjhsptmp", "jxc_jxchz", "jxc_importchk", "jxc_importdata", "jxc_import",
};

// What the steps work with. Table and column names are the steps' own constants.
class Upgrade {
public:
    explicit Upgrade(TF_DataModule& dm) : dm_(dm), conn_(dm.ADOConn) {}

    // A column without init starts as null in the existing rows, except that on the file a bit
    // starts at 0 through the default in its mapped type. An init may name other columns of the
    // same row, as "xj_je" does for xj_ljje.
    struct Column {
        const char* def;              // "xj_ljje numeric(28,6)"
        const char* init = nullptr;   // what an added column starts with: an expression on its row
        Value bound = {};             // bound to the "?" of `init`
    };

    // A column probe: the table lacks the column, or the file lacks the table.
    bool lacks(const char* table, const char* column) { return !hasColumn(QString::fromUtf8(table), QString::fromUtf8(column)); }

    // A row probe: no row of the table has `value` in `column`.
    bool lacksRow(const char* table, const char* column, const char* value)
    {
        // Has to come first: the select below would fail on a missing table or column, while for a
        // probe both simply mean that the row is not there.
        if (lacks(table, column))
            return true;
        Statement st(conn_, QStringLiteral("select 1 from %1 where %2=? limit 1").arg(QString::fromUtf8(table), QString::fromUtf8(column)));
        st.bind({QString::fromUtf8(value)});
        return !st.step();
    }

    // Adds the columns the table lacks, each with its type mapped as the table routines map
    // it, and gives the rows of each added column its starting value. A column the table
    // already has is left as it is, value and all: a file that an older release upgraded
    // halfway must not stop every later step. A table the file lacks altogether is made by its
    // routine, with every column of the current layout. Returns whether a column was added.
    bool add(const char* table, std::initializer_list<Column> columns)
    {
        const QString name = QString::fromUtf8(table);
        // A table made here already has the current columns, so the loop below finds nothing to
        // add and the function returns false. Callers that correct old rows after an add rely on
        // that.
        if (!conn_.tableExists(name))
            schema::createTableNamed(dm_, name);
        bool added = false;
        for (const Column& c : columns) {
            const QString def = QString::fromUtf8(c.def).simplified();
            // The name ends at the first space: "xj_ljje numeric(28,6)" gives xj_ljje and
            // numeric(28,6). simplified() has already reduced runs of blanks to one.
            const qsizetype space = def.indexOf(u' ');
            // |= evaluates its right side each time. Writing added || addColumn(...) would stop
            // adding columns after the first success.
            added |= addColumn(name, def.left(space), def.mid(space + 1), c.init, c.bound);
        }
        if (added)
            addIndexes(name);
        return added;
    }

    void exec(const char* sql, const Params& params = {}) { conn_.exec(QString::fromUtf8(sql), params); }

    // A table named by a step.
    void create(const char* table)
    {
        const QString name = QString::fromUtf8(table);
        bool alwaysRemade = false;
        // Being on the list outweighs having rows: such a table is dropped and made again even
        // when it is full.
        for (const char* t : kAlwaysRemade)
            alwaysRemade |= name == QLatin1StringView(t);
        // The existence test guards hasRows, whose select would fail on a missing table. A table
        // with rows keeps the layout it has, which is why some steps follow create with add for
        // the same table.
        if (!alwaysRemade && conn_.tableExists(name) && hasRows(name)) {
            // The users' couriers stay; a built-in one they deleted comes back.
            if (name == u"jxc_kdgs")
                addMissingSeedRows(name, QStringLiteral("kg_sn"));
            return;
        }
        // The routine uses the current definition, not the layout of the step's date. A table made
        // by an early step therefore already has the columns that later steps would add, and their
        // probes or add find nothing left to do.
        schema::createTableNamed(dm_, name);
    }

    // A change of a column's declared type; see alterColumnType for what it means here. A
    // column the file lacks is added with the new type.
    void change(const char* table, const char* column, const char* declared)
    {
        const QString name = QString::fromUtf8(table);
        const QString col = QString::fromUtf8(column);
        if (!conn_.tableExists(name))
            schema::createTableNamed(dm_, name);
        if (!hasColumn(name, col)) {
            // No init is passed, so existing rows hold null in the new column (0 for a bit on the
            // file); a step that needs another value sets it itself afterwards.
            if (addColumn(name, col, QString::fromUtf8(declared), nullptr, {}))
                addIndexes(name);
            return;
        }
        alterColumnType(conn_, name, col, QString::fromUtf8(declared));
    }

    // A group whose first error ends the group quietly; what ran before the error stays.
    template <class Group>
    void ignoringErrors(Group group)
    {
        // There is no inner transaction, so a failed statement ends the group without taking back
        // the group's earlier ones. Only DbError is caught; other exceptions end the upgrade.
        try {
            group();
        } catch (const DbError&) {
            // An error after which the engine gave up the whole transaction is no error of
            // the group: the step must not go on as if its earlier work still stood.
            if (conn_.transactionLost())
                throw;
        }
    }

    void widen() { widenNumericColumns(dm_); }

    QString today() const { return dm_.clock().todayText(); }
    // addMonths keeps the day where the target month has it and otherwise takes that month's last
    // day: 24 months after 2024-02-29 is 2026-02-28.
    QString monthsAhead(int months) const { return dateText(dm_.clock().today().addMonths(months)); }

private:
    bool hasColumn(const QString& table, const QString& column)
    {
        return conn_.columnExists(table, column);
    }

    bool hasRows(const QString& table)
    {
        Statement st(conn_, QStringLiteral("select 1 from %1 limit 1").arg(table));
        return st.step();
    }

    bool addColumn(const QString& table, const QString& column, const QString& declared, const char* init, const Value& bound)
    {
        // Returning before the update protects values already in the column. For a column that has
        // just been added, an update without a where clause is right, since no row has a value of
        // its own yet.
        if (hasColumn(table, column))
            return false;
        conn_.exec(QStringLiteral("alter table %1 add column %2 %3").arg(table, column, mapType(declared, conn_.engine())));
        // "xj_je" becomes "update jxc_xjyh set xj_ljje=xj_je", evaluated row by row. A null bound
        // means that init has no "?", so a null cannot be passed as the parameter.
        if (init)
            conn_.exec(QStringLiteral("update %1 set %2=%3").arg(table, column, QString::fromUtf8(init)),
                       bound.isNull() ? Params{} : Params{bound});
        return true;
    }

    // The indexes of the current layout that an added column makes possible: an upgraded
    // file should answer the statements as fast as a new one.
    void addIndexes(const QString& table)
    {
        const TableDef* def = schema::findTable(table);
        if (!def || !def->indexes)
            return;
        // Takes apart the text that createStatements writes, such as "create index ix_t_1 on t
        // (a,b)", into name, table and column list. If the wording there changes, this pattern
        // must change with it, or the indexes are skipped without an error.
        static const QRegularExpression index(QStringLiteral(R"(^create index (\w+) on (\w+) \((.*)\)$)"));
        const QStringList statements = createStatements(*def, conn_.engine());
        // Statement 0 is the create table, so the indexes start at 1.
        for (qsizetype i = 1; i < statements.size(); ++i) {
            const auto m = index.match(statements[i]);
            if (!m.hasMatch())
                continue;
            // An index is left out while one of its columns is still missing. The later step that
            // adds the column comes through here again and creates it then; "if not exists" passes
            // over those made earlier.
            bool complete = true;
            for (const QString& c : m.captured(3).split(u','))
                complete &= hasColumn(table, c.trimmed());
            if (complete)
                conn_.exec(QStringLiteral("create index if not exists %1 on %2 (%3)").arg(m.captured(1), table, m.captured(3)));
        }
    }

    void addMissingSeedRows(const QString& table, const QString& key)
    {
        const TableDef* def = schema::findTable(table);
        if (!def)
            return;
        // Covers the literal rows of the current definition, not rows computed by its seed
        // function. One call therefore brings in every built-in row that is missing, whichever
        // release introduced it.
        for (const SeedRow& row : def->rows) {
            const QString columns = QString::fromUtf8(row.columns);
            // The CTE s gives the literals their column names, so the key can be compared without
            // parsing the values text. The row's column list must contain the key. A row that has
            // the key already is left as the users edited it, and a new one gets its id from the
            // table.
            conn_.exec(QStringLiteral("insert into %1 (%2) with s(%2) as (values (%3)) select %2 from s "
                                      "where not exists (select 1 from %1 t where t.%4=s.%4)")
                           .arg(table, columns, QString::fromUtf8(row.values), key));
        }
    }

    // conn_ is this data module's own connection, so the statements run here and the table
    // routines called with dm_ fall under the same transaction opened by upgradeDatabase.
    TF_DataModule& dm_;
    Connection& conn_;
};

// A probe can see that a column or a row is absent, but not what type a column has. Steps that
// only change types therefore have none and depend on the stamp alone.
struct Probe {
    const char* table = nullptr;    // none: the step always does its work
    const char* column = nullptr;
    const char* row = nullptr;      // a row probe: the value `column` must hold
};

// With compare 2019-08-20 and stamp 2019-08-21, a file stamped 2019-08-19 runs the step and leaves
// with 2019-08-21, while one stamped 2019-08-20 skips it.
struct Step {
    const char* compare;   // the step runs when the file's stamp is before this date
    const char* stamp;     // written when the step runs; nullptr: the compare date
    Probe probe;           // the layout before the step; the work runs only when it is found
    void (*work)(Upgrade&);
};

using U = Upgrade;

// Steps run in the order of this list, even where the dates go backwards. A new step belongs at
// the end, with a compare date after the last stamp, 2022-08-29: a file that is up to date skips
// an earlier date, and latestUpgradeStamp reads the last entry.
const Step kSteps[] = {
    {"2014-02-08", nullptr, {"jxc_backup", "back_days"}, [](U& u) {
         u.add("jxc_backup", {{"back_days int", "0"}});
     }},
    {"2014-02-09", nullptr, {"jxc_poscs", "pos_kxjk"}, [](U& u) {
         u.add("jxc_poscs", {{"pos_kxjk int", "0"}});
     }},
    {"2014-02-12", nullptr, {"jxc_yyfy", "fy_flag"}, [](U& u) {
         u.add("jxc_yyfy", {{"gl_djh varchar(16)"}, {"fy_flag varchar(1)"}});
     }},
    {"2014-02-13", nullptr, {"jxc_lsxsd", "ls_yffs"}, [](U& u) {
         u.add("jxc_lsxsd", {{"ls_yffs varchar(16)", "''"}});
         u.add("jxc_jhd", {{"j_yf numeric(28,6)", "0"}, {"j_bzf numeric(28,6)", "0"}, {"j_yffs varchar(16)", "''"}});
     }},
    {"2014-02-14", nullptr, {"jxc_xjyh", "xj_ljje"}, [](U& u) {
         u.create("jxc_dept");
         // xj_ljje starts from the row's own xj_je instead of 0, so old rows carry their amount
         // over.
         u.add("jxc_xjyh", {{"xj_ljje numeric(28,6)", "xj_je"}, {"xj_chk varchar(1)", "'1'"}});
         u.add("jxc_yyfy", {{"de_sn varchar(8)", "'100001'"}, {"fy_kmmc varchar(64)", "'现金'"}, {"fy_chk varchar(1)", "'1'"}});
     }},
    {"2014-02-15", nullptr, {}, [](U& u) { u.create("jxc_kdgs"); }},
    {"2014-02-18", nullptr, {}, [](U& u) {
         u.create("jxc_htgl");
         u.create("jxc_ftpcs");
         // fy_flag came with the step of 2014-02-12 and was left null there. Rows whose fy_sc is
         // 费用 get '1' and those with 收入 get '2'; rows with other texts keep what they have.
         u.exec("update jxc_yyfy set fy_flag='1' where fy_sc='费用'");
         u.exec("update jxc_yyfy set fy_flag='2' where fy_sc='收入'");
     }},
    {"2014-02-19", nullptr, {"jxc_jhd", "ht_sn"}, [](U& u) {
         u.create("jxc_sms");
         u.create("jxc_smshy");
         u.create("jxc_smscs");
         u.add("jxc_jhd", {{"ht_sn varchar(8)", "''"}});
         u.add("jxc_lsxsd", {{"ht_sn varchar(8)", "''"}});
         if (u.lacks("jxc_xtcs", "cs_ht"))
             u.add("jxc_xtcs", {{"cs_ht bit", "0"}});
         // create leaves a jxc_htgl that has rows in its old layout, so the column has to be added
         // separately.
         if (u.lacks("jxc_htgl", "gl_djh"))
             u.add("jxc_htgl", {{"gl_djh varchar(16)", "''"}});
     }},
    {"2015-02-19", nullptr, {"jxc_lsxssp", "ls_qxsl"}, [](U& u) {
         u.create("jxc_khjh");
         u.create("jxc_khjhsp");
         u.ignoringErrors([&] { u.add("jxc_xtcs", {{"cs_sms bit", "0"}, {"cs_tax numeric(28,6)", "0"}}); });
         // A group of its own, so that an error while adding cs_sms or cs_tax above does not keep
         // these columns from being tried.
         u.ignoringErrors([&] {
             u.add("jxc_smscs", {{"sms_cznote nvarchar(250)"}, {"sms_xfnote nvarchar(250)"}});
             u.add("jxc_smshy", {{"sms_rq varchar(32)"}, {"sms_note nvarchar(250)"}});
         });
         // The 0 matters: the step of 2021-01-18 adds ls_qxsl and jh_qxsl to other quantities, and
         // a null in that sum would make the comparison null and hide an open line.
         u.add("jxc_lsxssp", {{"ls_qxsl numeric(28,6)", "0"}});
         u.add("jxc_jhsp", {{"jh_qxsl numeric(28,6)", "0"}});
         u.add("jxc_goodslist", {{"gl_qxsl numeric(28,6)", "0"}});
     }},
    {"2015-02-20", nullptr, {"jxc_xtcs", "cs_zdzk"}, [](U& u) {
         u.add("jxc_xtcs", {{"cs_zdzk numeric(28,6)", "0"}});
     }},
    {"2015-02-21", nullptr, {"jxc_xtcs", "cs_djrq"}, [](U& u) {
         u.create("jxc_poshb");
         u.add("jxc_xtcs", {{"cs_djrq int", "0"}});
     }},
    // A new right at the end of two right groups, granted to every role but the built-in one
    // (which holds every right anyway).
    {"2015-02-24", nullptr, {}, [](U& u) {
         u.ignoringErrors([&] {
             // ifnull is needed because null||'1' is null. A right string '0110' becomes '01101'.
             // Running this twice would append twice, and no probe prevents it; the stamp, written
             // in the same transaction, does.
             u.exec("update jxc_role set cggl=ifnull(cggl,'')||'1', xsgl=ifnull(xsgl,'')||'1' where r_sn<>'100001'");
         });
     }},
    {"2015-02-25", nullptr, {"jxc_posprint", "pp_kd"}, [](U& u) {
         u.add("jxc_posprint", {{"pp_kd int", "1"}});
     }},
    {"2015-02-26", nullptr, {}, [](U& u) { u.create("jxc_kdgs"); }},
    {"2015-02-27", nullptr, {"jxc_xtcs", "cs_hcj"}, [](U& u) {
         u.add("jxc_xtcs", {{"cs_hcj bit", "0"}});
     }},
    {"2015-02-28", nullptr, {"jxc_thsp", "id2"}, [](U& u) {
         u.add("jxc_thsp", {{"id2 int"}});
         u.add("jxc_xsthsp", {{"id2 int"}});
     }},
    {"2015-03-05", nullptr, {"jxc_ghsxx", "ck_sn"}, [](U& u) {
         // '-1' goes with the name 所有仓库 (all warehouses), so the two columns start as a matching
         // pair. jxc_user gets the same pair in the step of 2015-05-08.
         u.add("jxc_ghsxx", {{"ck_sn varchar(8)", "'-1'"}, {"ck_name nvarchar(64)", "'所有仓库'"}});
         u.add("jxc_khxx", {{"ck_sn varchar(8)", "'-1'"}, {"ck_name nvarchar(64)", "'所有仓库'"}});
     }},
    {"2015-03-07", nullptr, {"jxc_cksp", "t_jhrq"}, [](U& u) {
         u.create("jxc_tempspxf");
         u.create("jxc_tempspxf2");
         // Each line takes the date of the document with the same gl_djh: the one with the lowest
         // id if there are several, null if there is none.
         u.add("jxc_rksp", {{"t_jhrq varchar(16)",
                             "(select d.rk_rq from jxc_rkd d where d.gl_djh=jxc_rksp.gl_djh order by d.id limit 1)"}});
         u.add("jxc_cksp", {{"t_jhrq varchar(16)",
                             "(select d.ck_rq from jxc_ckd d where d.gl_djh=jxc_cksp.gl_djh order by d.id limit 1)"}});
     }},
    {"2015-03-10", nullptr, {"jxc_xtcs", "cs_zjews"}, [](U& u) {
         u.add("jxc_xtcs", {{"cs_zjews bit", "0"}});
     }},
    {"2015-03-11", nullptr, {"jxc_kdgs", "kg_sn", "1018"}, [](U& u) { u.create("jxc_kdgs"); }},
    {"2015-03-16", nullptr, {"jxc_xtcs", "cs_wxzf"}, [](U& u) {
         u.create("jxc_wxfk");
         u.add("jxc_xtcs", {{"cs_wxzf bit", "0"}, {"cs_mchid varchar(64)", "''"}, {"cs_key varchar(64)", "''"}});
         u.add("jxc_lsxsd", {{"ls_zftype varchar(32)"}, {"ls_transactionid varchar(64)"}});
         if (u.lacks("jxc_posxsd", "pos_wxje"))
             u.add("jxc_posxsd", {{"pos_wxje numeric(28,6)", "0"}, {"pos_zftype varchar(32)"}, {"pos_transactionid varchar(64)"}});
     }},
    {"2015-03-18", nullptr, {"jxc_kdgs", "kg_sn", "1022"}, [](U& u) { u.create("jxc_kdgs"); }},
    {"2015-03-20", nullptr, {"jxc_gdzc", "zc_bh"}, [](U& u) { u.create("jxc_gdzc"); }},
    {"2015-03-22", nullptr, {"jxc_xtcs", "cs_jews"}, [](U& u) {
         u.add("jxc_xtcs", {{"cs_jews int", "0"}});
     }},
    {"2015-03-23", nullptr, {"jxc_import", "i_fieldid", "color_jm"}, [](U& u) {
         u.create("jxc_import");
         u.change("jxc_goods", "gg_jm", "nvarchar(64)");
         u.change("jxc_goods", "color_jm", "nvarchar(64)");
         // Empties both columns in every row, including rows that had values. The probe for the
         // color_jm row in jxc_import, which the create above is there to supply, keeps this from
         // happening to a file that already has it.
         u.exec("update jxc_goods set gg_jm='', color_jm=''");
     }},
    {"2015-04-22", nullptr, {"jxc_xtcs", "cs_bcqdy"}, [](U& u) {
         u.add("jxc_xtcs", {{"cs_bcqdy bit", "0"}, {"cs_cs001 bit", "0"}, {"cs_cs002 bit", "0"}, {"cs_cs003 bit", "0"}});
     }},
    {"2015-04-26", nullptr, {"jxc_xtcs", "cs_dysx"}, [](U& u) {
         u.add("jxc_xtcs", {{"cs_dysx int", "0"}, {"cs_cs004 int", "0"}, {"cs_cs005 int", "0"}, {"cs_cs006 int", "0"}});
     }},
    {"2015-04-28", nullptr, {"jxc_posxsd", "pos_zfbje"}, [](U& u) {
         u.create("jxc_poshb");
         u.add("jxc_posxsd", {{"pos_zfbje numeric(28,6)", "0"}});
         u.ignoringErrors([&] {
             u.add("jxc_hyxf", {{"gl_djh varchar(16)"}, {"xf_wxje numeric(28,6)", "0"}, {"xf_zfbje numeric(28,6)", "0"},
                                {"xf_zlje numeric(28,6)", "0"}});
         });
     }},
    {"2015-05-01", nullptr, {"jxc_posxssp", "t_zp"}, [](U& u) {
         u.add("jxc_posxssp", {{"t_zp nvarchar(16)", "''"}});
     }},
    {"2015-05-02", nullptr, {"jxc_hyxx", "hy_zjf"}, [](U& u) {
         u.create("jxc_gnb");
         // hy_zjf starts from the current hy_jf, so existing members do not begin at nothing.
         u.add("jxc_hyxx", {{"hy_zjf numeric(28,6)", "hy_jf"}});
     }},
    {"2015-05-03", nullptr, {"jxc_khjhsp", "jh_zje"}, [](U& u) {
         u.add("jxc_khjhsp", {{"jh_zje numeric(28,6)", "0"}, {"jh_sl2 numeric(28,6)", "jh_sl"}});
     }},
    {"2015-05-04", nullptr, {"jxc_jhsp", "jh_bz"}, [](U& u) {
         u.add("jxc_jhsp", {{"jh_bz nvarchar(64)"}});
         u.add("jxc_thsp", {{"th_bz nvarchar(64)"}});
         u.add("jxc_xsthsp", {{"th_bz nvarchar(64)"}});
         u.ignoringErrors([&] { u.add("jxc_lsxssp", {{"ls_bz nvarchar(64)"}}); });
     }},
    {"2015-05-05", nullptr, {"jxc_bbgl", "id"}, [](U& u) { u.create("jxc_bbgl"); }},
    {"2015-05-08", nullptr, {"jxc_user", "ck_sn"}, [](U& u) {
         u.add("jxc_user", {{"ck_sn varchar(8)", "'-1'"}, {"ck_name nvarchar(64)", "'所有仓库'"}});
     }},
    {"2016-01-01", nullptr, {"jxc_user", "u_jy"}, [](U& u) { u.add("jxc_user", {{"u_jy bit", "0"}}); }},
    {"2016-01-01", nullptr, {"jxc_user", "u_jy"}, [](U& u) { u.add("jxc_user", {{"u_jy bit", "0"}}); }},
    {"2016-06-06", nullptr, {"jxc_goodslist", "gl_bz"}, [](U& u) {
         u.add("jxc_goodslist", {{"gl_bz nvarchar(64)"}});
     }},
    {"2016-06-09", nullptr, {"jxc_user", "u_tcfs"}, [](U& u) {
         u.create("jxc_hyczzs");
         u.add("jxc_user", {{"u_tcfs int", "0"}, {"u_zdlr numeric(28,6)", "0"}, {"u_tctxt nvarchar(8)", "'按销售额提成'"}});
     }},
    {"2016-06-11", nullptr, {"jxc_rksp", "t_ccbg"}, [](U& u) {
         u.create("jxc_tempspxf2");
         u.add("jxc_rksp", {{"gl_djh2 varchar(16)"}, {"t_ccbg nvarchar(32)"}, {"t_zlzk nvarchar(64)"}, {"t_ysjl nvarchar(32)"},
                            {"t_ysr nvarchar(32)"}, {"t_ysrq varchar(16)"}, {"t_bz nvarchar(64)"}});
         u.add("jxc_cksp", {{"t_ccbg nvarchar(32)"}, {"t_zlzk nvarchar(64)"}, {"t_ysjl nvarchar(32)"}, {"t_ysr nvarchar(32)"},
                            {"t_ysrq varchar(16)"}, {"t_bz nvarchar(64)"}});
     }},
    // The scratch copy of lending lines is made before the probe, whatever it finds.
    {"2016-07-18", nullptr, {}, [](U& u) {
         u.create("jxc_khjhsptmp");
         // The test stands here and not in the step's probe because a probe that found the new
         // layout would skip the create above as well.
         if (!u.lacks("jxc_khjhsp", "jh_yj"))
             return;
         u.add("jxc_khjhsp", {{"jh_yj numeric(28,6)", "0"}, {"jh_yj2 numeric(28,6)", "0"}, {"jh_zj numeric(28,6)", "0"},
                              {"jh_ts numeric(28,6)", "0"}, {"jh_zzj numeric(28,6)", "0"}, {"jh_thyj numeric(28,6)", "0"},
                              {"jh_kmmc nvarchar(32)", "'现金'"}, {"id2 int", "0"}});
         // Rows that exist when the column arrives are all marked 'jh'.
         if (u.lacks("jxc_khjh", "jh_flag"))
             u.add("jxc_khjh", {{"jh_flag varchar(2)", "'jh'"}});
     }},
    {"2016-07-28", nullptr, {"jxc_fpdjb", "fp_kprq"}, [](U& u) {
         u.add("jxc_fpdjb", {{"fp_kprq varchar(32)"}});
     }},
    {"2016-07-30", nullptr, {"jxc_ghsxx", "ghs_xkrq"}, [](U& u) {
         u.create("jxc_import");
         u.add("jxc_ghsxx", {{"ghs_xkrq varchar(16)", "'2199-12-31'"}, {"ghs_jy bit", "0"}});
     }},
    {"2016-08-08", nullptr, {}, [](U& u) { u.create("jxc_jxchz"); }},
    {"2016-08-28", nullptr, {"jxc_lsxssp", "ls_cbj2"}, [](U& u) {
         u.add("jxc_lsxssp", {{"ls_cbj2 numeric(28,6)", "ls_cbj"}});
         u.create("jxc_tempspxf");
         u.create("jxc_tempspxf2");
     }},
    {"2016-08-12", nullptr, {"jxc_goods", "g_zczh2"}, [](U& u) {
         u.add("jxc_goods", {{"g_zczh1 nvarchar(64)"}, {"g_zczh2 nvarchar(64)"}, {"g_zczh3 nvarchar(64)"},
                             {"g_zczh4 nvarchar(64)"}, {"g_zczh5 nvarchar(64)"}});
     }},
    {"2016-09-02", nullptr, {}, [](U& u) { u.create("jxc_nj"); }},
    {"2016-09-18", nullptr, {"jxc_ghsxx", "ghs_shr"}, [](U& u) {
         u.create("jxc_import");
         u.add("jxc_ghsxx", {{"ghs_shr nvarchar(32)"}, {"ghs_jyfw nvarchar(200)"}});
         // The "?" is bound to one date, 24 months from today, which every existing row receives;
         // the database needs no date arithmetic of its own.
         u.add("jxc_goods", {{"g_zczhyxq varchar(16)", "?", u.monthsAhead(24)}});
     }},
    {"2018-12-28", nullptr, {"jxc_goodsclass", "gc_key"}, [](U& u) {
         u.add("jxc_goodsclass", {{"gc_key int", "gc_cid"}});
         // cs_cs013 is the only one of these switches that starts at 1; existing installations get
         // the others turned off.
         u.add("jxc_xtcs", {{"cs_cs007 bit", "0"}, {"cs_cs008 bit", "0"}, {"cs_cs009 bit", "0"}, {"cs_cs010 bit", "0"},
                            {"cs_cs011 bit", "0"}, {"cs_cs012 bit", "0"}, {"cs_cs013 bit", "1"}, {"cs_cs014 bit", "0"}});
         u.add("jxc_jhsp", {{"gl_djh2 varchar(16)"}, {"id3 int"}});
         u.add("jxc_lsxssp", {{"id3 int"}});
         u.create("jxc_cgsp");
         u.create("jxc_cgd");
         u.create("jxc_xssp");
         u.create("jxc_xsd");
         u.create("jxc_import");
     }},
    {"2019-02-26", nullptr, {"jxc_jfsz", "jf_hyr"}, [](U& u) {
         u.add("jxc_jfsz", {{"jf_hyr int", "0"}, {"jf_hyr1 varchar(32)", "''"}, {"jf_hyr2 varchar(32)", "''"},
                            {"jf_hyrmy1 varchar(2)", "''"}, {"jf_hyrmy2 varchar(2)", "''"}, {"jf_hyrzk numeric(28,6)", "0"}});
     }},
    {"2019-04-01", nullptr, {"jxc_xtcs", "cs_cs015"}, [](U& u) {
         u.add("jxc_xtcs", {{"cs_cs015 bit", "0"}, {"cs_cs016 bit", "0"}, {"cs_cs017 bit", "0"}, {"cs_cs018 bit", "0"},
                            {"cs_cs019 bit", "0"}, {"cs_cs020 bit", "0"}});
     }},
    {"2019-04-04", nullptr, {"jxc_jxchz", "id2"}, [](U& u) { u.add("jxc_jxchz", {{"id2 int"}}); }},
    {"2019-04-27", nullptr, {"jxc_tempspxf", "rid"}, [](U& u) { u.add("jxc_tempspxf", {{"rid int"}}); }},
    {"2019-05-13", nullptr, {"jxc_ysyfk_dj", "k_mlje"}, [](U& u) {
         u.add("jxc_ysyfk_dj", {{"k_mlje numeric(28,6)", "0"}});
     }},
    {"2019-05-25", nullptr, {"jxc_xtcs", "cs_hbfh"}, [](U& u) {
         u.add("jxc_xtcs", {{"cs_hbfh nvarchar(4)", "'￥'"}});
     }},
    {"2019-05-30", nullptr, {"jxc_goods", "g_zhxs"}, [](U& u) {
         // dw_name2 starts as a copy of the row's dw_name, with g_zhxs at 1 beside it.
         u.add("jxc_goods", {{"g_zhxs numeric(28,6)", "1"}, {"dw_name2 nvarchar(64)", "dw_name"}});
     }},
    {"2019-08-20", "2019-08-21", {}, [](U& u) {
         // g_name is stored in both tables, so both are changed in the same step and a long name
         // fits in either. The next step treats gc_sn in the same way.
         u.change("jxc_goods", "g_name", "nvarchar(128)");
         u.change("jxc_goodslist", "g_name", "nvarchar(128)");
         u.create("jxc_tempspbd");
         u.create("jxc_cfsptmp");
         u.create("jxc_sptjtmp");
     }},
    {"2019-11-01", "2019-11-02", {}, [](U& u) {
         u.change("jxc_goods", "gc_sn", "varchar(32)");
         u.change("jxc_goodsclass", "gc_sn", "varchar(32)");
     }},
    {"2019-12-22", nullptr, {"jxc_tkc", "t_dj"}, [](U& u) { u.add("jxc_tkc", {{"t_dj numeric(28,6)", "0"}}); }},
    {"2019-12-21", nullptr, {"jxc_company", "c_lxr"}, [](U& u) {
         u.add("jxc_company", {{"c_lxr nvarchar(32)"}});
         u.change("jxc_company", "c_tele", "nvarchar(32)");
     }},
    {"2020-02-13", nullptr, {"jxc_tempspxf", "id3"}, [](U& u) {
         u.create("jxc_tempspxf");
         u.create("jxc_tempspxf2");
     }},
    {"2020-02-12", nullptr, {"jxc_htgl", "a_name"}, [](U& u) { u.add("jxc_htgl", {{"a_name nvarchar(32)", "'admin'"}}); }},
    {"2020-02-22", nullptr, {"jxc_goods", "g_sptm2"}, [](U& u) {
         u.add("jxc_goods", {{"g_sptm2 nvarchar(64)"}});
         u.change("jxc_goods", "g_sptm", "nvarchar(64)");
     }},
    {"2020-05-21", nullptr, {}, [](U& u) { u.change("jxc_dept", "de_name", "nvarchar(64)"); }},
    {"2020-06-19", nullptr, {"jxc_goods", "g_tssp"}, [](U& u) {
         u.add("jxc_goods", {{"g_tssp bit"}, {"g_tsjf numeric(28,6)"}});
     }},
    {"2020-06-19", "2020-06-21", {}, [](U& u) {
         // Fills the values that the preceding step left null; "is null" spares those already set.
         // Both steps compare with 2020-06-19, so they share a transaction, and this one moves the
         // stamp on to 2020-06-21.
         u.exec("update jxc_goods set g_tssp=0 where g_tssp is null");
         u.exec("update jxc_goods set g_tsjf=0 where g_tsjf is null");
     }},
    // The barcode label column: the document lines by the probe, the rest whatever it found.
    {"2020-07-11", nullptr, {}, [](U& u) {
         // jxc_lsxssp answers for all four tables. Should one of the others have the column
         // already, add passes over it.
         if (u.lacks("jxc_lsxssp", "g_tmbz"))
             for (const char* table : {"jxc_jhsp", "jxc_lsxssp", "jxc_dbsp", "jxc_posxssp"})
                 u.add(table, {{"g_tmbz nvarchar(32)", "''"}});
         // Three separate groups: an error in one skips the rest of that group, and the next group
         // is still tried.
         u.ignoringErrors([&] {
             u.add("jxc_goodstm", {{"g_tmbz nvarchar(32)"}});
             u.add("jxc_goodstmp", {{"g_tmbz nvarchar(32)"}});
         });
         u.ignoringErrors([&] {
             u.add("jxc_cgsp", {{"g_tmbz nvarchar(32)", "''"}});
             u.add("jxc_xssp", {{"g_tmbz nvarchar(32)", "''"}});
         });
         u.ignoringErrors([&] { u.add("jxc_tempspxf2", {{"g_tmbz nvarchar(32)"}}); });
     }},
    {"2020-08-16", nullptr, {"jxc_admin", "a_pos"}, [](U& u) {
         u.add("jxc_admin", {{"a_pos bit", "0"}});
         // Must follow the add, which gives every row 0; only the account 100001 is then switched
         // on.
         u.exec("update jxc_admin set a_pos=1 where a_sn='100001'");
     }},
    {"2020-08-28", nullptr, {"jxc_hyxf", "hs_zsfs"}, [](U& u) {
         u.add("jxc_hyxf", {{"xf_zsrq varchar(16)", "''"}, {"hs_zsfs int", "0"}, {"hs_myje numeric(28,6)", "0"},
                            {"hs_zsje numeric(28,6)", "0"}});
         // Covers a file without the table. The new table has hs_zsfs already, so the next test is
         // false; it is meant for a table in the older layout, which keeps its rows and gains the
         // columns.
         if (u.lacks("jxc_hyczzs", "id"))
             u.create("jxc_hyczzs");
         if (u.lacks("jxc_hyczzs", "hs_zsfs"))
             u.add("jxc_hyczzs", {{"hs_zsfs int", "0"}, {"hs_txt nvarchar(32)", "'充值后立即全额赠送'"}, {"hs_myje numeric(28,6)", "0"}});
     }},
    {"2020-10-14", "2020-10-15", {"jxc_fylx", "fy_lx", "应付工资"}, [](U& u) {
         // The row probe lets this run only when no row holds 应付工资, so an entry the users made
         // themselves is not doubled.
         u.exec("insert into jxc_fylx (fy_lx,fy_fx,fy_note) values ('应付工资',0,'人员工资支出')");
     }},
    // Licence and certificate dates start twenty years ahead, so no supplier shows as expired
    // before its papers are entered.
    {"2020-11-01", nullptr, {"jxc_ghsxx", "ghs_fr"}, [](U& u) {
         const QString later = u.monthsAhead(240);
         // The numbers and names start as null while their expiry dates are filled. The pair
         // ghs_wtrrq1 and ghs_wtrrq2 starts as a period from today to twenty years ahead.
         u.add("jxc_ghsxx", {{"ghs_fr nvarchar(32)"}, {"ghs_frno varchar(32)"}, {"ghs_http varchar(64)"},
                             {"ghs_khh nvarchar(32)"}, {"ghs_yhzh varchar(32)"}, {"ghs_yyzzh varchar(32)"},
                             {"ghs_gsp varchar(32)"}, {"ghs_gmp varchar(32)"}, {"ghs_wtsh varchar(32)"},
                             {"ghs_zlbzxy varchar(32)"}, {"ghs_yyrq varchar(16)", "?", later},
                             {"ghs_gsprq varchar(16)", "?", later}, {"ghs_gmprq varchar(16)", "?", later},
                             {"ghs_wtrq varchar(16)", "?", later}, {"ghs_zlrq varchar(16)", "?", later},
                             {"ghs_qyxz varchar(1)"}, {"ghs_zczj varchar(16)"}, {"ghs_zlrzqk varchar(32)"},
                             {"ghs_zlrzrq varchar(16)", "?", later}, {"ghs_ypjyxkz nvarchar(64)"},
                             {"ghs_ypjyxkzrq varchar(16)", "?", later}, {"ghs_spjyxkz nvarchar(64)"},
                             {"ghs_spjyxkzrq varchar(16)", "?", later}, {"ghs_ylqxxkz nvarchar(64)"},
                             {"ghs_ylqxxkzrq varchar(16)", "?", later}, {"ghs_elbapz nvarchar(64)"},
                             {"ghs_elbapzrq varchar(16)", "?", later}, {"ghs_wtr nvarchar(16)"},
                             {"ghs_wtrno nvarchar(32)"}, {"ghs_wtrrq1 varchar(16)", "?", u.today()},
                             {"ghs_wtrrq2 varchar(16)", "?", later}});
         // ghs_xkrq is older than this step, so add would not touch it. It is set in every row,
         // and the 2199-12-31 it was given in 2016 makes way for the same date as the others.
         u.exec("update jxc_ghsxx set ghs_xkrq=?", {later});
         u.create("jxc_import");
     }},
    {"2020-11-02", "2020-11-03", {}, [](U& u) {
         u.create("jxc_importchk");
         u.create("jxc_importdata");
     }},
    {"2020-12-23", nullptr, {"jxc_email", "id"}, [](U& u) { u.create("jxc_email"); }},
    // Whether a document's goods have all gone in or out of the store: open only where a line
    // still waits for part of its quantity.
    {"2021-01-18", nullptr, {"jxc_jhd", "j_crk"}, [](U& u) {
         // Runs only when the column is new; otherwise j_crk holds values kept since then. Every
         // document starts at 1 and falls to 0 if some line has jh_sl above jh_rksl+jh_qxsl: 10
         // against 6+3 is open, 10 against 6+4 is not. A document without lines stays at 1.
         if (u.add("jxc_jhd", {{"j_crk bit", "1"}}))
             u.exec("update jxc_jhd set j_crk=0 where exists (select 1 from jxc_jhsp s "
                    "where s.j_sn=jxc_jhd.j_sn and s.jh_sl>s.jh_rksl+s.jh_qxsl)");
         // The same rule for the other document table, whose lines are matched by gl_djh where the
         // first pair uses j_sn.
         if (u.add("jxc_lsxsd", {{"ls_crk bit", "1"}}))
             u.exec("update jxc_lsxsd set ls_crk=0 where exists (select 1 from jxc_lsxssp s "
                    "where s.gl_djh=jxc_lsxsd.gl_djh and s.ls_sl>s.ls_cksl+s.ls_qxsl)");
     }},
    {"2021-02-20", "2021-02-21", {}, [](U& u) { u.change("jxc_company", "c_name", "nvarchar(64)"); }},
    {"2021-02-23", nullptr, {"jxc_goods", "g_gdcbj"}, [](U& u) { u.add("jxc_goods", {{"g_gdcbj bit", "0"}}); }},
    {"2021-04-03", nullptr, {"jxc_xtcs", "cs_cs021"}, [](U& u) {
         u.add("jxc_xtcs", {{"cs_cs021 bit", "0"}, {"cs_cs022 bit", "0"}, {"cs_cs023 bit", "0"}, {"cs_cs024 bit", "0"},
                            {"cs_cs025 bit", "0"}, {"cs_cs026 bit", "0"}, {"cs_cs027 bit", "0"}, {"cs_cs028 bit", "0"},
                            {"cs_cs029 bit", "0"}, {"cs_cs030 bit", "0"}, {"cs_cs031 int", "0"}, {"cs_cs032 int", "0"},
                            {"cs_cs033 int", "0"}});
     }},
    {"2021-05-13", nullptr, {"jxc_admin", "a_jy"}, [](U& u) {
         u.add("jxc_admin", {{"a_jy bit", "0"}, {"a_jyt int", "0"}});
     }},
    {"2021-06-14", "2021-06-15", {}, [](U& u) {
         // The first change that fails ends the group, so the ones after it are not tried. The
         // step still counts as done and its stamp stays.
         u.ignoringErrors([&] {
             u.change("jxc_jhd", "j_sn2", "nvarchar(16)");
             u.change("jxc_lsxsd", "gl_djh2", "nvarchar(16)");
             u.change("jxc_cgd", "gl_djh2", "nvarchar(16)");
             u.change("jxc_xsd", "gl_djh2", "nvarchar(16)");
         });
     }},
    {"2021-07-05", nullptr, {"jxc_admin", "a_dbsn"}, [](U& u) {
         u.add("jxc_admin", {{"a_dbsn varchar(8)"}, {"a_ip varchar(32)"}, {"a_time varchar(64)"}});
     }},
    {"2021-07-15", nullptr, {"jxc_goods", "g_tclr"}, [](U& u) { u.add("jxc_goods", {{"g_tclr numeric(28,6)", "0"}}); }},
    {"2021-08-25", nullptr, {"jxc_goods", "hj_name"}, [](U& u) {
         u.add("jxc_goods", {{"hj_name nvarchar(64)"}});
         u.create("jxc_hjxx");
         u.create("jxc_import");
     }},
    {"2021-08-31", nullptr, {}, [](U& u) { u.create("jxc_import"); }},
    {"2021-11-16", "2021-11-17", {}, [](U& u) { u.create("jxc_import"); }},
    {"2021-12-29", nullptr, {"jxc_numeric", "id"}, [](U& u) {
         u.create("jxc_numeric");
         // Stands after the last step that adds numeric columns, so they are all in place when the
         // widening runs.
         u.widen();
     }},
    {"2022-08-28", "2022-08-29", {}, [](U& u) { u.create("jxc_import"); }},
};

constexpr size_t kStepCount = std::size(kSteps);

const char* stampOf(const Step& s)
{
    return s.stamp ? s.stamp : s.compare;
}

// A stamp written after a step must tell the next run which steps are still to come. After
// steps whose successor compares with a date not after it (44 and 45 run with the later date
// first, 64 and 65 share one) no stamp can say "the first has run, the second has not", so
// such steps run in one transaction and a failure in the second takes the first back too.
bool stampBoundaryAfter(size_t i)
{
    // Dates written as year-month-day sort as text in date order, so strcmp is enough. Step 44
    // stamps 2016-08-28 and step 45 compares with 2016-08-12, so there is no boundary after 44;
    // after 45 the next date is 2016-09-02, so there is one. Equal dates count as no boundary,
    // because a stamp equal to the compare date skips the step.
    for (size_t k = i + 1; k < kStepCount; ++k)
        if (std::strcmp(kSteps[k].compare, stampOf(kSteps[i])) <= 0)
            return false;
    return true;
}

void runStep(Upgrade& u, const Step& s)
{
    // Written before the probe, so a step whose layout is already there still moves the stamp on.
    // It shares the transaction with the work, so a failure takes it back too.
    u.exec("update jxc_xtcs set cs_employdate=?", {stampOf(s)});
    if (s.probe.table) {
        // A probe with a row value asks for that value; one without asks only whether the column
        // exists.
        const bool older = s.probe.row ? u.lacksRow(s.probe.table, s.probe.column, s.probe.row)
                                       : u.lacks(s.probe.table, s.probe.column);
        if (!older)
            return;
    }
    s.work(u);
}

QString readStamp(TF_DataModule& dm)
{
    try {
        return dm.getSqlValue(QStringLiteral("select cs_employdate from jxc_xtcs order by id limit 1"));
    } catch (const DbError& e) {
        // Puts the upgrade's own message in front but keeps the code and SQL of the original error
        // for whoever handles it.
        throw DbError(QStringLiteral("无法读取数据库的版本标记，数据库升级未能进行。\n") + e.message(), e.code(), e.sql());
    }
}

}  // namespace

QString latestUpgradeStamp()
{
    // Relies on the last entry carrying the latest stamp; at present that is 2022-08-29, not its
    // compare date 2022-08-28.
    return QString::fromLatin1(stampOf(kSteps[kStepCount - 1]));
}

void upgradeDatabase(TF_DataModule& dm)
{
    // Every step compares with the stamp the file had when the run began (texts compared
    // character by character, so an empty stamp is older than every step).
    const QByteArray stamp = readStamp(dm).toUtf8();
    Upgrade u(dm);
    size_t first = 0;
    while (first < kStepCount) {
        size_t end = first + 1;
        // Extends the group while no stamp could separate its last step from what follows. Most
        // groups hold one step; the two of 2016-01-01 form a pair, as do steps 44 and 45.
        while (end < kStepCount && !stampBoundaryAfter(end - 1))
            ++end;
        size_t current = first;
        try {
            // Left empty until a step is due, so a group with nothing to do starts no transaction.
            // Declared inside the try, it is destroyed before the handler below builds its
            // message.
            std::optional<Transaction> tx;
            for (size_t i = first; i < end; ++i) {
                // Tested for each step, as a group may be only partly due. If step 46 fails, the
                // file keeps step 45's stamp, 2016-08-12; the next run then takes step 44 again,
                // whose probe finds ls_cbj2 and skips the work, and passes over step 45.
                if (std::strcmp(stamp.constData(), kSteps[i].compare) >= 0)
                    continue;
                current = i;
                if (!tx)
                    tx.emplace(dm.ADOConn);
                runStep(u, kSteps[i]);
            }
            if (tx)
                tx->commit();
        } catch (const DbError& e) {
            // Steps are counted from 1 in the message, from 0 in the list. Only the failing group
            // is undone; groups committed before it stay, and the next run goes on from their
            // stamp. An error from the commit lands here too, under the last step that ran.
            throw DbError(QStringLiteral("数据库升级第%1步（%2）未能完成，这一步的更改已全部撤销，下次登录时将重新进行。\n%3")
                              .arg(QString::number(current + 1), QString::fromLatin1(kSteps[current].compare), e.message()),
                          e.code(), e.sql());
        }
        first = end;
    }
}

}  // namespace db
