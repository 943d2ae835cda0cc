/*
 * Keeps the branch row of jxc_fd and exports the business data with it as one workbook. saveBranch
 * uses readBranch to choose between updating and inserting. exportBranch wraps five queries in
 * QuerySheet objects, whose constructor opens the query, and common::writeXls then pulls their
 * columns and cells through the SheetSource interface. The export date is written after the
 * workbook, so it never names a day whose file failed to be written.
 */
#include "shell/branch.h"

#include "common/sheet_writer.h"
#include "common/text.h"
#include "db/data_module.h"
#include "shell/backup.h"
#include "shell/texts.h"

#include <memory>
#include <vector>

namespace shell {

namespace {

// The rows of a statement as a sheet, each field under its name: numbers as numbers, the
// yes/no fields as such, every other value as its text.
class QuerySheet : public common::SheetSource {
public:
    QuerySheet(db::TF_DataModule& dm, const QString& sql, const db::Params& params = {})
        : rows_(QStringLiteral("branchExport"), dm.ADOConn)
    {
        rows_.setSql(sql, params);
        rows_.open();
    }
    QList<common::SheetColumn> columns() const override
    {
        QList<common::SheetColumn> out;
        for (int c = 0; c < rows_.fieldCount(); ++c)
            out.push_back({rows_.fieldName(c)});
        return out;
    }
    int rowCount() const override { return rows_.recordCount(); }
    common::SheetCell cell(int row, int column) const override
    {
        // The order of the tests matters. Null comes first, so a missing value gives an empty cell
        // and not 0 or false. The boolean field comes before the numbers, otherwise a yes/no value
        // held as a number would be exported as that number. Any nonzero value, 1 or -1 alike,
        // counts as yes.
        const db::Value& v = rows_.value(row, column);
        if (v.isNull())
            return {};
        if (rows_.isBooleanField(column))
            return common::SheetCell::ofBoolean(v.toDouble() != 0);
        if (v.isInteger() || v.isReal())
            return common::SheetCell::ofNumber(v.toDouble());
        return common::SheetCell::ofText(v.toText());
    }

private:
    db::Dataset rows_;
};

}  // namespace

std::optional<Branch> readBranch(db::TF_DataModule& dm)
{
    db::Statement s(dm.ADOConn, QStringLiteral("select fd_sn, fd_name, fd_dcrq from jxc_fd order by id limit 1"));
    if (!s.step())
        return std::nullopt;
    return Branch{s.value(0).toText(), s.value(1).toText(), s.value(2).toText()};
}

QString saveBranch(db::TF_DataModule& dm, const QString& code, const QString& name)
{
    const QString c = common::safeText(code.trimmed());
    const QString n = common::safeText(name.trimmed());
    // Tested after trimming and sanitising, so an entry that has nothing left to store is refused
    // like an empty one.
    if (c.isEmpty())
        return QString::fromUtf16(kBranchCodeRequired);
    if (n.isEmpty())
        return QString::fromUtf16(kBranchNameRequired);
    db::Transaction tx(dm.ADOConn);
    // The look-up runs inside the transaction, so the choice between update and insert belongs to
    // the same unit of work as the write.
    if (readBranch(dm))
        dm.execSql(QStringLiteral("update jxc_fd set fd_sn=?, fd_name=?"), {c, n});
    else
        dm.execSql(QStringLiteral("insert into jxc_fd (fd_sn, fd_name, fd_dcrq) values (?, ?, '')"), {c, n});
    tx.commit();
    return {};
}

QString exportBranch(db::TF_DataModule& dm, const QString& folder, const QDate& from, const QDate& to,
                     const std::function<void(int percent)>& progress)
{
    // `progress` may be empty, and calling an empty std::function throws std::bad_function_call.
    const auto report = [&](int percent) {
        if (progress)
            progress(percent);
    };
    const QString file = withTrailingSeparator(folder.trimmed()) + QString::fromUtf16(kExportFileHead)
                         + backupStamp(dm.clock().now()) + QStringLiteral(".xls");
    // The last day reaches to its end: a document timed on it is in the range.
    const db::Params range{db::dateText(from), db::dateText(to) + QStringLiteral(" 23:59:59")};
    // Owns the sheets until the function returns. `named` below takes plain pointers to them, so
    // this vector must outlive the writeXls call.
    std::vector<std::unique_ptr<QuerySheet>> sheets;
    sheets.push_back(std::make_unique<QuerySheet>(dm, QStringLiteral("select * from jxc_goods order by id")));
    report(20);
    sheets.push_back(
        std::make_unique<QuerySheet>(dm, QStringLiteral("select g_sn, kc_sl, kc_cbj from jxc_kcsp order by id")));
    report(35);
    // The date stands in the header, hence the join; a line without its header is left out. With
    // `to` = 2024-03-31 the upper bound is "2024-03-31 23:59:59", so a sale stored as "2024-03-31
    // 18:05:00" is in and one of "2024-04-01 00:00:00" is out.
    sheets.push_back(std::make_unique<QuerySheet>(
        dm,
        QStringLiteral("select a.gl_djh, a.ls_dj, a.ls_sl, a.a_name, a.ls_zhje, b.ls_xsrq from jxc_lsxssp a "
                       "join jxc_lsxsd b on a.gl_djh=b.gl_djh where b.ls_xsrq>=? and b.ls_xsrq<=? order by a.id"),
        range));
    report(70);
    sheets.push_back(std::make_unique<QuerySheet>(
        dm,
        QStringLiteral("select a.gl_djh, a.th_dj, a.th_sl, a.a_name, a.th_zhje, b.th_xsrq from jxc_xsthsp a "
                       "join jxc_xsthd b on a.gl_djh=b.gl_djh where b.th_xsrq>=? and b.th_xsrq<=? order by a.id"),
        range));
    report(95);
    sheets.push_back(std::make_unique<QuerySheet>(dm, QStringLiteral("select fd_sn, fd_name from jxc_fd order by id")));
    std::vector<common::NamedSheet> named;
    // The sheet names are positions: index 0 becomes "1" and index 4 becomes "5". Reordering the
    // push_back calls above therefore changes what each sheet name holds.
    for (size_t i = 0; i < sheets.size(); ++i)
        named.push_back({QString::number(i + 1), sheets[i].get()});
    common::writeXls(file, named);   // under a temporary name until it is whole
    db::Transaction tx(dm.ADOConn);
    dm.execSql(QStringLiteral("update jxc_fd set fd_dcrq=?"), {db::dateText(dm.clock().today())});
    tx.commit();
    report(100);
    return file;
}

}  // namespace shell
