/*
 * Exercises adding goods to an open sale, changing its lines and totals, starting a till and
 * assigning its keys. A search fills Q_PosGoods and selectGoods turns one of its rows into a line
 * of jxc_lsxssp; the price, the batch and the questions asked on the way depend on the settings,
 * the session's member and the goods' rows in the database. The entry tests share the OpenSale
 * helpers, whose session can get a new sale number during an add. The start and key tests use the
 * plain fixture, as they need no prompts.
 */
#include "pos/keys.h"
#include "pos/open_sale.h"
#include "pos/texts.h"
#include "pos/till_start.h"
#include "shell/passwords.h"
#include "tests/pos/fixture.h"

#include <gtest/gtest.h>

using namespace pos;
using namespace pos_tests;

namespace {

struct OpenSale : TillFixture {
    ScriptedPrompts prompts;

    // Searches like the barcode field and adds the first row found when the search says so.
    SearchOutcome scan(const QString& key)
    {
        const SearchOutcome found = setFilterGoods(dm, state, key, kStore);
        if (found.addAtOnce)
            add();
        return found;
    }
    AddOutcome add()
    {
        // Takes the goods from whatever the last search left in Q_PosGoods, so it can be called
        // again without a new search, as the test for expired batches does.
        return selectGoods(dm, state, session, kStore, goodsRowAt(dm.query(u"Q_PosGoods")), prompts);
    }
    std::int64_t lastLine() { return value(QStringLiteral("select max(id) from jxc_lsxssp")).toLongLong(); }
};

}  // namespace

TEST(TillGoodsEntry, TheSearchGoesFromUnitToExtraToMainBarcodeToAnyField)
{
    OpenSale s;
    // A box: one auxiliary unit, its quantity in base units and its cost per box.
    EXPECT_EQ(s.scan(kBoxBarcode).rows, 1);
    // The main barcode with two batches: the earlier expiry, at once, no question.
    const SearchOutcome main = s.scan(kSyringeBarcode);
    // The two rows are two batches of one product, so there is no choice of goods to leave to the
    // cashier.
    EXPECT_EQ(main.rows, 2);
    EXPECT_TRUE(main.addAtOnce);
    // The extra barcode: the base unit and its remark after the name.
    s.scan(kExtraBarcode);
    // The box counts as 1 in ls_sl and as 12 in ls_zsl, and its cost is the unit cost 6 times 12,
    // which is 72. The remark of the extra barcode is stored with a blank in front.
    EXPECT_EQ(s.lines("dw_name,ls_sl,ls_zsl,g_zhxs,ls_cbj2,ls_cbj,ls_zcb,ls_lsj,t_ph,g_tmbz"),
              QStringLiteral("盒|1|12|12|6|72|72|130|B0|;"
                             "支|1|1|1|6|6|6|13|B0|;"
                             "支|1|1|1|6|6|6|13|B0| (促销装)"));
    EXPECT_EQ(s.lines("ls_dj,ls_dzl,ls_dhdj,ls_zje,ls_cksl,ls_taxdj,t_zp"),
              QStringLiteral("110|1|110|110|1|110|;12|1|12|12|1|12|;12|1|12|12|1|12|"));
    EXPECT_TRUE(s.prompts.shown.empty());
}

TEST(TillGoodsEntry, AKeyMatchingSeveralGoodsLetsTheCashierChoose)
{
    OpenSale s;
    s.addBatch(kMask, QStringLiteral("K2"), QStringLiteral("2025-02"), 3);
    s.dm.execSql(QStringLiteral("update jxc_goods set g_name='注射口罩' where g_sn=?"), {kMask});
    const SearchOutcome found = s.scan(QStringLiteral("注射"));
    EXPECT_EQ(found.rows, 3);   // two syringe batches and the mask batch in stock
    EXPECT_FALSE(found.addAtOnce);
    EXPECT_TRUE(s.lines("g_sn").isEmpty());
    // Short code, goods code and a stored name with signs are found as typed.
    for (const char* key : {"ZSQ", "zsq", "10000001", "5ml/支"}) {
        const QString typed = QString::fromUtf8(key);
        if (typed == u"5ml/支")
            s.dm.execSql(QStringLiteral("update jxc_goods set g_name='注射器5ml/支' where g_sn=?"), {kSyringe});
        EXPECT_EQ(setFilterGoods(s.dm, s.state, typed, kStore).rows, 2) << key;
    }
}

