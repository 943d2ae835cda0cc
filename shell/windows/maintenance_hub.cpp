/*
 * Builds a four-column grid of buttons from one table and opens the module window behind the
 * pressed one. The constructor turns the rows of kEntries into push buttons, except the two branch
 * rows, which become menu items of btnFd. Both kinds lead to openEntry, which checks role and
 * right at the moment of the click and hands the window's name and lifetime to
 * ModuleWindows::open.
 */
#include "shell/windows/maintenance_hub.h"

#include "common/rights.h"
#include "common/run_state.h"
#include "shell/texts.h"
#include "ui/messages.h"

#include <QGridLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace shell {

namespace {

constexpr auto U = Lifetime::PerUse;

// Row order is the order on screen. A row with right 0 and adminOnly false, such as "修改密码", opens
// for any operator.
const HubEntry kEntries[] = {
    {u"备份/恢复数据", u"TF_Backup", u"qtcz", 13, u"备份/恢复数据库", false, U},
    {u"软件数据清理", u"TF_Sjql", u"qtcz", 0, nullptr, true, U},
    {u"修改密码", u"TF_PwdModi", u"qtcz", 0, nullptr, false, U},
    {u"报表设计", u"TF_Bbsj", u"qtcz", 18, u"报表设计", false, U},
    {u"查看日志", u"TF_ViewLog", u"qtcz", 14, u"查看日志", false, U},
    {u"期初建账", u"TF_Qcjz", u"qtcz", 16, u"期初建账", false, U},
    {u"帐套管理", u"TF_Ztgl", u"qtcz", 20, u"帐套管理", false, U},
    {u"条码打印", u"TF_Tmdy", u"qtcz", 17, u"条码打印", false, U},
    {u"分店名设置(&Y)", u"TF_Fdsz", u"qtcz", 0, nullptr, true, U},
    {u"本店数据导出(&Z)", u"TF_FdExport", u"qtcz", 0, nullptr, true, U},
    {u"更换皮肤", u"TF_Skin", u"qtcz", 0, nullptr, false, Lifetime::Kept},
    {u"赠品管理", u"TF_Zpgl2", u"rcgl", 12, u"赠品管理", false, U},
    {u"数据结算", u"TF_Nzjs", u"qtcz", 0, nullptr, true, U},
    {u"角色管理", u"TF_Role", u"qtcz", 0, nullptr, true, U},
};

bool isBranchItem(const HubEntry& e)
{
    return QStringView(e.window) == u"TF_Fdsz" || QStringView(e.window) == u"TF_FdExport";
}

}  // namespace

std::span<const HubEntry> hubEntries()
{
    return kEntries;
}

TF_Xtwh::TF_Xtwh(const WindowContext& context) : QDialog(context.parent), btnFd(new QToolButton(this)), context_(context)
{
    setWindowTitle(QStringLiteral("系统维护"));
    auto* grid = new QGridLayout(this);
    int cell = 0;
    auto place = [&](QWidget* w) {
        w->setMinimumSize(150, 48);
        // Cells fill row by row: "分店名设置(&Y)" comes after eight buttons, so btnFd gets cell 8,
        // which is row 2, column 0.
        grid->addWidget(w, cell / 4, cell % 4);
        ++cell;
    };
    auto* branchMenu = new QMenu(btnFd);
    for (const HubEntry& e : kEntries) {
        if (isBranchItem(e)) {
            connect(branchMenu->addAction(QString::fromUtf16(e.text)), &QAction::triggered, this,
                    [this, &e] { openEntry(e); });
            if (QStringView(e.window) == u"TF_Fdsz") {
                btnFd->setText(QStringLiteral("分店管理"));
                btnFd->setMenu(branchMenu);
                btnFd->setPopupMode(QToolButton::InstantPopup);
                place(btnFd);
            }
            continue;
        }
        auto* b = new QPushButton(QString::fromUtf16(e.text), this);
        // The captured e refers to an element of the static table, not to a loop copy, so it stays
        // valid after the constructor returns.
        connect(b, &QPushButton::clicked, this, [this, &e] { openEntry(e); });
        buttons_.push_back(b);
        place(b);
    }
}

QPushButton* TF_Xtwh::button(QStringView text) const
{
    // Searches the push buttons alone; btnFd and its menu items are not in buttons_, so their
    // texts give nullptr.
    for (QPushButton* b : buttons_)
        if (b->text() == text)
            return b;
    return nullptr;
}

bool TF_Xtwh::openEntry(const HubEntry& e)
{
    if (e.adminOnly && context_.state.curRoleCode != u"100001") {
        ui::notice(QString::fromUtf16(kAdministratorOnly), this);
        return false;
    }
    if (e.right > 0 && !common::hasRight(context_.dm, context_.state, QStringView(e.group), e.right)) {
        // Unlike the main window's refusal, no line about warehouses follows.
        ui::notice(QString::fromUtf16(kNoRightTo).arg(QString::fromUtf16(e.operation)), this);
        return false;
    }
    ModuleWindows::Options options;
    options.lifetime = e.lifetime;
    // Blocks until the window closes and drops its result, so true means opened, not accepted. The
    // entry's lifetime overrides the one in the window class table.
    context_.windows.open(e.window, options);
    return true;
}

}  // namespace shell
