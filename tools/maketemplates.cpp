// Writes the Excel import templates a run folder ships in 模板文件/, which the import windows'
// links open. Written anew on every build, so a template follows the import that reads it.

#include "masterdata/goods_import.h"
#include "masterdata/goods_template_imports.h"
#include "masterdata/party_import.h"
#include "members/member_import.h"
#include "purchasing/purchase_import.h"
#include "sales/sale_import.h"
#include "stock/stock_count.h"
#include "stock/transfer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

// Pairs a template's path with the function that writes it. The path is UTF-16 text, which main
// converts with fromUtf16 and appends to the run folder.
struct Template {
    const char16_t* file;                 // below the program folder
    void (*write)(const QString& path);
};

// main walks this table from top to bottom, so a further template needs a row here and a writer
// that takes the full path.
const Template kTemplates[] = {
    {stock::kCountTemplate, &stock::writeCountTemplate},
    {stock::kTransferTemplate, &stock::writeTransferTemplate},
    {masterdata::kGoodsTemplate, &masterdata::writeGoodsTemplate},
    {masterdata::kUnitsTemplate, &masterdata::writeUnitsTemplate},
    {masterdata::kPricesTemplate, &masterdata::writePricesTemplate},
    {masterdata::kShelvesTemplate, &masterdata::writeShelvesTemplate},
    {masterdata::kSupplierTemplate, &masterdata::writeSupplierTemplate},
    {masterdata::kCustomerTemplate, &masterdata::writeCustomerTemplate},
    {members::kMemberTemplate, &members::writeMemberTemplate},
    {purchasing::kReceiptImportTemplate, &purchasing::writeReceiptImportTemplate},
    {purchasing::kOrderImportTemplate, &purchasing::writeOrderImportTemplate},
    {sales::kSaleImportTemplate, &sales::writeSaleImportTemplate},
    {sales::kSalesOrderImportTemplate, &sales::writeSalesOrderImportTemplate},
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: maketemplates RUN_FOLDER\n");
        return 2;
    }
    // The trailing slash lets a table path be appended as it stands: "run" given in /srv becomes
    // /srv/run/.
    const QString folder = QDir(args.front()).absolutePath() + u'/';
    try {
        for (const Template& t : kTemplates) {
            const QString path = folder + QString::fromUtf16(t.file);
            // Opening a file for writing creates no folders, so the template's own subfolder comes
            // first; mkpath is content with one that exists already.
            QDir().mkpath(QFileInfo(path).absolutePath());
            t.write(path);
        }
    } catch (const std::exception& e) {
        // The first writer that throws ends the loop: templates above it in the table are written,
        // those below are not. Exit code 1 reports that, while 2 means wrong arguments.
        std::fprintf(stderr, "maketemplates: %s\n", e.what());
        return 1;
    }
    return 0;
}
