#include "common/contracts.h"

#include "db/data_module.h"

#include <QFile>
#include <QFileInfo>

namespace common {

void deleteContract(db::TF_DataModule& dm, const QString& contractCode)
{
    QString stored;
    {
        db::Dataset ds(QStringLiteral("htgl"), dm.ADOConn);
        ds.setSql(QStringLiteral("select ht_path,ht_fujian from jxc_htgl where ht_sn=?"), {contractCode});
        ds.open();
        const QString folder = ds.fieldByName(u"ht_path").asString();
        const QString name = ds.fieldByName(u"ht_fujian").asString();
        // The stored name is a time stamp and an extension; anything with a path in it is not
        // a file this routine wrote, and is left alone.
        if (!ds.isEmpty() && folder != QStringView(kRemoteContractFolder) && !name.isEmpty()
            && !name.contains(u'/') && !name.contains(u'\\'))
            stored = folder + name;
    }
    dm.execSql(QStringLiteral("delete from jxc_htgl where ht_sn=?"), {contractCode});
    if (!stored.isEmpty() && QFileInfo(stored).isFile())
        QFile::remove(stored);
}

void linkContract(db::TF_DataModule& dm, const QString& contractCode, const QString& partyCode,
                  const QString& docNo)
{
    dm.execSql(QStringLiteral("update jxc_htgl set ghs_sn=?,gl_djh=? where ht_sn=?"),
               {partyCode, docNo, contractCode});
}

}  // namespace common
