/*
 * Builds the bottom of the till from two sibling panels, the key legend and the member's data, and
 * switches between them. The constructor makes the labels without key names or member data;
 * fillLegend writes the key names, and showMember writes the member and picks the panel by the
 * balance text. The close button only emits closeClicked, so removing the member from the sale is
 * left to whoever is connected.
 */
#include "pos/windows/till_member_panel.h"

#include "db/value.h"
#include "pos/session.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace pos {

TillMemberPanel::TillMemberPanel(QWidget* parent)
    : QWidget(parent), RzPanel_Bottom2(new QWidget(this))
{
    auto* bottom = new QHBoxLayout(this);
    bottom->setContentsMargins(0, 0, 0, 0);
    auto* keys = new QGridLayout(RzPanel_Bottom2);
    for (const FunctionInfo& f : kFunctions) {
        // The function's enum value is both the index in legend and the place in the grid: two
        // rows, with a caption and a key column for each pair. Value 5 lands in row 1, with its
        // caption in column 4 and its key in column 5.
        const int i = int(f.function);
        auto* label = new QLabel(RzPanel_Bottom2);
        legend[size_t(i)] = label;
        auto* caption = new QLabel(QString::fromUtf16(f.caption), RzPanel_Bottom2);
        keys->addWidget(caption, i % 2, (i / 2) * 2);
        // Pay shows a fixed F5 in front of its assigned key, so the two share one cell.
        if (f.function == TillFunction::Pay) {
            auto* both = new QHBoxLayout;
            both->addWidget(new QLabel(QStringLiteral("F5"), RzPanel_Bottom2));
            both->addWidget(label);
            keys->addLayout(both, i % 2, (i / 2) * 2 + 1);
        } else {
            keys->addWidget(label, i % 2, (i / 2) * 2 + 1);
        }
    }
    RzPanel_Member = new QWidget(this);
    auto* member = new QGridLayout(RzPanel_Member);
    hy_bh = new QLabel(RzPanel_Member);
    hy_name = new QLabel(RzPanel_Member);
    hl_name = new QLabel(RzPanel_Member);
    hl_zk = new QLabel(RzPanel_Member);
    hy_jf = new QLabel(RzPanel_Member);
    hy_zhje = new QLabel(RzPanel_Member);
    const std::pair<const char*, QLabel*> memberLabels[] = {{"会员编号：", hy_bh}, {"会员名称：", hy_name},
                                                            {"会员级别：", hl_name}, {"会员折扣：", hl_zk},
                                                            {"会员积分：", hy_jf}, {"账户余额：", hy_zhje}};
    int cell = 0;
    // Three pairs to a row: cell 4 goes to row 1, columns 2 and 3. The last pair ends in column 5,
    // which leaves column 6 for the close button.
    for (const auto& [caption, label] : memberLabels) {
        member->addWidget(new QLabel(QString::fromUtf8(caption), RzPanel_Member), cell / 3, (cell % 3) * 2);
        member->addWidget(label, cell / 3, (cell % 3) * 2 + 1);
        ++cell;
    }
    btnClose = new QPushButton(QStringLiteral("×"), RzPanel_Member);
    btnClose->setToolTip(QStringLiteral("隐藏会员面板,并清空会员信息"));
    member->addWidget(btnClose, 0, 6);
    // Starts with the legend as the visible half.
    RzPanel_Member->setVisible(false);
    bottom->addWidget(RzPanel_Bottom2);
    bottom->addWidget(RzPanel_Member);
    connect(btnClose, &QPushButton::clicked, this, &TillMemberPanel::closeClicked);
}

void TillMemberPanel::fillLegend(db::TF_DataModule& dm)
{
    // Has to be called again after the keys change, as the labels hold plain text.
    for (const FunctionInfo& f : kFunctions)
        legend[size_t(f.function)]->setText(getFunctionKeyLabel(dm, QString::fromUtf16(f.name)));
}

bool TillMemberPanel::showMember(const TillMember& m, const QString& balance)
{
    hy_bh->setText(m.cardNo);
    hy_name->setText(m.name);
    hl_name->setText(m.className);
    // The discount is a number and would print a value even without a member, so it is blanked
    // here.
    hl_zk->setText(m.present() ? db::realText(m.discount) : QString());
    hy_jf->setText(m.points);
    hy_zhje->setText(balance);
    // The balance alone decides: a member whose balance text is empty still gets the legend.
    const bool member = !balance.isEmpty();
    setVisible(true);
    // The part that goes is hidden before the other is shown: both at once would widen the
    // window past the screen, and a window never narrows again by itself.
    (member ? RzPanel_Bottom2 : RzPanel_Member)->setVisible(false);
    (member ? RzPanel_Member : RzPanel_Bottom2)->setVisible(true);
    return member;
}

void TillMemberPanel::showLegend()
{
    setVisible(true);
    RzPanel_Member->setVisible(false);
    RzPanel_Bottom2->setVisible(true);
}

void TillMemberPanel::hideMember()
{
    // The whole bottom goes first, so the exchange of the two panels happens out of sight.
    setVisible(false);
    RzPanel_Member->setVisible(false);
    RzPanel_Bottom2->setVisible(true);
    clearMember();
}

void TillMemberPanel::clearMember()
{
    for (QLabel* l : {hy_bh, hy_name, hl_name, hl_zk, hy_jf, hy_zhje})
        l->clear();
}

}  // namespace pos