TEST(TillGoodsEntry, BatchesWithoutStockAreOfferedOnlyWhenNegativeStockIsAllowed)
{
    OpenSale s;
    EXPECT_EQ(setFilterGoods(s.dm, s.state, kMaskBarcode, kStore).rows, 0);
    // The percent sign counts as a plain character. As a wildcard it would match the syringe's
    // code 10000001, which is in stock, and the result would not be 0.
    EXPECT_EQ(setFilterGoods(s.dm, s.state, QStringLiteral("100%"), kStore).rows, 0);
    s.state.allowNegativeStock = true;
    EXPECT_EQ(setFilterGoods(s.dm, s.state, kMaskBarcode, kStore).rows, 1);
    // A product without batch row in the store is never found.
    s.dm.execSql(QStringLiteral("delete from jxc_tkc where g_sn=?"), {kMask});
    EXPECT_EQ(setFilterGoods(s.dm, s.state, kMaskBarcode, kStore).rows, 0);
}

TEST(TillGoodsEntry, AnExpiredBatchIsRefusedOrAskedAbout)
{
    OpenSale s;
    // B0 is the batch that gets picked first, so moving its expiry into the past makes the add
    // meet an expired batch although B1 is still good.
    s.dm.execSql(QStringLiteral("update jxc_tkc set t_yxq='2022-07-31' where t_ph='B0'"));
    s.state.forbidExpiredSale = true;
    s.scan(kSyringeBarcode);
    EXPECT_EQ(s.prompts.shown, std::vector<QString>{QString::fromUtf16(kExpiredRefused)});
    s.state.forbidExpiredSale = false;
    // Answers are used from the front: no for the first add, yes for the second. Both adds take
    // the rows of the scan above, which the refusal left in place.
    s.prompts.answers = {false, true};
    EXPECT_EQ(s.add(), AddOutcome::Declined);
    EXPECT_TRUE(s.lines("g_sn").isEmpty());
    EXPECT_EQ(s.add(), AddOutcome::Added);
    EXPECT_EQ(s.prompts.shown.back(), QString::fromUtf16(kExpiredQuestion));
    EXPECT_EQ(s.lines("t_ph"), QStringLiteral("B0"));
}

TEST(TillGoodsEntry, LinesFollowTheMemberAndTheSpecialsOfTheDatabase)
{
    OpenSale s;
    // Start and end of the special are both set to the second at which the clock stands, so both
    // ends have to count as inside for the price of 9 to apply.
    s.dm.execSql(QStringLiteral("update jxc_goods set g_tjsp=1, g_tjqx=1, g_tj=9, g_hyj=8, "
                                "g_ks='2022-08-28 10:30:00', g_js='2022-08-28 10:30:00' where g_sn=?"),
                 {kSyringe});
    s.scan(kSyringeBarcode);   // the clock stands at 10:30:00: on special
    s.session.member = {QStringLiteral("0001"), QStringLiteral("000001"), QStringLiteral("100001"), QStringLiteral("张三"),
                        QStringLiteral("普通会员"), 0.9, QStringLiteral("0"), QStringLiteral("50")};
    // The member's class 100002 stands in this row and not in the session's member; the discount
    // row added below carries the same class.
    s.dm.execSql(QStringLiteral("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hl_sn) values ('000001','0001','张三','100002')"));
    s.scan(kSyringeBarcode);   // the member price
    s.dm.execSql(QStringLiteral("insert into jxc_dxdz (g_sn,hl_sn,hl_dxzk) values (?,'100002',0.75)"), {kSyringe});
    s.scan(kSyringeBarcode);   // the class discount of the goods beats the member price
    // The class discount wins even where it costs more: 12 at 0.75 is 9, while the member price
    // was 8. Lines already rung up keep the price they got, so the three stages stand side by
    // side.
    EXPECT_EQ(s.lines("ls_dj,ls_dzl,ls_zje"), QStringLiteral("9|1|9;8|1|8;12|0.75|9"));
}

TEST(TillGoodsEntry, ANumberAnotherTillTookMovesTheCashiersLinesToANewOne)
{
    OpenSale s;
    s.scan(kSyringeBarcode);
    // Another till pays a sale under the same number meanwhile.
    auto other = s.t.secondUser();
    other->execSql(QStringLiteral("insert into jxc_posxssp (gl_djh,g_sn,a_name) values (?,?,'李四')"), {kFirstSale, kMask});
    other->execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,a_name) values (?,'李四')"), {kFirstSale});
    // This add changes session.saleNo and takes the line rung up earlier along to the new number.
    // Code that kept the old number would find no lines, so the number has to be read from the
    // session again after an add.
    s.scan(kSyringeBarcode);
    EXPECT_EQ(s.session.saleNo, QStringLiteral("XS22082810002"));
    EXPECT_TRUE(s.lines("g_sn").isEmpty());
    EXPECT_EQ(s.lines("a_name,g_sn", s.session.saleNo), QStringLiteral("admin|10000001;admin|10000001"));
}

