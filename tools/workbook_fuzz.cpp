// The workbook readers under libFuzzer, with AddressSanitizer and UBSan (Debian's clang and
// libclang-rt-14-dev), in a build folder of its own:
//   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCORVANE_FUZZ=ON -DCORVANE_TESTS=OFF
//   cmake --build build-fuzz --target workbook_fuzz
//   mkdir -p build-fuzz/corpus && cp tests/db/workbook_cases/* tools/workbook_seeds/* build-fuzz/corpus/
//   build-fuzz/tools/workbook_fuzz -max_total_time=600 -timeout=10 -rss_limit_mb=2048 \
//       -dict=tools/workbook_fuzz.dict build-fuzz/corpus
// A crash, a leak, a hang past the timeout or memory past the limit stops the run with the
// input that did it.
//
// An input is read as the file a user might pick: a compound file (.xls) when it starts like
// one, a zip (.xlsx) when it starts like one, and otherwise as the XML of a sheet, put into a
// workbook here with stored members so that mutations reach the sheet reader itself. Whatever
// the input, the reader must answer with sheets or with its refusal (DbError), and within
// its bounds of memory and time.

#include "db/errors.h"
#include "db/workbook.h"

#include <QFile>
#include <QTemporaryDir>
#include <minizip/zip.h>

#include <cstdint>
#include <cstring>

namespace {

const char kWorkbook[] =
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
const char kRels[] =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
const char kSharedStrings[] =
    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"3\" uniqueCount=\"3\">"
    "<si><t>商品编码</t></si><si><r><t>医用</t></r><r><t>口罩</t></r></si><si><t>x</t><rPh><t>y</t></rPh></si></sst>";

void store(zipFile zip, const char* name, const void* data, std::size_t size)
{
    zip_fileinfo info{};
    zipOpenNewFileInZip(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, 0, 0);   // stored
    zipWriteInFileInZip(zip, data, unsigned(size));
    zipCloseFileInZip(zip);
}

void writeSheetWorkbook(const QString& path, const std::uint8_t* xml, std::size_t size)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    store(zip, "xl/workbook.xml", kWorkbook, sizeof kWorkbook - 1);
    store(zip, "xl/_rels/workbook.xml.rels", kRels, sizeof kRels - 1);
    store(zip, "xl/sharedStrings.xml", kSharedStrings, sizeof kSharedStrings - 1);
    store(zip, "xl/worksheets/sheet1.xml", xml, size);
    zipClose(zip, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QTemporaryDir dir;
    const bool xls = size >= 4 && std::memcmp(data, "\xD0\xCF\x11\xE0", 4) == 0;
    const bool zip = size >= 2 && std::memcmp(data, "PK", 2) == 0;
    const QString path = dir.path() + (xls ? QStringLiteral("/input.xls") : QStringLiteral("/input.xlsx"));
    QFile::remove(path);
    if (xls || zip) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    } else {
        writeSheetWorkbook(path, data, size);
    }
    try {
        db::readWorkbook(path);
    } catch (const db::DbError&) {
    }
    return 0;
}
