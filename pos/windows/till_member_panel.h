#pragma once
// The bottom of the till: the legend of the function keys with their keys, or the member on
// the open sale with his card, class, discount, points and balance. One of the two is shown;
// the till hides the whole bottom when the cashier hides the help.

#include "pos/keys.h"

#include <QWidget>
#include <array>

#include "db/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace pos {

struct TillMember;

class TillMemberPanel : public QWidget {
    Q_OBJECT
public:
    explicit TillMemberPanel(QWidget* parent);

    QWidget* RzPanel_Bottom2;   // the key legend
    QWidget* RzPanel_Member;
    std::array<QLabel*, kFunctionCount> legend{};   // by TillFunction
    QLabel* hy_bh;
    QLabel* hy_name;
    QLabel* hl_name;
    QLabel* hl_zk;
    QLabel* hy_jf;
    QLabel* hy_zhje;
    QPushButton* btnClose;   // takes the member off the sale

    // The keys as stored now.
    void fillLegend(db::TF_DataModule& dm);
    // The member with his balance, or the legend when the balance is "" (no member on the
    // sale); answers whether the member is shown. The bottom itself becomes visible.
    bool showMember(const TillMember& member, const QString& balance);
    void showLegend();
    // The bottom hidden with the member's labels cleared, the legend behind it for when it
    // shows again.
    void hideMember();
    void clearMember();

Q_SIGNALS:
    void closeClicked();
};

}  // namespace pos