TEST(TillGoodsEntry, ThePanelSavesOneLineTheWholeSaleOrThePriceForGood)
{
    OpenSale s;
    s.scan(kSyringeBarcode);
    const std::int64_t first = s.lastLine();
    s.scan(kBoxBarcode);
    const std::int64_t box = s.lastLine();
    setZp(s.dm, box);
    s.scan(kSyringeBarcode);
    const std::int64_t third = s.lastLine();
    EXPECT_EQ(s.lines("ls_dj,ls_zje,ls_zcb,t_zp"), QStringLiteral("12|12|6|;0|0|72|(赠品);12|12|6|"));

    // The four numbers are quantity, original price, price and rate; the first flag stores the
    // price with the goods, the second spreads the rate over the sale. Amount and cost follow the
    // quantity: 2 at 10.8 is 21.6, and 2 at 6 is 12. The other two lines stay as they were.
    savePanel(s.dm, first, kFirstSale, s.state.curOperatorName, {{2, 12, 10.8, 0.9}, false, false});
    EXPECT_EQ(s.lines("ls_sl,ls_cksl,ls_dj,ls_dhdj,ls_dzl,ls_zje,ls_je,ls_zhje,ls_zcb"),
              QStringLiteral("2|2|12|10.8|0.9|21.6|21.6|21.6|12;1|1|0|0|1|0|0|0|72;1|1|12|12|1|12|12|12|6"));
    // The whole-sale rate lands on every other line, the gift at price 0 included.
    savePanel(s.dm, third, kFirstSale, s.state.curOperatorName, {{1, 12, 9.6, 0.8}, true, true});
    EXPECT_EQ(s.lines("ls_dzl,ls_zje"), QStringLiteral("0.8|19.2;0.8|0;0.8|9.6"));
    // With both flags set the goods price stays 12: spreading the rate takes precedence over
    // storing the price.
    EXPECT_EQ(s.value(QStringLiteral("select g_sj from jxc_goods where g_sn=?"), {kSyringe}), QStringLiteral("12"));
    // With the first flag alone, g_sj takes the 11 and not the original 12; the rate 0.9167 is 11
    // divided by 12, rounded.
    savePanel(s.dm, third, kFirstSale, s.state.curOperatorName, {{1, 12, 11, 0.9167}, true, false});
    EXPECT_EQ(s.value(QStringLiteral("select g_sj from jxc_goods where g_sn=?"), {kSyringe}), QStringLiteral("11"));
    // Without an original price the price itself becomes it.
    savePanel(s.dm, third, kFirstSale, s.state.curOperatorName, {{1, 0, 5, 1}, false, false});
    EXPECT_EQ(s.value(QStringLiteral("select ls_dj from jxc_lsxssp where id=?"), {db::Value(qint64(third))}),
              QStringLiteral("5"));
}

TEST(TillGoodsEntry, TheTotalIsRoundedAsTheSettingsSayAndLeavesOutThePseudoGoods)
{
    OpenSale s;
    // A sale without lines gives an empty text here, while totalWithoutPseudo below answers 0 for
    // one.
    EXPECT_EQ(updateBottomHjje(s.dm, s.state, kFirstSale, s.state.curOperatorName), QString());
    s.scan(kSyringeBarcode);
    s.dm.execSql(QStringLiteral("update jxc_lsxssp set ls_zje=12.456, ls_je=12.456"));
    EXPECT_EQ(updateBottomHjje(s.dm, s.state, kFirstSale, s.state.curOperatorName), QStringLiteral("12.46"));
    s.state.roundTotals = true;
    // Rounding to one decimal changes the stored line as well as the text returned: 12.456 becomes
    // 12.5 in ls_zje and ls_je, so the line still agrees with the total.
    s.state.totalDecimals = 1;
    EXPECT_EQ(updateBottomHjje(s.dm, s.state, kFirstSale, s.state.curOperatorName), QStringLiteral("12.5"));
    EXPECT_EQ(s.lines("ls_zje,ls_je"), QStringLiteral("12.5|12.5"));
    // Goods code 00000000 marks the pseudo goods. Counting its -0.5 would give 12, so 12.5 shows
    // that it is left out.
    s.dm.execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,a_name,g_sn,ls_zje) values (?,'admin','00000000',-0.5)"),
                 {kFirstSale});
    EXPECT_EQ(totalWithoutPseudo(s.dm, kFirstSale), QStringLiteral("12.5"));
    EXPECT_EQ(totalWithoutPseudo(s.dm, QStringLiteral("XS22082899999")), QStringLiteral("0"));
    deleteAllLines(s.dm, kFirstSale, s.state.curOperatorName);
    EXPECT_TRUE(s.lines("g_sn").isEmpty());
}

