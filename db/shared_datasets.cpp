/*
 * Holds two fixed tables, the names of the shared datasets and the statements some of them start
 * with, and answers lookups in them. Each public function turns its table into a hash container on
 * its first call and serves later calls from that. Nothing checks the tables against each other,
 * so a new dataset with a statement has to be entered in both. Lookups match case too: Q_Glist4 is
 * found, Q_GList4 is not.
 */
#include "db/shared_datasets.h"

#include <QHash>

namespace db {

namespace {

// Every shared dataset of the data module, in the data module's own order.
const char* const kNames[] = {
    "QueryTmp", "QueryTmp2", "QueryXtzt", "ADOQueryGoodsClass", "ADOQueryGoodsClass2", "Q_Ggxh",
    "Q_Color", "Q_Dw", "Q_Ckxx", "QuerySelect", "QueryGoodsFilter", "Q_GoodsTmp",
    "Q_Goods", "Q_GoodsCopy", "Q_GoodsPrice", "Q_GoodsPrin", "Q_GoodsClass", "Q_Importchk",
    "Q_Import", "Q_Excel", "Q_ImportData", "Q_GoodsRemind", "Q_GhsType", "Q_Zone",
    "Q_Ghsxx", "Q_Khtype", "Q_Khxx", "Q_User", "Q_Admin", "Q_Goods1",
    "Q_Goods2", "Q_Kcsp", "Q_Jhsp", "Q_Djbz", "Q_DjbzLs", "Q_GhsxxLs",
    "Q_GoodsJh", "Q_JhLs", "Q_Tempspxf", "Q_Zjjh", "Q_JhImport", "Q_Zjbj",
    "Q_Shdj", "Q_Shsp", "Q_Thsp", "Q_GoodsTh", "Q_Jhd", "Q_Jhsp2",
    "Q_GoodsHZ", "Q_GoodsList", "Q_Thd", "Q_Thsp2", "Q_GoodsListTh", "Q_GhsDJ",
    "Q_GhsDjFk", "Q_GhsQk", "Q_GHsGh", "Q_Xjyh", "Q_GhsDJ2", "Q_Fkfs",
    "Q_KhxxLs", "Q_GoodsXs", "Q_Zjsp", "Q_XsLs", "Q_Khbj", "Q_Lsxsd",
    "Q_Xsth", "Q_GoodsClassXsth", "Q_GCSpxs", "Q_Xsthd", "Q_Xsth2", "Q_GoodsKhHZ",
    "Q_GoodsXsth", "Q_Lsxssp", "Q_Lsxssp2", "Q_GXsHZ", "Q_GList", "Q_GList2",
    "Q_GoodsCX", "Q_ChartXS", "Q_GXsHH", "Q_GCXshh", "Q_ThxsAdd", "Q_GoodsThxs",
    "Q_Thxs", "Q_Dhxsd", "Q_Dhxssp", "Q_DhxsHZ", "Q_DhxsGoods", "Q_DhxsMxb",
    "Q_Hyxx", "Q_Posxsd", "Q_Hyfl", "Q_Jfdh", "Q_Posxs", "Q_PosGoods",
    "Q_PosJg", "Q_KhDj", "Q_KhDjList", "Q_KhDjFk", "Q_KhQk", "Q_Yhzh",
    "Q_GXsHZ3", "Q_GList3", "Q_Glist4", "Q_ChartXS2", "Q_GThHZ", "Q_GList5",
    "Q_GList6", "Q_Khzw", "Q_Khhk", "Q_Khsj", "Q_Khlxtj", "Q_Khlxtj2",
    "Q_ChartKh", "Q_KhZone", "Q_GhsXs", "Q_Glist7", "Q_Ghszw", "Q_Dbsp",
    "Q_DbGoods1", "Q_DbGoods2", "Q_GClass", "Q_Spxf", "Q_Dbdjb", "Q_Dbdjb1",
    "Q_Dbhzb", "Q_Dbhzb1", "Q_Dbmxb", "Q_Goods3", "Q_Cfsp", "Q_CfspTmp",
    "Q_Kbsp", "Q_CfspTmp1", "Q_Cfd", "Q_Cfsp1", "Q_Kbd", "Q_Kbsp1",
    "Q_Bsby", "Q_GList8", "Q_GList9", "Q_GClass2", "Q_Spxf2", "Q_Bsby1",
    "Q_BsbyList", "Q_BsbyHzb", "Q_BsbyList2", "Q_BsbyList3", "Q_Kcpd", "Q_Kcpd1",
    "Q_GListPd", "Q_GListPd1", "Q_PdList", "Q_GClass3", "Q_GClass4", "Q_PdStep1",
    "Q_PdStep2", "Q_PdStep3", "Q_PdStep4", "Q_Kcpd2", "Q_Kccx1", "Q_GClass5",
    "Q_KccxMx1", "Q_KccxMx2", "Q_Ckjth", "Q_Ckjth2", "Q_GClass6", "Q_Ckjth1",
    "Q_Kccx2", "Q_GClass7", "Q_GClass8", "Q_Goods4", "Q_Goods5", "Q_Jhxsmx",
    "Q_Kcjs", "Q_GList10", "Q_GHZ", "Q_GHZ2", "Q_Ywytj", "Q_Ywytj1",
    "Q_Ywytj2", "Q_Xstj", "Q_Xstj1", "Q_Xstj2", "Q_Xstj3", "Q_Xstj4",
    "Q_Xstj5", "Q_Xstj6", "Q_Sptj1", "Q_Tjfx", "Q_Sptj2", "Q_Sptj3",
    "Q_Sptj4", "Q_Sptj5", "Q_Sptj6", "Q_Sptj7", "Q_Sptj8", "Q_Xsph1",
    "Q_Goods6", "Q_Xsph2", "Q_Xsph3", "Q_Xsph4", "Q_Xsph5", "Q_Xsph6",
    "Q_Xsph7", "Q_Yyfx1", "Q_Yyfx2", "Q_Cwbb1", "Q_Cwbb2", "Q_Ghszh1",
    "Q_Ghszh2", "Q_Ghslx", "Q_Khzh1", "Q_Khzh2", "Q_Khlx", "Q_Ywygl1",
    "Q_Ywygl2", "Q_Ywyrz", "Q_Khbj2", "Q_Ghsbj2", "Q_GListA", "Q_GListB",
    "Q_Spxf3", "Q_GClass9", "Q_Khjh1", "Q_Jhadd", "Q_Khjh2", "Q_Jhlist",
    "Q_Khjh3", "Q_Khjh4", "Q_Khjh5", "Q_Khjh6", "Q_Spjj", "Q_Sjtx1",
    "Q_Sjtx2", "Q_Sjtx3", "Q_Goods7", "Q_Fysr1", "Q_Fysr2", "Q_Fylx",
    "Q_Xjyh1", "Q_Xjyh2", "Q_Gdzc", "Q_Cwbb3", "Q_Cwbb4", "Q_Cwbb5",
    "Q_Kccx0", "Q_Djcx1", "Q_Djcx2", "Q_Zmhz", "Q_Log", "Q_Nzjs",
    "Q_Tm", "Q_Goods8", "Q_Role", "Q_Jbgl", "Q_Khlsfx", "Q_Khlsfx1",
    "Q_ChartCwbb", "Q_ChartCwbb2", "QueryTmpZT", "Q_ChartXsdjcs", "Q_ChartDpfx1", "Q_ChartDpfx2",
    "Q_Kccbtj", "Q_GClassA", "Q_Dxdz", "Q_PosxsSyy", "Q_PosJg2", "Q_PosDyxp",
    "Q_PosDyxp2", "Q_Dhzp", "Q_Posth", "Q_Poslsz", "Q_Poslsz2", "Q_Posxsph1",
    "Q_Posxsph2", "Q_Posxsph3", "Q_Poshy", "Q_Poshy1", "Q_Possytj", "Q_Possytj1",
    "Q_Poscrk", "Q_Postj", "Q_Postjmx", "Q_Posrjd", "Q_Posrjmx1", "Q_Posrjmx2",
    "Q_SptjClass", "Q_Sptj", "Q_Sptjmx", "Q_Sptjtmp", "Q_Sptjcx", "Q_Zpgl",
    "Q_Zpgl2", "Q_Zpgl3", "Q_Tkc", "Q_Tkcpc", "Q_Zszp", "Q_Sppc",
    "Q_Spbzq", "Q_Sppc2", "Q_Spxf5", "Q_Sjtx4", "Q_Yjlx", "Q_Tym",
    "QueryMaster", "Q_Ysk", "Q_Yskhz", "Q_Yskdj", "Q_Kcdbsh", "Q_Kcdbsh2",
    "Q_Cfsh", "Q_Cfsh2", "Q_Kbsh", "Q_Kbsh2", "Q_Bsbysh", "Q_Bsbysh2",
    "Q_Kcpdsp", "Q_Kcpdsp2", "Q_Kcpdcx", "Q_Kcpdcx1", "Q_Kcpdcx2", "Q_Jxcmx",
    "Q_Jxchz", "Q_Spxf8", "Q_Spxf6", "Q_Bqjl", "Q_GhsFP", "Q_GhsFP2",
    "Q_Rksp", "Q_Rkd", "Q_Rksp2", "Q_Rkhz", "Q_Rkhz2", "Q_Rklist",
    "Q_Cksp", "Q_GoodsDw", "Q_Azg", "Q_Yhdj", "Q_Yhhz", "Q_Hyyh",
    "Q_Tssp", "Q_Hyxs", "Q_Hysr", "Q_Hyxf", "Q_hyplxf", "Q_GoodsC",
    "Q_Zp", "Q_Dhzp1", "Q_Hyxftj", "Q_Hyxftj1", "Q_Hyxftj2", "Q_Dept",
    "Q_Sms", "Q_SmsList", "Q_Cgd", "Q_Cgsp", "Q_Cgsp2", "Q_Cgd3",
    "Q_Cgsp3", "Q_Hjxx",
};

// Datasets that windows open with the statement they were made with.
struct Designed {
    // One or more dataset names with exactly one space between them. The split keeps empty parts,
    // so a doubled or trailing space would add an entry under the empty name.
    const char* names;
    const char* sql;
};

// None of the statements has a `?`, so they open without values. The joins are inner: Q_Goods6
// leaves out goods whose gc_sn matches no row of jxc_goodsclass, and Q_Dhzp1 needs a match in all
// four other tables. Q_Dhzp1 has no order by, so its rows come in no promised order. In Q_Tm,
// g_sptm and g_sj carry no table prefix, which works only while just one of the two tables has
// them. Q_DjbzLs sorts before it limits: it gives the ten lowest ids that pass its filter.
const Designed kDesigned[] = {
    {"ADOQueryGoodsClass Q_GClass5 Q_GClassA Q_SptjClass",
     "select * from jxc_goodsclass order by gc_key"},
    {"ADOQueryGoodsClass2 Q_GoodsClassXsth Q_GClass Q_GClass2 Q_GClass9",
     "select * from jxc_goodsclass where gc_pid<>0 order by gc_key"},
    {"Q_Dw",
     "select * from jxc_dw order by id desc"},
    {"Q_GhsType",
     "select * from jxc_ghstype order by id"},
    {"Q_Zone",
     "select * from jxc_zone order by id"},
    {"Q_Djbz",
     "select *  from jxc_djbz order by id"},
    {"Q_DjbzLs",
     "select j_note  from jxc_jhd where j_note<>'' order by id limit 10"},
    {"Q_Hyfl",
     "select * from jxc_hyfl order by id"},
    {"Q_Yhzh",
     "select * from jxc_yhzh order by id"},
    {"Q_Goods6",
     "select a.g_sn,a.g_name,a.g_jm,b.gc_name,a.dw_name,a.gg_name,a.color_name,a.g_sccs,a.g_bz from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn and a.g_jy=0 and a.g_sn<>'00000000' order by a.g_sn"},
    {"Q_Tm",
     "select a.*,b.g_name,g_sptm,g_sj from jxc_tm a,jxc_goods b where a.g_sn=b.g_sn order by a.id"},
    {"Q_Goods8",
     "select g_sn,g_name,g_jm,g_sptm,g_sj from jxc_goods where g_sn<>'00000000' and g_jy=0 and g_sptm<>'' order by g_sn"},
    {"Q_Role",
     "select * from jxc_role order by id"},
    {"Q_Hyyh",
     "select * from jxc_hyyh order by id"},
    {"Q_Dhzp1",
     "select a.*,b.dh_dhrq,c.hy_bh,c.hy_name,c.hy_sn,d.g_name,e.ck_name from jxc_dhzp a,jxc_dhd b,jxc_hyxx c,jxc_goods d,jxc_ckxx e where a.gl_djh=b.gl_djh and a.g_sn=d.g_sn and b.hy_sn=c.hy_sn and b.ck_sn=e.ck_sn"},
    {"Q_Dept",
     "select * from jxc_dept order by id"},
    {"Q_Hjxx",
     "select * from jxc_hjxx order by id "},
};

}  // namespace

// The reference stays valid until static objects are destroyed at exit, so callers may keep it.
// The set does not keep the order of kNames, and a name listed twice would count once.
const QSet<QString>& sharedDatasetNames()
{
    // Filled inside a lambda so that the set itself can be const. The language runs this once,
    // even when several threads make the first call together.
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (const char* n : kNames)
            set.insert(QString::fromLatin1(n));
        return set;
    }();
    return names;
}

// Gives a null string both for a shared dataset without a designed statement, such as QueryTmp,
// and for a name that is no shared dataset; sharedDatasetNames tells the two apart.
QString designedStatement(QStringView name)
{
    static const QHash<QString, QString> statements = [] {
        QHash<QString, QString> map;
        // Makes one entry per name: the first row, with four names, gives four entries holding the
        // same statement. insert replaces, so if a name stood in two rows the later one would win.
        for (const Designed& d : kDesigned)
            for (const QString& n : QString::fromLatin1(d.names).split(u' '))
                map.insert(n, QString::fromUtf8(d.sql));
        return map;
    }();
    // The hash is keyed by QString, so the view is copied into one for the lookup. value() adds no
    // entry for a missing name.
    return statements.value(name.toString());
}

}  // namespace db
