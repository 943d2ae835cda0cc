#pragma once
// The quotation and service tests' database: the sales fixture's goods, two more customers with
// like names, a supplier, a quoting staff member, and approved sales to the second customer of
// the syringe in two batches (one of them twice) besides a pending sale of the mask; "today" is
// 2022-08-28.

#include "tests/sales/fixture.h"

namespace sales_tests {

inline const QString kHospital = QStringLiteral("100002");    // 华康医院
inline const QString kBranchHospital = QStringLiteral("100003");   // 华康医院二部
inline const QString kSupplier = QStringLiteral("200001");
inline const QString kQuoter = QStringLiteral("100002");      // 张三

struct RecordBooks {
    testing_support::TestDatabase t{testing_support::TestDatabase::Tables::All};
    db::TF_DataModule& dm = t.dm();
    common::RunState state;

    RecordBooks()
    {
        t.clock().set(QDateTime(QDate(2022, 8, 28), QTime(9, 0, 0)));
        addGoods(dm);
        dm.execSql(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_tele,kh_address,kh_forbid,kh_default,ck_sn,kt_sn) "
                                  "values (?,'华康医院','HKYY','0571-8','西湖路',0,0,'-1','1000'),"
                                  "(?,'华康医院二部','HKYYEB','','',0,0,'-1','1000')"),
                   {kHospital, kBranchHospital});
        dm.execSql(QStringLiteral("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_forbid,ck_sn) "
                                  "values (?,'迈康器械','MKQX',0,'-1')"),
                   {kSupplier});
        dm.execSql(QStringLiteral("insert into jxc_user (u_sn,u_name,u_jm,u_jy,ck_sn) values (?,'张三','ZS',0,'-1')"),
                   {kQuoter});
        state = adminState(dm);
        sale("XS22080110001", kHospital, 1, {{kSyringe, "B1", "2024-05", 3}, {kSyringe, "B1", "2024-05", 3},
                                             {kSyringe, "B2", "2024-09", 2}});
        sale("XS22080210001", kHospital, 0, {{kMask, "K1", "2023-01", 5}});
        sale("XS22080310001", kCustomer, 1, {{kMask, "K2", "2023-02", 1}});
    }

    struct Line {
        QString goods;
        const char* batch;
        const char* expiry;
        double qty;
    };
    void sale(const char* number, const QString& customer, int status, std::initializer_list<Line> lines)
    {
        const QString no = QString::fromLatin1(number);
        dm.execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_status,a_name) "
                                  "values (?,?,?,'2022-08-01',?,'admin')"),
                   {no, customer, kWarehouse, status});
        for (const Line& l : lines)
            dm.execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl,ls_zsl,t_ph,t_yxq,t_scrq,t_mjph,a_name) "
                                      "values (?,?,?,?,?,?,'2022-01-01','M1','admin')"),
                       {no, l.goods, l.qty, l.qty, QString::fromLatin1(l.batch), QString::fromLatin1(l.expiry)});
    }
    QString value(const char* sql, const db::Params& params = {})
    {
        return dm.getSqlValue(QString::fromUtf8(sql), params);
    }
    // One column of the statement's rows joined by blanks.
    QString column(const common::documents::Query& q, const char* field)
    {
        db::Dataset& ds = dm.openSelectQuery(q.first, q.second);
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.text(r, ds.fieldIndex(QString::fromLatin1(field)));
        return out.join(u' ');
    }
};

}  // namespace sales_tests
