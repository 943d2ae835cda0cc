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

ContractView readContract(db::TF_DataModule& dm, const QString& contractCode)
{
    ContractView v;
    v.type = dm.getSqlValue(QStringLiteral("select ht_type from jxc_htgl where ht_sn=?"), {contractCode});
    // The party is a customer for a customer contract, a supplier otherwise; the staff and
    // the party may be gone, the contract is shown all the same.
    const bool customer = v.type == u"kh";
    db::Dataset ds(QStringLiteral("htgl"), dm.ADOConn);
    ds.setSql(QStringLiteral("select h.ht_name, h.ht_rq, h.ht_fjname, h.ht_note, h.ht_path, h.ht_fujian, "
                             "u.u_name, p.party from jxc_htgl h left join jxc_user u on h.u_sn=u.u_sn "
                             "left join (") +
                  (customer ? QStringLiteral("select kh_sn as code, kh_name as party from jxc_khxx")
                            : QStringLiteral("select ghs_sn as code, ghs_name as party from jxc_ghsxx")) +
                  QStringLiteral(") p on h.ghs_sn=p.code where h.ht_sn=?"),
              {contractCode});
    ds.open();
    if (ds.isEmpty())
        return v;
    v.name = ds.fieldByName(u"ht_name").asString();
    v.staff = ds.fieldByName(u"u_name").asString();
    v.date = ds.fieldByName(u"ht_rq").asString();
    v.party = ds.fieldByName(u"party").asString();
    v.fileName = ds.fieldByName(u"ht_fjname").asString();
    v.note = ds.fieldByName(u"ht_note").asString();
    QString folder = ds.fieldByName(u"ht_path").asString();
    const QString stored = ds.fieldByName(u"ht_fujian").asString();
    // The folder was stored with the separator of the PC that saved it.
    folder.replace(u'\\', u'/');
    if (folder != QStringView(kRemoteContractFolder) && !stored.isEmpty() && !stored.contains(u'/')
        && !stored.contains(u'\\') && stored != u".." && stored != u".")
        v.attachment = folder + stored;
    return v;
}

void linkContract(db::TF_DataModule& dm, const QString& contractCode, const QString& partyCode,
                  const QString& docNo)
{
    dm.execSql(QStringLiteral("update jxc_htgl set ghs_sn=?,gl_djh=? where ht_sn=?"),
               {partyCode, docNo, contractCode});
}

}  // namespace common
