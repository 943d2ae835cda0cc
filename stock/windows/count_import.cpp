#include "stock/windows/count_import.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "stock/stock_count.h"
#include "stock/texts.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/messages.h"

#include <QDesktopServices>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

namespace stock {

namespace {

// The status of a checked row as the icon in front of it: "0" right, "1" doubtful, "2" refused.
class StatusIcons : public QIdentityProxyModel {
public:
    StatusIcons(QStyle* style, int statusColumn, QObject* parent)
        : QIdentityProxyModel(parent), style_(style), status_(statusColumn)
    {
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (index.column() != status_)
            return QIdentityProxyModel::data(index, role);
        if (role == Qt::DisplayRole)
            return QString();
        if (role != Qt::DecorationRole)
            return {};
        const QString status = QIdentityProxyModel::data(index, Qt::DisplayRole).toString();
        return style_->standardIcon(status == u"0"   ? QStyle::SP_DialogApplyButton
                                    : status == u"1" ? QStyle::SP_MessageBoxWarning
                                                     : QStyle::SP_DialogCancelButton);
    }

private:
    QStyle* style_;
    int status_;
};

QLabel* iconLabel(QStyle* style, QStyle::StandardPixmap icon, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setPixmap(style->standardIcon(icon).pixmap(16, 16));
    return l;
}

}  // namespace

TF_Kcpd_Import::TF_Kcpd_Import(db::TF_DataModule& dm, common::RunState& state, QString number, QString date,
                               QString warehouse, const QString& warehouseName, QWidget* parent)
    : QDialog(parent),
      dm_(dm),
      state_(state),
      number_(std::move(number)),
      date_(std::move(date)),
      warehouse_(std::move(warehouse))
{
    setObjectName(QStringLiteral("TF_Kcpd_Import"));
    setWindowTitle(QStringLiteral("盘点数据导入"));
    steps = new QStackedWidget(this);
    steps->addWidget(buildFirstStep());
    steps->addWidget(buildSecondStep());
    LabelCK->setText(warehouseName);
    auto* v = new QVBoxLayout(this);
    v->addWidget(steps);
    resize(900, 560);
    ui::applyFormFont(this, state_.formFontSize);
}

TF_Kcpd_Import::~TF_Kcpd_Import()
{
    dm_.query(u"Q_JhImport").close();
}

QWidget* TF_Kcpd_Import::buildFirstStep()
{
    auto* page = new QGroupBox(QStringLiteral("第一步：准备导入数据"), this);
    urlExcel = new QLabel(QStringLiteral("<a href=\"template\">软件提供的Excel模板</a>"), page);
    urlExcel->setObjectName(QStringLiteral("urlExcel"));
    connect(urlExcel, &QLabel::linkActivated, this, [this](const QString&) { openTemplate(); });
    LabelCK = new QLabel(page);
    LabelCK->setObjectName(QStringLiteral("LabelCK"));
    LabelCK->setStyleSheet(QStringLiteral("color: red"));
    btnOpen = ui::namedButton(page, "btnOpen", QStringLiteral("打开文件(F2)"));
    btnNext3 = ui::namedButton(page, "btnNext3", QStringLiteral("下一步(&N)"));
    btnNext3->setEnabled(false);
    QPushButton* exit = ui::namedButton(page, "btnExit3", QStringLiteral("取消(Esc)"));
    connect(btnOpen, &QPushButton::clicked, this, &TF_Kcpd_Import::btnOpenClick);
    connect(btnNext3, &QPushButton::clicked, this, &TF_Kcpd_Import::btnNext3Click);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);

    auto* templateRow = new QHBoxLayout;
    templateRow->addWidget(new QLabel(QStringLiteral("1、请使用"), page));
    templateRow->addWidget(urlExcel);
    templateRow->addWidget(new QLabel(QStringLiteral("准备数据。注：只能导入商品编号准确的信息"), page));
    templateRow->addStretch(1);
    auto* warehouseRow = new QHBoxLayout;
    warehouseRow->addWidget(new QLabel(QStringLiteral("盘点仓库是："), page));
    warehouseRow->addWidget(LabelCK);
    warehouseRow->addStretch(1);
    auto* v = new QVBoxLayout(page);
    v->addLayout(templateRow);
    v->addWidget(new QLabel(QStringLiteral("2、只能导入当前盘点仓库中存在的商品信息，在导入之前请准确选择盘点仓库。当前的"), page));
    v->addLayout(warehouseRow);
    v->addStretch(1);
    v->addLayout(ui::dialogButtonRow({btnOpen, btnNext3, exit}));
    return page;
}

