/*
 * Builds a window with one button per entry of a fixed template table and hands the clicked
 * template's full path to a designer callback. The constructor walks the table once and connects
 * each button to openTemplate, which joins folder and file name, remembers the path and runs the
 * callback. Without a callback of the caller's, designTemplate opens a DesignerWindow on the file.
 */
#include "report/windows/template_list_window.h"

#include "report/windows/designer_window.h"
#include "report/windows/texts.h"
#include "ui/messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace report {
namespace {

// Every button names its file as well, so the two "供货商付款单" can be told apart.
const DesignableTemplate kTemplates[] = {
    {u"采购进货单", u"cgjh.fr3"},
    {u"采购退货单", u"cgth.fr3"},
    {u"供货商付款单", u"ghsfukuan.fr3"},
    {u"销售单", u"spxs.fr3"},
    {u"销售退货单", u"xsth.fr3"},
    {u"客户付款单", u"khsk.fr3"},
    {u"库存调拨单", u"kcdbd.fr3"},
    {u"客户借货单", u"khjh.fr3"},
    {u"POS小票", u"posxp.fr3"},
    {u"销售单(含零售价)", u"spxs2.fr3"},
    {u"采购进货单(无进价)", u"cgjh2.fr3"},
    {u"采购退货单(无进价)", u"cgth2.fr3"},
    {u"商品捆绑单(无进价)", u"kbd2.fr3"},
    {u"商品拆分单(无进价)", u"cfd2.fr3"},
    {u"商品捆绑单", u"kbd.fr3"},
    {u"商品拆分单", u"cfd.fr3"},
    {u"商品报损报溢单", u"bsby.fr3"},
    {u"商品报损报溢单(无进价)", u"bsby2.fr3"},
    {u"库存查询表", u"kccx.fr3"},
    {u"商品标价签", u"goodsprice.fr3"},
    {u"复核出库单", u"spck.fr3"},
    {u"验收入库单", u"cgrk.fr3"},
    {u"销售单(商品合并)", u"spxs3.fr3"},
    {u"进货发票明细表", u"fpcgmxb.fr3"},
    {u"销售发票明细表", u"fpxsmxb.fr3"},
    {u"供货商对帐单", u"ghsdzd.fr3"},
    {u"客户对帐单", u"khdzd.fr3"},
    {u"库存调拨单(预设售价)", u"kcdbd2.fr3"},
    {u"销售退货单(含零售价)", u"xsth2.fr3"},
    {u"养护记录", u"yhjl.fr3"},
    {u"售后服务记录", u"fwjl.fr3"},
    {u"销售退货明细表", u"xsthmxb.fr3"},
    {u"进退货明细表", u"jthmxb.fr3"},
    {u"销售退货单(不含售价)", u"xsth4.fr3"},
    {u"销售单(不含售价)", u"spxs4.fr3"},
    {u"库存盘点单", u"kcpdd.fr3"},
    {u"客户对帐明细表", u"khdzmxb.fr3"},
    {u"POS交班小票", u"jbxp.fr3"},
    {u"POS小票(58)", u"posxp58.fr3"},
    {u"POS交班小票(58)", u"jbxp58.fr3"},
    {u"供货商付款单", u"ysyffkd.fr3"},
    {u"客户收款单", u"ysyfskd.fr3"},
    {u"欠款单", u"ysyfyfk.fr3"},
    {u"客户欠款单", u"ysyfysk.fr3"},
    {u"会员充值单", u"hyxf.fr3"},
    {u"费用、收入单", u"fyd.fr3"},
    {u"现金银行出入款单", u"xjyhd.fr3"},
    {u"POS销售退货单", u"posxsd.fr3"},
    {u"医疗器械进货验收记录", u"cgrkysjl.fr3"},
    {u"医疗器械销售复核记录", u"spckysjl.fr3"},
    {u"客户借货单据表", u"khjhdjb.fr3"},
    {u"客户借货明细表", u"khjhmxb.fr3"},
    {u"采购订单", u"cgd.fr3"},
    {u"采购订单(无进价)", u"cgd2.fr3"},
    {u"销售订单(不含售价)", u"xsd2.fr3"},
    {u"销售订单", u"xsd.fr3"},
    {u"POS收银员明细", u"possyymx.fr3"},
    {u"POS收银员明细(58)", u"possyymx58.fr3"},
    {u"应收款单据表", u"yskmxb.fr3"},
    {u"应付款单据表", u"yfkmxb.fr3"},
    {u"应收款明细表", u"yskglmxb.fr3"},
    {u"应付款明细表", u"yfkglmxb.fr3"},
};

// The 62 entries fill twelve full rows and a last one of two.
constexpr int kColumns = 5;

}  // namespace

std::span<const DesignableTemplate> designableTemplates()
{
    // The span only views the static table, so it stays valid for the whole run.
    return kTemplates;
}

void designTemplate(const QString& fileName, QWidget* parent)
{
    DesignerWindow designer(parent);
    QString error;
    // The file is loaded before exec, so a refused one shows just the notice with the loader's
    // reason and no designer window.
    if (!designer.openFile(fileName, &error)) {
        ui::notice(QString::fromUtf16(kDesignerNotTemplate) + fileName, parent, error);
        return;
    }
    designer.exec();
}

TF_Bbsj::TF_Bbsj(QString reportFolder, QWidget* parent, Designer designer)
    : QDialog(parent), folder_(std::move(reportFolder)), designer_(std::move(designer))
{
    setObjectName(QStringLiteral("TF_Bbsj"));
    setWindowTitle(QStringLiteral("报表设计"));
    // An empty callback falls back to the real designer; a caller that passes one receives the
    // path without that window opening.
    if (!designer_)
        designer_ = designTemplate;
    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    int i = 0;
    for (const DesignableTemplate& t : kTemplates) {
        const QString file = QString::fromUtf16(t.file);
        auto* b = new QPushButton(QString::fromUtf16(t.caption) + u'\n' + file, this);
        // The part before the first dot names the button, so cgjh.fr3 gives btn_cgjh. File names
        // are unique in the table and captions are not, so the object name has to come from the
        // file.
        b->setObjectName(QStringLiteral("btn_") + file.section(u'.', 0, 0));
        // A push button in a QDialog is auto-default otherwise, and Enter could then open a
        // template.
        b->setAutoDefault(false);
        b->setMinimumSize(196, 44);
        // The file name is captured by value, because the loop's variable is gone when the click
        // comes.
        connect(b, &QPushButton::clicked, this, [this, file] { openTemplate(file); });
        // Counted from zero: the eighth template, i = 7, lands in row 1, column 2.
        grid->addWidget(b, i / kColumns, i % kColumns);
        buttons.push_back(b);
        ++i;
    }
    btnExit = new QPushButton(QStringLiteral("退出"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnExit->setAutoDefault(false);
    btnExit->setMinimumSize(96, 34);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    auto* foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(foot);
}

void TF_Bbsj::openTemplate(const QString& file)
{
    // Stored before the designer runs, so the path can already be read while a modal designer is
    // open. The two parts are joined as they stand, with no separator added.
    designTemplateFile_ = folder_ + file;
    designer_(designTemplateFile_, this);
}

}  // namespace report