TEST(TillStart, TheShiftStartsWithTheCashiersFirstDocumentAfterAnotherCashiersLast)
{
    TillFixture f;
    const QDateTime now = testing_support::kNow;
    const auto doc = [&](const char* cashier, const char* when) {
        f.dm.execSql(QStringLiteral("insert into jxc_posxsd (gl_djh,a_name,pos_xsrq) values ('XS',?,?)"),
                     {QString::fromUtf8(cashier), QString::fromLatin1(when)});
    };
    EXPECT_EQ(shiftStartTime(f.dm, QStringLiteral("admin"), now), QStringLiteral("2022-08-28 10:30:00"));
    doc("admin", "2022-08-27 20:00:00");
    doc("admin", "2022-08-28 08:00:00");
    EXPECT_EQ(shiftStartTime(f.dm, QStringLiteral("admin"), now), QStringLiteral("2022-08-28 08:00:00"));
    doc("李四", "2022-08-28 09:00:00");
    doc("admin", "2022-08-28 09:30:00");
    doc("admin", "2022-08-28 09:40:00");
    // The other cashier's 09:00 cuts off the 08:00 document, and of the two that follow, the
    // earlier one at 09:30 is the start.
    EXPECT_EQ(shiftStartTime(f.dm, QStringLiteral("admin"), now), QStringLiteral("2022-08-28 09:30:00"));
    // A held sale carries no time of day: the start-up time stays.
    doc("李四", "2022-08-28 10:00:00");
    doc("admin", "2022-08-28");
    EXPECT_EQ(shiftStartTime(f.dm, QStringLiteral("admin"), now), QStringLiteral("2022-08-28 10:30:00"));
}

TEST(TillStart, SpecialsEndAndOldHeldSalesGoAsTheSettingsSay)
{
    TillFixture f;
    // One special ended a second before midnight, the other ends at midnight of the day passed in.
    // The limit lies between them: the first is switched off, the second stays.
    f.dm.execSql(QStringLiteral("update jxc_goods set g_tjsp=1, g_tjqx=1, g_ks='2022-08-01 00:00:00', g_js=? where g_sn=?"),
                 {QStringLiteral("2022-08-27 23:59:59"), kSyringe});
    f.dm.execSql(QStringLiteral("update jxc_goods set g_tjsp=1, g_tjqx=1, g_ks='2022-08-01 00:00:00', g_js=? where g_sn=?"),
                 {QStringLiteral("2022-08-28 00:00:00"), kMask});
    endExpiredSpecials(f.dm, QStringLiteral("2022-08-28"));
    // Joining a null with || makes the whole text null, hence the coalesce. Joined this way g_tjsp
    // reads as 0, while a set flag selected alone, as below, comes back as True.
    EXPECT_EQ(f.value(QStringLiteral("select g_tjsp||'|'||g_tjqx||'|'||coalesce(g_js,'null') from jxc_goods where g_sn=?"), {kSyringe}),
              QStringLiteral("0|0|null"));
    EXPECT_EQ(f.value(QStringLiteral("select g_tjsp from jxc_goods where g_sn=?"), {kMask}), QStringLiteral("True"));

    for (const char* held : {"2022-08-27", "2022-08-28"}) {
        const QString no = QStringLiteral("XS") + QString::fromLatin1(held);
        f.dm.execSql(QStringLiteral("insert into jxc_posxsd (gl_djh,pos_note,pos_xsrq) values (?,'gd',?)"), {no, QString::fromLatin1(held)});
        f.dm.execSql(QStringLiteral("insert into jxc_posxssp (gl_djh,g_sn) values (?,?)"), {no, kSyringe});
    }
    // Zero keeps old held sales. A null, tried below, counts as switched on, and then the sale of
    // the 27th goes together with its lines.
    f.dm.execSql(QStringLiteral("update jxc_xtcs set cs_poshooktoday=0"));
    purgeOldHeldSales(f.dm, QStringLiteral("2022-08-28"));
    EXPECT_EQ(f.value(QStringLiteral("select count(*) from jxc_posxssp")), QStringLiteral("2"));
    f.dm.execSql(QStringLiteral("update jxc_xtcs set cs_poshooktoday=NULL"));
    purgeOldHeldSales(f.dm, QStringLiteral("2022-08-28"));
    EXPECT_EQ(f.value(QStringLiteral("select gl_djh from jxc_posxsd")), QStringLiteral("XS2022-08-28"));
    EXPECT_EQ(f.value(QStringLiteral("select gl_djh from jxc_posxssp")), QStringLiteral("XS2022-08-28"));
}