QWidget* TF_Kcpd_Import::buildSecondStep()
{
    auto* page = new QGroupBox(QStringLiteral("选择要导入的 数据"), this);
    QStyle* st = style();
    auto* legendRow = new QHBoxLayout;
    for (const auto& [icon, text] : {std::pair{QStyle::SP_DialogApplyButton, "表示数据正确"},
                                     std::pair{QStyle::SP_MessageBoxWarning, "表示数据存在问题，但可导入"},
                                     std::pair{QStyle::SP_DialogCancelButton, "表示不可导入"}}) {
        legendRow->addWidget(iconLabel(st, icon, page));
        legendRow->addWidget(new QLabel(QString::fromUtf8(text), page));
    }
    legendRow->addWidget(new QLabel(QStringLiteral("“提示信息”列有详细说明"), page));
    legendRow->addStretch(1);

    auto* grid = new ui::DataGrid(page);
    grid->setObjectName(QStringLiteral("cxGrid4"));
    grid->setDataset(dm_.query(u"Q_JhImport"),
                     {{QStringLiteral("ghs_sn"), QStringLiteral("状态")},
                      {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                      {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                      {QStringLiteral("dw_name"), QStringLiteral("单位")},
                      {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                      {QStringLiteral("ts_dj"), QStringLiteral("单价")},
                      {QStringLiteral("ts_dzl"), QStringLiteral("折扣")},
                      {QStringLiteral("ts_sl"), QStringLiteral("数量")},
                      {QStringLiteral("ts_note"), QStringLiteral("提示信息")}});
    auto* icons = new StatusIcons(st, 0, grid);
    icons->setSourceModel(grid->model());
    grid->view()->setModel(icons);
    grid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);

    btnPrev4 = ui::namedButton(page, "btnPrev4", QStringLiteral("上一步(&P)"));
    btnImport = ui::namedButton(page, "btnImport", QStringLiteral("导入(F5)"));
    QPushButton* exit = ui::namedButton(page, "btnExit4", QStringLiteral("取消(Esc)"));
    connect(btnPrev4, &QPushButton::clicked, this, &TF_Kcpd_Import::btnPrev4Click);
    connect(btnImport, &QPushButton::clicked, this, &TF_Kcpd_Import::btnImportClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    auto* v = new QVBoxLayout(page);
    v->addLayout(legendRow);
    v->addWidget(grid, 1);
    v->addLayout(ui::dialogButtonRow({btnPrev4, btnImport, exit}));
    return page;
}

void TF_Kcpd_Import::openTemplate()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(dm_.programFolder() + QString::fromUtf16(kCountTemplate)));
}

void TF_Kcpd_Import::btnOpenClick()
{
    const QString file = ui::openFileName(QStringLiteral("打开文件"), ui::dialogFilter(QString::fromUtf16(ui::kXlsxOrXlsFilter)),
                                          {}, this);
    if (file.isEmpty())
        return;
    const std::optional<std::vector<ImportRow>> rows = readImportWorkbook(file);
    if (!rows) {
        ui::notice(QString::fromUtf16(texts::kNoExcel), this);
        return;
    }
    try {
        const ImportCheck check = checkImportRows(dm_, state_.curOperatorName, warehouse_, *rows);
        total_ = check.total;
        failed_ = check.failed;
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return;
    }
    btnNext3->setEnabled(true);
}

void TF_Kcpd_Import::btnNext3Click()
{
    if (!btnNext3->isEnabled())
        return;
    try {
        dm_.openQuery(dm_.query(u"Q_JhImport"), importPreviewSql(), {state_.curOperatorName});
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return;
    }
    steps->setCurrentIndex(1);
}

void TF_Kcpd_Import::btnPrev4Click()
{
    total_ = 0;
    failed_ = 0;
    btnNext3->setEnabled(false);
    steps->setCurrentIndex(0);
}

void TF_Kcpd_Import::btnImportClick()
{
    if (total_ == 0) {
        ui::notice(QString::fromUtf16(texts::kEmptyTemplate), this);
        return;
    }
    try {
        imported_ = importCountLines(dm_, state_, number_, date_);
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return;
    }
    ui::notice(importSummary({total_, failed_}), this);
    total_ = 0;
    failed_ = 0;
    accept();
}

void TF_Kcpd_Import::keyPressEvent(QKeyEvent* event)
{
    const bool second = steps->currentIndex() == 1;
    switch (event->key()) {
    case Qt::Key_F5:
        if (second)
            btnImportClick();
        return;
    case Qt::Key_F2:
        if (!second)
            btnOpenClick();
        return;
    case Qt::Key_N:
        if (!second)
            btnNext3Click();
        return;
    case Qt::Key_P:
        if (second)
            btnPrev4Click();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

}  // namespace stock
