/*
 * Runs the set-up wizard's company and clearing steps on the database. The company fields pass
 * through the same settings code as elsewhere, storedCompany before writing and readSettings when
 * reading. backupBeforeClearing and runGuideClearing are independent calls: the clearing takes no
 * backup itself, so the caller makes it first and looks at its `copy` result.
 */
#include "shell/guide.h"

#include "common/run_state.h"
#include "common/settings.h"
#include "db/data_module.h"
#include "db/schema/all_tables.h"

namespace shell {

CompanyForm guideCompany(db::TF_DataModule& dm)
{
    return readSettings(dm).company;
}

bool saveGuideCompany(db::TF_DataModule& dm, const CompanyForm& typed)
{
    const CompanyForm c = storedCompany(typed);
    if (c.name.isEmpty())
        return false;
    db::Transaction tx(dm.ADOConn);
    // The subselect confines the update to the row of the lowest id.
    dm.execSql(QStringLiteral("update jxc_company set c_name=?, c_jc=?, c_tele=?, c_address=? "
                              "where id=(select min(id) from jxc_company)"),
               {c.name, c.shortName, c.tele, c.address});
    tx.commit();
    return true;
}

void runGuideClearing(db::TF_DataModule& dm, common::RunState& state, GuideClearing choice)
{
    switch (choice) {
    case GuideClearing::Everything: db::schema::createAllTables(dm); break;
    case GuideClearing::KeepGoods: db::schema::clearBusinessDataAndStock(dm); break;
    case GuideClearing::KeepParties: db::schema::clearBusinessData(dm); break;
    // Returns before the reload below, since nothing in the database has changed.
    case GuideClearing::Nothing: return;
    }
    common::loadSystemSettings(dm, state);
}

ClearingBackup backupBeforeClearing(db::TF_DataModule& dm, const common::RunState& state)
{
    ClearingBackup b;
    b.file = withTrailingSeparator(dm.programFolder()) + backupFileName(state.curAccountSetName, dm.clock().now());
    b.copy = backupWorkingDatabase(dm, b.file);
    return b;
}

}  // namespace shell
