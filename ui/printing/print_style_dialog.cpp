/*
 * Lets the user choose which layout a document kind prints with. FormActivate fits the radio
 * buttons to the styles of the kind on each show and marks the current one; rPrinClick stores a
 * choice as soon as it is made. Closing therefore neither confirms nor undoes anything.
 */
#include "ui/printing/print_style_dialog.h"

#include "common/printing/template_choice.h"
#include "common/run_state.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace printing {

TF_PrinSele::TF_PrinSele(common::RunState& state, QString styleKind, QWidget* parent)
    : QDialog(parent), state_(state), kind_(std::move(styleKind))
{
    setWindowTitle(QStringLiteral("选择打印单据样式"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("请选择需要的单据样式："), this));
    rPrin1 = new QRadioButton(QStringLiteral("销售单"), this);
    rPrin2 = new QRadioButton(QStringLiteral("销售单(不含售价)"), this);
    rPrin3 = new QRadioButton(QStringLiteral("销售单(含零售价)"), this);
    rPrin1->setObjectName(QStringLiteral("rPrin1"));
    rPrin2->setObjectName(QStringLiteral("rPrin2"));
    rPrin3->setObjectName(QStringLiteral("rPrin3"));
    int index = 0;
    for (QRadioButton* b : {rPrin1, rPrin2, rPrin3}) {
        layout->addWidget(b);
        // The index is captured by value, as the loop goes on changing it. clicked does not fire
        // for setChecked, so marking the current style in FormActivate stores nothing.
        connect(b, &QRadioButton::clicked, this, [this, index] { rPrinClick(index); });
        ++index;
    }
    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnExit);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::close);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
}

void TF_PrinSele::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_PrinSele::FormActivate()
{
    // A size of zero or less keeps the dialog's own font.
    if (state_.formFontSize > 0) {
        QFont f = font();
        f.setPointSize(state_.formFontSize);
        setFont(f);
    }
    const std::vector<common::PrintStyle> styles = common::printStyles(kind_);
    // A kind without styles keeps the captions set in the constructor, and rPrinClick then ignores
    // each click.
    if (styles.empty())
        return;
    // With two styles only the first two buttons are offered.
    rPrin3->setVisible(styles.size() > 2);
    const QString current = common::currentStyleTemplate(state_, kind_);
    QRadioButton* buttons[] = {rPrin1, rPrin2, rPrin3};
    // Buttons and styles are paired by position, so a kind may have at most three styles.
    for (size_t i = 0; i < styles.size(); ++i) {
        buttons[i]->setText(styles[i].caption);
        if (styles[i].templateName == current)
            buttons[i]->setChecked(true);
    }
}

void TF_PrinSele::rPrinClick(int index)
{
    const std::vector<common::PrintStyle> styles = common::printStyles(kind_);
    // A button without a style at its position changes nothing.
    if (index < int(styles.size()))
        common::chooseStyleTemplate(state_, kind_, styles[size_t(index)].templateName);
}

void TF_PrinSele::keyPressEvent(QKeyEvent* event)
{
    // Both keys do the same because the choice is already stored by the time they are pressed.
    if (event->key() == Qt::Key_F5 || event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace printing
