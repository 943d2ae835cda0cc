/*
 * Holds the main window's pages as constant tables and works out how the settings change them. The
 * tables build on one another, so the order of definition matters: buttons point at actions, and
 * the page list spans the button and arrow tables. To show a page, a caller takes it from the
 * list, copies the flags out of the run-time state and asks for the layout, which gives a
 * background number and answers which buttons are visible. Arrows and layout refer to buttons only
 * by name string, so a renamed button must be renamed there too, or it silently loses its
 * connectors and its setting.
 */
#include "apps/corvane/main_pages.h"

#include "common/run_state.h"

namespace corvane {

namespace {

using SP = QStyle::StandardPixmap;
constexpr SP kDoc = QStyle::SP_FileIcon;
constexpr SP kOrder = QStyle::SP_FileDialogNewFolder;
constexpr SP kReturn = QStyle::SP_ArrowBack;
constexpr SP kCheck = QStyle::SP_DialogApplyButton;
constexpr SP kQuery = QStyle::SP_FileDialogContentsView;
// This value and kPrint's lie above SP_CustomBase, outside Qt's standard pictures, so whatever
// draws the buttons has to provide these two itself.
constexpr SP kStock = kStockPicture;
constexpr SP kMoney = QStyle::SP_DialogSaveButton;
constexpr SP kReport = QStyle::SP_FileDialogDetailedView;
constexpr SP kPeople = QStyle::SP_DirHomeIcon;
constexpr SP kSettings = QStyle::SP_ComputerIcon;
constexpr SP kPrint = kPrintPicture;
constexpr SP kSkinIcon = QStyle::SP_DesktopIcon;
constexpr SP kFolder = QStyle::SP_DirOpenIcon;
constexpr SP kHelpIcon = QStyle::SP_MessageBoxQuestion;
constexpr SP kExit = QStyle::SP_DialogCloseButton;
constexpr SP kNote = QStyle::SP_FileDialogInfoView;
constexpr SP kSwitch = QStyle::SP_BrowserReload;

// Shortens the rows below. The rows that do not start with W open no module window by class, so
// their windowClass stays null and must not be looked up.
constexpr ActionKind W = ActionKind::Window;

// ---- actions -----------------------------------------------------------------------------

// page 1
const ModuleAction kCgjh{W, u"TF_Cgjh", nullptr, u"cggl", {1, 6, 10}, u"采购进货！"};
// Three positions fill the array and leave no closing 0, so a reader must also stop at the array's
// end. Here any one of 2, 7 or 11 in group cggl is enough.
const ModuleAction kCgth{W, u"TF_Cgth", nullptr, u"cggl", {2, 7, 11}, u"采购退货！"};
// A single position is padded with zeros: {3} becomes {3, 0, 0}, and the first 0 ends the list.
const ModuleAction kWlzwGhs{W, u"TF_WlzwGhs", u"往来账务(供货商)", u"cggl", {3}, u"往来账务！"};
const ModuleAction kJthcx{W, u"TF_Jthcx", nullptr, u"cggl", {4}, u"进退货查询！"};
// TF_Kccx is one kept window opened through five actions, each with its own right group and a
// caption for its page. All five set the caption, because the window is reused and could otherwise
// still carry the one from its previous opening.
const ModuleAction kKccxPurchase{W, u"TF_Kccx", u"当前库存查询", u"cggl", {5}, u"当前库存查询！"};
const ModuleAction kCgrk{W, u"TF_Cgrk", nullptr, u"cggl", {8, 9, 12}, u"验收入库！"};
const ModuleAction kCgd{W, u"TF_Cgd", nullptr, u"cggl", {13, 14, 15}, u"采购订单！"};
// page 2
const ModuleAction kSpxs{W, u"TF_Spxs", nullptr, u"xsgl", {1, 7, 11}, u"商品销售！"};
const ModuleAction kKdddy{W, u"TF_Kdddy", nullptr, u"xsgl", {10}, u"快递打印！"};
const ModuleAction kSpck{W, u"TF_Spck", nullptr, u"xsgl", {6, 9, 13}, u"复核出库！"};
const ModuleAction kXsth{W, u"TF_Xsth", nullptr, u"xsgl", {2, 8, 12}, u"顾客退货！"};
const ModuleAction kWlzwKh{W, u"TF_WlzwKh", u"往来账务(客户)", u"xsgl", {3}, u"往来账务！"};
const ModuleAction kXsdjcx{W, u"TF_Xsdjcx", nullptr, u"xsgl", {4}, u"销售退货查询！"};
const ModuleAction kKccxSales{W, u"TF_Kccx", u"当前库存查询", u"xsgl", {5}, u"当前库存查询！"};
const ModuleAction kSpdd{W, u"TF_Spdd", nullptr, u"xsgl", {15, 16, 17}, u"销售订单！"};
// page 3
const ModuleAction kKcdb{W, u"TF_Kcdb", nullptr, u"kcgl", {1, 8, 12}, u"库存调拨！"};
const ModuleAction kCfkb{W, u"TF_Cfkb", nullptr, u"kcgl", {5, 11, 15}, u"商品拆分捆绑！"};
const ModuleAction kBsby{W, u"TF_Bsby", nullptr, u"kcgl", {3, 10, 14}, u"库存报损报溢！"};
const ModuleAction kKcpd{W, u"TF_Kcpd", nullptr, u"kcgl", {2, 9, 13}, u"库存盘点！"};
// The same window as kKccxPurchase under another caption and right: kcgl position 6 instead of
// cggl position 5. Page 8's stock button uses this action too, so it asks for the kcgl right
// there.
const ModuleAction kKccxStock{W, u"TF_Kccx", u"库存商品变动查询", u"kcgl", {6}, u"库存变动情况！"};
const ModuleAction kKcbj{W, u"TF_Kcbj", nullptr, u"kcgl", {4}, u"库存报警查询！"};
const ModuleAction kBzqcx{W, u"TF_Bzqcx", nullptr, u"kcgl", {16}, u"过期查询！"};
const ModuleAction kKccbStock{W, u"TF_Kccb", nullptr, u"kcgl", {7}, u"库存成本统计！"};
// page 8
const ModuleAction kYskdj{W, u"TF_Yskdj", nullptr, u"wlzk", {1}, u"应收登记！"};
const ModuleAction kYsksk{W, u"TF_Ysksk", nullptr, u"wlzk", {2}, u"收款登记！"};
const ModuleAction kYskgl{W, u"TF_Yskgl", nullptr, u"wlzk", {3}, u"应收帐表！"};
const ModuleAction kYfkdj{W, u"TF_Yfkdj", nullptr, u"wlzk", {4}, u"应付登记！"};
const ModuleAction kYfkfk{W, u"TF_Yfkfk", nullptr, u"wlzk", {5}, u"付款登记！"};
const ModuleAction kYfkgl{W, u"TF_Yfkgl", nullptr, u"wlzk", {6}, u"应付帐表！"};
const ModuleAction kFpcg{W, u"TF_Fpcg", nullptr, u"wlzk", {12}, u"进货发票！"};
const ModuleAction kFpxs{W, u"TF_Fpxs", nullptr, u"wlzk", {13}, u"销售发票！"};
// page 4
const ModuleAction kRkrbyb{W, u"TF_Rkrbyb", nullptr, u"tjgl", {1}, u"进货月报！"};
const ModuleAction kSpcgtj{W, u"TF_Spcgtj", nullptr, u"tjgl", {2}, u"商品采购统计！"};
const ModuleAction kYwycgtj{W, u"TF_Ywycgtj", nullptr, u"tjgl", {3}, u"业务员采购统计！"};
// Opens the same window as kKccbStock but asks for tjgl position 8 instead of kcgl position 7, so
// an operator may reach it from one page and be refused on the other.
const ModuleAction kKccbReports{W, u"TF_Kccb", nullptr, u"tjgl", {8}, u"库存成本统计！"};
const ModuleAction kKccxReports{W, u"TF_Kccx", u"库存商品变动查询", u"tjgl", {7}, u"库存变动查询！"};
const ModuleAction kCkrbyb{W, u"TF_Ckrbyb", nullptr, u"tjgl", {4}, u"出库月报！"};
const ModuleAction kYwyxstj{W, u"TF_Ywyxstj", nullptr, u"tjgl", {6}, u"业务员销售统计！"};
const ModuleAction kSpxstj{W, u"TF_Spxstj", nullptr, u"tjgl", {5}, u"商品销售统计！"};
const ModuleAction kSpxsph{W, u"TF_Spxsph", nullptr, u"tjgl", {10}, u"商品销售排行！"};
const ModuleAction kYyfx{W, u"TF_Yyfx", nullptr, u"tjgl", {9}, u"营业分析！"};
// The menu itself has no group and so needs no right; each report in kPosItems brings its own.
const ModuleAction kPosMenu{ActionKind::PosReportsMenu};
const ModuleAction kWxcx{W, u"TF_Wxcx", nullptr, u"tjgl", {20}, u"微信支付宝查询！"};
const ModuleAction kJxctj{W, u"TF_Jxctj", nullptr, u"tjgl", {13}, u"进销存统计！"};
const ModuleAction kPosLsz{W, u"TF_Posxs_Lsz", nullptr, u"tjgl", {14}, u"POS销售流水账！"};
const ModuleAction kPosTj{W, u"TF_Posxs_Tj", nullptr, u"tjgl", {15}, u"POS商品销售统计！"};
const ModuleAction kPosPh{W, u"TF_Posxs_Ph", nullptr, u"tjgl", {16}, u"POS销售排行！"};
const ModuleAction kPosHy{W, u"TF_Posxs_Hy", nullptr, u"tjgl", {17}, u"会员消费统计！"};
const ModuleAction kPosSytj{W, u"TF_Posxs_Sytj", nullptr, u"tjgl", {18}, u"收银员收银统计！"};
const ModuleAction kPosCrk{W, u"TF_Posxs_Crk", nullptr, u"tjgl", {19}, u"收银员出入款管理！"};
const ModuleAction kPosTc{W, u"TF_Posxs_Tc", nullptr, u"tjgl", {20}, u"POS销售提成！"};
// page 5
const ModuleAction kGhsZhgl{W, u"TF_GhsZhgl", nullptr, u"rcgl", {1}, u"供货商管理！"};
const ModuleAction kHtgl{W, u"TF_Htgl", nullptr, u"rcgl", {3}, u"合同管理！"};
const ModuleAction kYwygl{W, u"TF_Ywygl", nullptr, u"rcgl", {5}, u"业务员管理！"};
const ModuleAction kKhzhgl{W, u"TF_Khzhgl", nullptr, u"rcgl", {2}, u"客户综合管理！"};
const ModuleAction kBjgl{W, u"TF_Bjgl", nullptr, u"rcgl", {13}, u"报价管理！"};
const ModuleAction kKhjhgl{W, u"TF_Khjhgl", nullptr, u"rcgl", {4}, u"客户借货管理！"};
const ModuleAction kGspwd{W, u"TF_Gspwd", nullptr, u"rcgl", {11}, u"GSP管理文档！"};
const ModuleAction kZpgl{W, u"TF_Zpgl", nullptr, u"rcgl", {12}, u"赠品管理！"};
const ModuleAction kKccxDaily{W, u"TF_Kccx", u"当前库存查询", u"rcgl", {10}, u"当前库存查询！"};
const ModuleAction kFyjsr{W, u"TF_Fyjsr", nullptr, u"rcgl", {6}, u"费用及收入！"};
const ModuleAction kXjyh{W, u"TF_Xjyh", nullptr, u"rcgl", {7}, u"现金银行！"};
const ModuleAction kGdzc{W, u"TF_Gdzc", nullptr, u"rcgl", {8}, u"固定资产！"};
const ModuleAction kCwbb{W, u"TF_Cwbb", nullptr, u"rcgl", {9}, u"财务报表！"};
// page 6
const ModuleAction kSpxxgl{W, u"TF_Spxxgl", nullptr, u"qtcz", {1}, u"商品管理！"};
// Several actions of this group also serve as shortcuts in other pages' right columns. This one
// stands behind btn_Menu1_R2, btn_Menu4_R2 and btn_Menu6_Btn2, so a change of its right or window
// reaches all three.
const ModuleAction kGhsgl{W, u"TF_Ghsgl", nullptr, u"qtcz", {2}, u"供货商设置！"};
const ModuleAction kAdmin{W, u"TF_Admin", nullptr, u"qtcz", {6}, u"操作员设置！"};
const ModuleAction kXtcs{W, u"TF_Xtcs", nullptr, u"qtcz", {12}, u"系统设置！"};
const ModuleAction kCkgl{W, u"TF_Ckgl", nullptr, u"qtcz", {5}, u"仓库设置！"};
const ModuleAction kKhgl{W, u"TF_Khgl", nullptr, u"qtcz", {3}, u"客户设置！"};
const ModuleAction kUser{W, u"TF_User", nullptr, u"qtcz", {4}, u"员工设置！"};
const ModuleAction kHygl{W, u"TF_Hygl", nullptr, u"qtcz", {10}, u"会员管理！"};
const ModuleAction kXtwh{W, u"TF_Xtwh"};
const ModuleAction kSptj{W, u"TF_Sptj", nullptr, u"qtcz", {11}, u"商品调价！"};
// The button sits on page 6, but the right comes from group kcgl, not from qtcz like its
// neighbours'. The page a button is on does not tell its right group.
const ModuleAction kSpjjxg{W, u"TF_Spjjxg", nullptr, u"kcgl", {18}, u"商品均价修改！"};
// A row that stops after the window class has no group, so no right is needed and there is no
// operation to name in a refusal.
const ModuleAction kSkin{W, u"TF_Skin"};
// page 9
const ModuleAction kYhjl{W, u"TF_Yhjl", nullptr, u"whgl", {1}, u"养护记录！"};
const ModuleAction kYhcx{W, u"TF_Yhcx", nullptr, u"whgl", {2}, u"养护查询！"};
const ModuleAction kFwjl{W, u"TF_Fwjl", nullptr, u"whgl", {3}, u"售后服务记录！"};
const ModuleAction kFwcx{W, u"TF_Fwcx", nullptr, u"whgl", {4}, u"售后服务查询！"};
const ModuleAction kAzg{W, u"TF_Azg", nullptr, u"whgl", {5}, u"维护员管理！"};
// top bar
const ModuleAction kBqjl{W, u"TF_Bqjl"};
const ModuleAction kHbgl{ActionKind::ChangeOperator};
// The top bar has no right group of its own; this action and kSpcx borrow positions 11 and 12 of
// tjgl.
const ModuleAction kDjcx{W, u"TF_Djcx", nullptr, u"tjgl", {11}, u"单据查询！"};
const ModuleAction kSpcx{W, u"TF_Spcx", nullptr, u"tjgl", {12}, u"批次查询！"};
const ModuleAction kHelp{ActionKind::Manual};
const ModuleAction kRjbz{W, u"TF_Rjbz"};
const ModuleAction kTcxt{ActionKind::Exit};

// Keeps the page tables narrow. Being -1, it cannot be mistaken for a chart column, since those
// count from 0; in such a row the next number is the place within the right column.
constexpr int R = kRightColumn;

// ---- pages -------------------------------------------------------------------------------

// Purchasing. The receipt button has three places: alone, after the order, and between the
// order and the acceptance; the settings pick the one that matches the flow in use.
const PageButton kPage1[] = {
    {u"btn_Menu1_Btn8", u"采购订单", 0, 0, kOrder, &kCgd},
    {u"btn_Menu1_Btn1", u"采购进货", 1, 0, kDoc, &kCgjh},
    {u"btn_Menu1_Btn7", u"采购进货", 1, 0, kDoc, &kCgjh},
    {u"btn_Menu1_Btn9", u"采购进货", 1, 0, kDoc, &kCgjh},
    {u"btn_Menu1_Btn6", u"验收入库", 2, 0, kCheck, &kCgrk},
    {u"btn_Menu1_BtnA", u"验收入库", 2, 0, kCheck, &kCgrk},
    {u"btn_Menu1_Stock", u"库存", 3, 0, kStock, &kKccxPurchase},
    {u"btn_Menu1_Btn2", u"采购退货", 0, 1, kReturn, &kCgth},
    {u"btn_Menu1_Btn3", u"往来账务", 1, 1, kMoney, &kWlzwGhs},
    {u"btn_Menu1_Btn5", u"当前库存查询", 3, 1, kQuery, &kKccxPurchase},
    {u"btn_Menu1_Btn4", u"进退货查询", 3, 2, kQuery, &kJthcx},
    {u"btn_Menu1_R1", u"商品信息", R, 0, kDoc, &kSpxxgl},
    {u"btn_Menu1_R2", u"供货商信息", R, 1, kPeople, &kGhsgl},
    {u"btn_Menu1_R3", u"仓库信息", R, 2, kFolder, &kCkgl},
    {u"btn_Menu1_R4", u"员工信息", R, 3, kPeople, &kUser},
    {u"btn_Menu1_R5", u"更换皮肤", R, 4, kSkinIcon, &kSkin},
};
// Background 2 serves two different flows, and the visibility of the ends picks the right
// connectors. With only the receipt step on, Btn1 and Btn6 are visible and Btn1 -> Btn6 -> Stock
// is drawn; with only the order on, it is Btn8 -> Btn7 -> Stock. Rows of the other flow drop out
// because at least one of their ends is hidden.
const Arrow kArrows1[] = {
    {1, u"btn_Menu1_Btn1", u"btn_Menu1_Stock"}, {1, u"btn_Menu1_Btn1", u"btn_Menu1_Btn3"},
    {1, u"btn_Menu1_Btn2", u"btn_Menu1_Btn3"}, {1, u"btn_Menu1_Stock", u"btn_Menu1_Btn5"},
    {2, u"btn_Menu1_Btn1", u"btn_Menu1_Btn6"}, {2, u"btn_Menu1_Btn6", u"btn_Menu1_Stock"},
    {2, u"btn_Menu1_Btn1", u"btn_Menu1_Btn3"}, {2, u"btn_Menu1_Btn8", u"btn_Menu1_Btn7"},
    {2, u"btn_Menu1_Btn7", u"btn_Menu1_Stock"}, {2, u"btn_Menu1_Btn7", u"btn_Menu1_Btn3"},
    {2, u"btn_Menu1_Btn2", u"btn_Menu1_Btn3"}, {2, u"btn_Menu1_Stock", u"btn_Menu1_Btn5"},
    {3, u"btn_Menu1_Btn8", u"btn_Menu1_Btn9"}, {3, u"btn_Menu1_Btn9", u"btn_Menu1_BtnA"},
    {3, u"btn_Menu1_BtnA", u"btn_Menu1_Stock"}, {3, u"btn_Menu1_Btn9", u"btn_Menu1_Btn3"},
    {3, u"btn_Menu1_Btn2", u"btn_Menu1_Btn3"}, {3, u"btn_Menu1_Stock", u"btn_Menu1_Btn5"},
};

// Sales: the same three places for the sale and the goods issue; the courier waybills take
// the stock query's place when they are switched on.
const PageButton kPage2[] = {
    {u"btn_Menu2_BtnB", u"销售订单", 0, 0, kOrder, &kSpdd},
    {u"btn_Menu2_Btn1", u"商品销售", 1, 0, kDoc, &kSpxs},
    {u"btn_Menu2_Btn8", u"商品销售", 1, 0, kDoc, &kSpxs},
    {u"btn_Menu2_BtnA", u"商品销售", 1, 0, kDoc, &kSpxs},
    {u"btn_Menu2_Btn3", u"复核出库", 2, 0, kCheck, &kSpck},
    {u"btn_Menu2_Btn9", u"复核出库", 2, 0, kCheck, &kSpck},
    {u"btn_Menu2_Stock", u"库存", 3, 0, kStock, &kKccxSales},
    {u"btn_Menu2_Btn4", u"顾客退货", 0, 1, kReturn, &kXsth},
    {u"btn_Menu2_Btn5", u"往来账务", 1, 1, kMoney, &kWlzwKh},
    {u"btn_Menu2_Btn7", u"当前库存查询", 3, 1, kQuery, &kKccxSales},
    {u"btn_Menu2_Btn2", u"快递打印", 3, 1, kPrint, &kKdddy},
    {u"btn_Menu2_Btn6", u"销售退货查询", 3, 2, kQuery, &kXsdjcx},
    {u"btn_Menu2_R1", u"商品信息", R, 0, kDoc, &kSpxxgl},
    {u"btn_Menu2_R2", u"客户信息", R, 1, kPeople, &kKhgl},
    {u"btn_Menu2_R3", u"仓库信息", R, 2, kFolder, &kCkgl},
    {u"btn_Menu2_R4", u"员工信息", R, 3, kPeople, &kUser},
    {u"btn_Menu2_R5", u"更换皮肤", R, 4, kSkinIcon, &kSkin},
};
// Follows the scheme of kArrows1: under background 2 the goods issue alone gives Btn1 -> Btn3 ->
// Stock, the order alone BtnB -> Btn8 -> Stock. Each background also lists Stock to both Btn7 and
// Btn2; these share a cell and only one is visible, so one of the two connectors is drawn.
const Arrow kArrows2[] = {
    {1, u"btn_Menu2_Btn1", u"btn_Menu2_Stock"}, {1, u"btn_Menu2_Btn1", u"btn_Menu2_Btn5"},
    {1, u"btn_Menu2_Btn4", u"btn_Menu2_Btn5"}, {1, u"btn_Menu2_Stock", u"btn_Menu2_Btn7"},
    {1, u"btn_Menu2_Stock", u"btn_Menu2_Btn2"},
    {2, u"btn_Menu2_Btn1", u"btn_Menu2_Btn3"}, {2, u"btn_Menu2_Btn3", u"btn_Menu2_Stock"},
    {2, u"btn_Menu2_BtnB", u"btn_Menu2_Btn8"}, {2, u"btn_Menu2_Btn8", u"btn_Menu2_Stock"},
    {2, u"btn_Menu2_Btn1", u"btn_Menu2_Btn5"}, {2, u"btn_Menu2_Btn8", u"btn_Menu2_Btn5"},
    {2, u"btn_Menu2_Btn4", u"btn_Menu2_Btn5"}, {2, u"btn_Menu2_Stock", u"btn_Menu2_Btn7"},
    {2, u"btn_Menu2_Stock", u"btn_Menu2_Btn2"},
    {3, u"btn_Menu2_BtnB", u"btn_Menu2_BtnA"}, {3, u"btn_Menu2_BtnA", u"btn_Menu2_Btn9"},
    {3, u"btn_Menu2_Btn9", u"btn_Menu2_Stock"}, {3, u"btn_Menu2_BtnA", u"btn_Menu2_Btn5"},
    {3, u"btn_Menu2_Btn4", u"btn_Menu2_Btn5"}, {3, u"btn_Menu2_Stock", u"btn_Menu2_Btn7"},
    {3, u"btn_Menu2_Stock", u"btn_Menu2_Btn2"},
};

// No setting touches this page, so its layout is always background 1 with every button visible.
// Stock and Btn5 share one action and open the same window.
const PageButton kPage3[] = {
    {u"btn_Menu3_Btn1", u"库存调拨", 0, 0, kSwitch, &kKcdb},
    {u"btn_Menu3_Btn4", u"库存盘点", 1, 0, kCheck, &kKcpd},
    {u"btn_Menu3_Btn3", u"库存报损报溢", 2, 0, kReturn, &kBsby},
    {u"btn_Menu3_Btn2", u"商品拆分捆绑", 0, 1, kFolder, &kCfkb},
    {u"btn_Menu3_Stock", u"库存", 1, 1, kStock, &kKccxStock},
    {u"btn_Menu3_Btn5", u"库存变动情况", 2, 1, kQuery, &kKccxStock},
    {u"btn_Menu3_Btn6", u"库存报警查询", 0, 2, kHelpIcon, &kKcbj},
    {u"btn_Menu3_Btn7", u"过期查询", 2, 2, kQuery, &kBzqcx},
    {u"btn_Menu3_R1", u"商品信息", R, 0, kDoc, &kSpxxgl},
    {u"btn_Menu3_R2", u"仓库信息", R, 1, kFolder, &kCkgl},
    {u"btn_Menu3_R3", u"库存成本统计", R, 2, kReport, &kKccbStock},
    {u"btn_Menu3_R4", u"更换皮肤", R, 3, kSkinIcon, &kSkin},
};
// Stock is the hub: four operations lead into it and three queries lead out. All rows carry
// background 1, the only one this page gets.
const Arrow kArrows3[] = {
    {1, u"btn_Menu3_Btn1", u"btn_Menu3_Stock"}, {1, u"btn_Menu3_Btn4", u"btn_Menu3_Stock"},
    {1, u"btn_Menu3_Btn3", u"btn_Menu3_Stock"}, {1, u"btn_Menu3_Btn2", u"btn_Menu3_Stock"},
    {1, u"btn_Menu3_Stock", u"btn_Menu3_Btn5"}, {1, u"btn_Menu3_Stock", u"btn_Menu3_Btn6"},
    {1, u"btn_Menu3_Stock", u"btn_Menu3_Btn7"},
};

// The actions of the right column are those of page 5 and ask for rcgl rights, although the main
// buttons here ask for wlzk.
const PageButton kPage8[] = {
    {u"btn_Menu8_Btn1", u"应收登记", 0, 0, kDoc, &kYskdj},
    {u"btn_Menu8_Btn2", u"收款登记", 1, 0, kMoney, &kYsksk},
    {u"btn_Menu8_Btn3", u"应收帐表", 2, 0, kReport, &kYskgl},
    {u"btn_Menu8_Btn4", u"应付登记", 0, 1, kDoc, &kYfkdj},
    {u"btn_Menu8_Btn5", u"付款登记", 1, 1, kMoney, &kYfkfk},
    {u"btn_Menu8_Btn6", u"应付帐表", 2, 1, kReport, &kYfkgl},
    {u"btn_Menu8_Btn7", u"进货发票", 0, 2, kPrint, &kFpcg},
    {u"btn_Menu8_Btn8", u"销售发票", 1, 2, kPrint, &kFpxs},
    {u"btn_Menu8_Stock", u"库存", 2, 2, kStock, &kKccxStock},
    {u"btn_Menu8_R1", u"费用及收入", R, 0, kMoney, &kFyjsr},
    {u"btn_Menu8_R2", u"现金银行", R, 1, kMoney, &kXjyh},
    {u"btn_Menu8_R3", u"固定资产", R, 2, kFolder, &kGdzc},
    {u"btn_Menu8_R4", u"财务报表", R, 3, kReport, &kCwbb},
};
// An arrow belongs to exactly one background, so the four connectors that hold with and without
// invoices are listed twice, under 1 and under 2. The two that start at the invoice buttons exist
// only under 1, the background with invoices.
const Arrow kArrows8[] = {
    {1, u"btn_Menu8_Btn1", u"btn_Menu8_Btn2"}, {1, u"btn_Menu8_Btn2", u"btn_Menu8_Btn3"},
    {1, u"btn_Menu8_Btn4", u"btn_Menu8_Btn5"}, {1, u"btn_Menu8_Btn5", u"btn_Menu8_Btn6"},
    {1, u"btn_Menu8_Btn7", u"btn_Menu8_Btn4"}, {1, u"btn_Menu8_Btn8", u"btn_Menu8_Btn1"},
    {2, u"btn_Menu8_Btn1", u"btn_Menu8_Btn2"}, {2, u"btn_Menu8_Btn2", u"btn_Menu8_Btn3"},
    {2, u"btn_Menu8_Btn4", u"btn_Menu8_Btn5"}, {2, u"btn_Menu8_Btn5", u"btn_Menu8_Btn6"},
};

// Btn5 and BtnC share column 1, row 2, and pageLayout shows one of them. When Btn5 gives way,
// Stock still opens the same query, since both use kKccxReports.
const PageButton kPage4[] = {
    {u"btn_Menu4_Btn1", u"进货月报", 0, 0, kReport, &kRkrbyb},
    {u"btn_Menu4_Btn2", u"商品采购统计", 1, 0, kReport, &kSpcgtj},
    {u"btn_Menu4_Btn3", u"业务员采购统计", 2, 0, kPeople, &kYwycgtj},
    {u"btn_Menu4_BtnJ", u"进销存统计", 3, 0, kReport, &kJxctj},
    {u"btn_Menu4_Btn6", u"出库月报", 0, 1, kReport, &kCkrbyb},
    {u"btn_Menu4_Btn8", u"商品销售统计", 1, 1, kReport, &kSpxstj},
    {u"btn_Menu4_Btn7", u"业务员销售统计", 2, 1, kPeople, &kYwyxstj},
    {u"btn_Menu4_Btn9", u"商品销售排行", 3, 1, kReport, &kSpxsph},
    {u"btn_Menu4_Btn4", u"库存成本统计", 0, 2, kMoney, &kKccbReports},
    {u"btn_Menu4_Btn5", u"库存变动查询", 1, 2, kQuery, &kKccxReports},
    {u"btn_Menu4_BtnC", u"微信支付宝查询", 1, 2, kMoney, &kWxcx},
    {u"btn_Menu4_BtnA", u"营业分析", 2, 2, kReport, &kYyfx},
    {u"btn_Menu4_BtnB", u"POS报表", 3, 2, kPrint, &kPosMenu},
    {u"btn_Menu4_Stock", u"库存", 4, 1, kStock, &kKccxReports},
    {u"btn_Menu4_R1", u"商品信息", R, 0, kDoc, &kSpxxgl},
    {u"btn_Menu4_R2", u"供货商信息", R, 1, kPeople, &kGhsgl},
    {u"btn_Menu4_R3", u"客户信息", R, 2, kPeople, &kKhgl},
    {u"btn_Menu4_R4", u"更换皮肤", R, 3, kSkinIcon, &kSkin},
};
// Follows the cells, not the button numbers: Btn8 stands in column 1 and Btn7 in column 2, so the
// second row runs 6, 8, 7.
const Arrow kArrows4[] = {
    {1, u"btn_Menu4_Btn1", u"btn_Menu4_Btn2"}, {1, u"btn_Menu4_Btn2", u"btn_Menu4_Btn3"},
    {1, u"btn_Menu4_Btn6", u"btn_Menu4_Btn8"}, {1, u"btn_Menu4_Btn8", u"btn_Menu4_Btn7"},
};

// Stock uses kKccxDaily, so the stock query opened from here is checked against rcgl position 10,
// not against the rights of the purchase or sales page.
const PageButton kPage5[] = {
    {u"btn_Menu5_Btn1", u"供货商管理", 0, 0, kPeople, &kGhsZhgl},
    {u"btn_Menu5_Btn2", u"合同管理", 1, 0, kDoc, &kHtgl},
    {u"btn_Menu5_Btn4", u"客户综合管理", 2, 0, kPeople, &kKhzhgl},
    {u"btn_Menu5_Btn5", u"报价管理", 0, 1, kMoney, &kBjgl},
    {u"btn_Menu5_Btn6", u"客户借货管理", 1, 1, kSwitch, &kKhjhgl},
    {u"btn_Menu5_Btn3", u"业务员管理", 2, 1, kPeople, &kYwygl},
    {u"btn_Menu5_Btn7", u"GSP管理文档", 0, 2, kFolder, &kGspwd},
    {u"btn_Menu5_BtnA", u"赠品管理", 1, 2, kCheck, &kZpgl},
    {u"btn_Menu5_Stock", u"库存", 2, 2, kStock, &kKccxDaily},
    {u"btn_Menu5_R1", u"费用及收入", R, 0, kMoney, &kFyjsr},
    {u"btn_Menu5_R2", u"现金银行", R, 1, kMoney, &kXjyh},
    {u"btn_Menu5_R3", u"固定资产", R, 2, kFolder, &kGdzc},
    {u"btn_Menu5_R4", u"财务报表", R, 3, kReport, &kCwbb},
    {u"btn_Menu5_R5", u"更换皮肤", R, 4, kSkinIcon, &kSkin},
};
// Btn2 takes arrows from both sides, from Btn1 in column 0 and Btn4 in column 2, so direction here
// is not simply left to right.
const Arrow kArrows5[] = {
    {1, u"btn_Menu5_Btn1", u"btn_Menu5_Btn2"}, {1, u"btn_Menu5_Btn4", u"btn_Menu5_Btn2"},
    {1, u"btn_Menu5_Btn5", u"btn_Menu5_Btn6"}, {1, u"btn_Menu5_Btn3", u"btn_Menu5_Btn4"},
};

// The only page without arrows. R5 is in place 0 of the right column: the row field decides the
// place, not the digit in the name.
const PageButton kPage6[] = {
    {u"btn_Menu6_Btn1", u"商品管理", 0, 0, kDoc, &kSpxxgl},
    {u"btn_Menu6_Btn2", u"供货商设置", 1, 0, kPeople, &kGhsgl},
    {u"btn_Menu6_Btn6", u"客户设置", 2, 0, kPeople, &kKhgl},
    {u"btn_Menu6_Btn5", u"仓库设置", 3, 0, kFolder, &kCkgl},
    {u"btn_Menu6_Btn7", u"员工设置", 0, 1, kPeople, &kUser},
    {u"btn_Menu6_Btn3", u"操作员设置", 1, 1, kPeople, &kAdmin},
    {u"btn_Menu6_Btn8", u"会员管理", 2, 1, kPeople, &kHygl},
    {u"btn_Menu6_Btn10", u"商品调价", 3, 1, kMoney, &kSptj},
    {u"btn_Menu6_Btn11", u"商品均价修改", 4, 1, kMoney, &kSpjjxg},
    {u"btn_Menu6_Btn4", u"系统设置", 0, 2, kSettings, &kXtcs},
    {u"btn_Menu6_Btn9", u"系统维护", 1, 2, kSettings, &kXtwh},
    {u"btn_Menu6_R5", u"更换皮肤", R, 0, kSkinIcon, &kSkin},
};

// Column 0 holds only Btn5, in the middle row, which lets it lead to both the row above and the
// row below; the other cells of that column stay empty on purpose of the table's coordinates.
const PageButton kPage9[] = {
    {u"btn_Menu9_Btn1", u"养护记录", 1, 0, kDoc, &kYhjl},
    {u"btn_Menu9_Btn2", u"养护查询", 2, 0, kQuery, &kYhcx},
    {u"btn_Menu9_Btn5", u"维护员管理", 0, 1, kPeople, &kAzg},
    {u"btn_Menu9_Btn3", u"售后服务记录", 1, 2, kDoc, &kFwjl},
    {u"btn_Menu9_Btn4", u"售后服务查询", 2, 2, kQuery, &kFwcx},
    {u"btn_Menu9_R1", u"更换皮肤", R, 0, kSkinIcon, &kSkin},
};
// Btn5 forks to the starts of the two rows, Btn1 and Btn3, and each of these leads on to its
// query.
const Arrow kArrows9[] = {
    {1, u"btn_Menu9_Btn1", u"btn_Menu9_Btn2"}, {1, u"btn_Menu9_Btn3", u"btn_Menu9_Btn4"},
    {1, u"btn_Menu9_Btn5", u"btn_Menu9_Btn1"}, {1, u"btn_Menu9_Btn5", u"btn_Menu9_Btn3"},
};

// The order here is the order of the left bar, not of the numbers: index 3 holds page 8. Use
// findPage to get a page by number instead of indexing. Page 6 passes an empty span for its
// arrows.
const Page kPages[] = {
    {1, u"采购管理", u"menu1_btn", u"RzPanel_Menu1", kPage1, kArrows1},
    {2, u"销售管理", u"menu2_btn", u"RzPanel_Menu2", kPage2, kArrows2},
    {3, u"库存管理", u"menu3_btn", u"RzPanel_Menu3", kPage3, kArrows3},
    {8, u"往来帐款", u"menu8_btn", u"RzPanel_Menu8", kPage8, kArrows8},
    {4, u"统计报表", u"menu4_btn", u"RzPanel_Menu4", kPage4, kArrows4},
    {5, u"日常管理", u"menu5_btn", u"RzPanel_Menu5", kPage5, kArrows5},
    {6, u"基础设置", u"menu6_btn", u"RzPanel_Menu6", kPage6, {}},
    {9, u"养护管理", u"menu9_btn", u"RzPanel_Menu9", kPage9, kArrows9},
};

// Here the column is simply the place in the bar, 0 to 7, and the row stays 0. Go by the action,
// not the name: btn_Kcgl opens the member window and btn_Xsfx the batch query.
const PageButton kTopBar[] = {
    {u"btn_Bqjl", u"便签记录", 0, 0, kNote, &kBqjl},
    {u"btn_Hbgl", u"交接班", 1, 0, kSwitch, &kHbgl},
    {u"btn_Djcx", u"单据查询", 2, 0, kQuery, &kDjcx},
    {u"btn_Kcgl", u"会员管理", 3, 0, kPeople, &kHygl},
    {u"btn_Xsfx", u"批次查询", 4, 0, kQuery, &kSpcx},
    {u"btn_Help", u"使用手册", 5, 0, kHelpIcon, &kHelp},
    {u"btn_Rjbz", u"软件帮助", 6, 0, kHelpIcon, &kRjbz},
    {u"btn_Tcxt", u"退出系统", 7, 0, kExit, &kTcxt},
};

// In Qt menu texts the & marks the access key. The keys run from T to Z without repeats, so a new
// item needs a letter not yet taken.
const MenuItem kPosItems[] = {
    {u"POS销售流水账(&T)", &kPosLsz},  {u"POS商品销售统计(&U)", &kPosTj}, {u"POS销售排行(&V)", &kPosPh},
    {u"会员消费统计(&W)", &kPosHy},    {u"收银员收银统计(&X)", &kPosSytj}, {u"收银员出入款管理(&Y)", &kPosCrk},
    {u"POS销售提成(&Z)", &kPosTc},
};

using Vis = std::vector<std::pair<QString, bool>>;

// Builds the list that PageLayout keeps. The names are copied into QStrings up to their closing
// zero, so they must not be null. Order is kept and duplicates are not merged; PageLayout::visible
// would take the first.
Vis visibility(std::initializer_list<std::pair<const char16_t*, bool>> items)
{
    Vis v;
    for (const auto& [name, shown] : items)
        v.emplace_back(QString::fromUtf16(name), shown);
    return v;
}

}  // namespace

// The span refers to a static table, so callers may keep it, and pointers to its elements, for as
// long as the program runs.
std::span<const Page> pages()
{
    return kPages;
}

// Searches the table by page number. Returns nullptr for a number that is not listed, such as 7,
// so the result must be checked before use.
const Page* findPage(int number)
{
    // The loop variable has to be a reference: the address returned must be that of the table's
    // element, not of a copy that ends with the loop.
    for (const Page& p : kPages)
        if (p.number == number)
            return &p;
    return nullptr;
}

std::span<const PageButton> topBarButtons()
{
    return kTopBar;
}

// Meant for buttons whose action kind is PosReportsMenu; their action carries no window, so the
// choice is made from these items.
std::span<const MenuItem> posReportItems()
{
    return kPosItems;
}

// Takes a snapshot of the flags. A later change in the run-time state does not reach it, so pages
// have to be laid out again from a fresh call.
PageSettings pageSettings(const common::RunState& s)
{
    // The values are matched to the fields of PageSettings by position, and all are bool. Swapping
    // two here or reordering the struct would still compile and would switch the wrong buttons.
    return {s.goodsReceiptEnabled, s.purchaseOrderEnabled, s.goodsIssueEnabled, s.salesOrderEnabled,
            s.courierPrintEnabled, s.mobilePayEnabled,     s.invoiceEnabled};
}

// Looks the name up in the short list of buttons the settings decide. A name that is not listed
// counts as visible: on page 1 btn_Menu1_Stock is never listed and so always shows. A misspelt
// name gets the same answer, without any error.
bool PageLayout::visible(QStringView button) const
{
    for (const auto& [name, shown] : visibility)
        if (name == button)
            return shown;
    return true;
}

// Starts from background 1 with nothing hidden and lets each case change only what its page needs.
// The background number must match the one in the page's arrow table, since arrows of other
// backgrounds are not drawn.
PageLayout pageLayout(int page, const PageSettings& s)
{
    PageLayout l;
    switch (page) {
    case 1: {
        const bool r = s.goodsReceiptEnabled, o = s.purchaseOrderEnabled;
        // One more than the number of optional steps in use: neither gives 1, either one alone
        // gives 2, both give 3.
        l.background = r && o ? 3 : (r || o ? 2 : 1);
        // Btn1, Btn7 and Btn9 share one cell, and their conditions (no order; order without
        // receipt step; both) exclude each other and cover all cases, so exactly one shows. Btn6
        // and BtnA share the next cell, where at most one shows. With r true and o false, Btn1 and
        // Btn6 are visible and the order button Btn8 is not.
        l.visibility = visibility({{u"btn_Menu1_Btn1", !o},
                                   {u"btn_Menu1_Btn6", r && !o},
                                   {u"btn_Menu1_Btn7", o && !r},
                                   {u"btn_Menu1_Btn8", o},
                                   {u"btn_Menu1_Btn9", r && o},
                                   {u"btn_Menu1_BtnA", r && o}});
        break;
    }
    case 2: {
        const bool i = s.goodsIssueEnabled, so = s.salesOrderEnabled;
        // Counted as on page 1. The courier setting does not enter, because it only swaps two
        // buttons within a cell and needs no other chart.
        l.background = i && so ? 3 : (i || so ? 2 : 1);
        // Again exactly one of Btn1, Btn8 and BtnA fills the shared sale cell. With both flags on,
        // BtnB, BtnA and Btn9 show, which fits the background 3 chain BtnB -> BtnA -> Btn9 ->
        // Stock. Btn2 and Btn7 have opposite conditions, so their common cell is never empty or
        // doubled.
        l.visibility = visibility({{u"btn_Menu2_Btn1", !so},
                                   {u"btn_Menu2_Btn3", i && !so},
                                   {u"btn_Menu2_Btn8", so && !i},
                                   {u"btn_Menu2_Btn9", i && so},
                                   {u"btn_Menu2_BtnA", i && so},
                                   {u"btn_Menu2_BtnB", so},
                                   {u"btn_Menu2_Btn2", s.courierPrintEnabled},
                                   {u"btn_Menu2_Btn7", !s.courierPrintEnabled}});
        break;
    }
    case 4:
        // Opposite conditions for two buttons in one cell. The background stays 1, as no arrow on
        // this page touches either of them.
        l.visibility = visibility({{u"btn_Menu4_BtnC", s.mobilePayEnabled}, {u"btn_Menu4_Btn5", !s.mobilePayEnabled}});
        break;
    case 8:
        // The numbering runs the other way from pages 1 and 2: the fuller chart, with invoices, is
        // 1, and 2 is the one without.
        l.background = s.invoiceEnabled ? 1 : 2;
        // Both invoice buttons come and go together. No other button takes their cells, so these
        // stay empty when invoices are off.
        l.visibility = visibility({{u"btn_Menu8_Btn7", s.invoiceEnabled}, {u"btn_Menu8_Btn8", s.invoiceEnabled}});
        break;
    // Pages 3, 5, 6 and 9 have nothing to decide and keep the default layout. An unknown number
    // gets the same and is not reported as an error.
    default:
        break;
    }
    return l;
}

}  // namespace corvane