TEST(TillStart, FontSizeStoresAndSupervisors)
{
    TillFixture f;
    EXPECT_EQ(gridFontSize(f.dm), 14);
    // Without a row the size falls back to 14, and the save that follows has to insert a row, as
    // there is none to update.
    f.dm.execSql(QStringLiteral("delete from jxc_posfont"));
    EXPECT_EQ(gridFontSize(f.dm), 14);
    saveGridFontSize(f.dm, 18);
    EXPECT_EQ(gridFontSize(f.dm), 18);
    EXPECT_EQ(f.value(QStringLiteral("select count(*) from jxc_posfont")), QStringLiteral("1"));

    db::Params params;
    EXPECT_TRUE(storeCondition(f.state, params).isEmpty());
    f.state.operatorWarehouseBinding = true;
    f.state.curRoleCode = QStringLiteral("100002");
    f.state.curOperatorCode = QStringLiteral("100%");
    EXPECT_FALSE(storeCondition(f.state, params).isEmpty());
    EXPECT_EQ(tillStoreName(f.dm), f.value(QStringLiteral("select ck_name from jxc_ckxx where ck_sn=?"), {kStore}));

    f.dm.execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd,a_pos) values ('100002','王柜长','100003',?,1)"),
                 {shell::hashPassword(QStringLiteral("8888"))});
    f.dm.execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd,a_pos) values ('100003','收银','100002','',0)"));
    EXPECT_EQ(supervisorNames(f.dm), (QStringList{QStringLiteral("admin"), QStringLiteral("王柜长")}));
    // The result is the supervisor's role, r_sn 100003, and not the a_sn 100002. Blanks around the
    // typed password are dropped.
    EXPECT_EQ(checkSupervisor(f.dm, QStringLiteral("王柜长"), QStringLiteral(" 8888 ")), QStringLiteral("100003"));
    EXPECT_FALSE(checkSupervisor(f.dm, QStringLiteral("王柜长"), QStringLiteral("8889")));
}

TEST(TillKeys, AssigningAKeyRefusesOneInUseAndIgnoresOneWithoutName)
{
    TillFixture f;
    const QString discount = functionName(TillFunction::ChangeDiscount);
    EXPECT_EQ(saveValue(f.dm, discount, 119).text, keyTakenText(QStringLiteral("挂单")));
    EXPECT_EQ(saveValue(f.dm, discount, 118).text, keyTakenText(discount));   // its own key too
    EXPECT_EQ(saveValue(f.dm, discount, kVkF5).text, keyTakenText(QStringLiteral("付款结账")));
    EXPECT_EQ(saveValue(f.dm, discount, kVkF1).text, keyTakenText(QStringLiteral("帮助")));
    EXPECT_EQ(saveValue(f.dm, discount, 65).outcome, KeyAssignment::Outcome::Ignored);
    // Moving this function to 114 frees 119, so the assignment refused at the top of the test goes
    // through on the next call.
    EXPECT_EQ(saveValue(f.dm, QStringLiteral("挂单"), 114).text, QStringLiteral("F3"));
    const KeyAssignment moved = saveValue(f.dm, discount, 119);
    EXPECT_EQ(moved.outcome, KeyAssignment::Outcome::Stored);
    EXPECT_EQ(getFunctionKeyLabel(f.dm, discount), QStringLiteral("F8"));
    EXPECT_EQ(loadKey(f.dm)[size_t(TillFunction::Hold)], 114);
    // A function without a row gets one.
    f.dm.execSql(QStringLiteral("delete from jxc_gnb where gn_name='设为赠品'"));
    // A missing row reads as 0. The save below has to insert it, since an update alone would find
    // nothing to change.
    EXPECT_EQ(getKeyValue(f.dm, QStringLiteral("设为赠品")), 0);
    EXPECT_EQ(saveValue(f.dm, QStringLiteral("设为赠品"), 123).outcome, KeyAssignment::Outcome::Stored);
    EXPECT_EQ(getFunctionKeyLabel(f.dm, QStringLiteral("设为赠品")), QStringLiteral("F12"));
}
