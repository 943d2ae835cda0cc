/*
 * Turns the mapped rows of a worksheet into new products in jxc_goods. begin builds a Run that
 * holds the keys already taken, the classes, the captions and the defaults; importRow tests each
 * row against it and queues an insert; end writes what is still queued and drops the Run, so the
 * three must be called in that order, after setClass. A row that fails a check returns before it
 * is queued or noted as used, which lets the run go on with the next. stagingTexts stands apart
 * from the Run and only previews codes and names.
 */
#include "masterdata/goods_import.h"

#include "common/codes.h"
#include "common/lookups.h"
#include "common/text.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "masterdata/goods_names.h"
#include "masterdata/texts.h"

#include <QRegularExpression>

#include <cmath>

namespace masterdata {

using common::importKey;
using common::importKeys;
using common::ImportOptions;
using common::MappedRow;
using common::RowResult;

void writeGoodsTemplate(const QString& path)
{
    common::writeImportTemplate(path, QStringLiteral("jxc_goods"),
                                {QStringLiteral("g_name"), QStringLiteral("dw_name")});
}

namespace {

QString text(const char16_t* t)
{
    return QString::fromUtf16(t);
}

// Names and codes keep no ASCII apostrophe, as every product dialog stores them.
QString withoutApostrophes(QString s)
{
    return s.replace(u'\'', u'‘');
}

// The columns a product row is written with; the zeros of a new product come last.
const QStringList kGoodsColumns = {
    QStringLiteral("g_sn"),    QStringLiteral("g_name"),   QStringLiteral("g_jm"),      QStringLiteral("g_zhxs"),
    QStringLiteral("dw_name"), QStringLiteral("dw_name2"), QStringLiteral("g_jj"),      QStringLiteral("g_scjj"),
    QStringLiteral("g_cbj"),   QStringLiteral("g_pjjj"),   QStringLiteral("g_sj"),      QStringLiteral("g_sj1"),
    QStringLiteral("g_sj2"),   QStringLiteral("g_sj3"),    QStringLiteral("g_sj4"),     QStringLiteral("g_sj5"),
    QStringLiteral("g_lsj"),   QStringLiteral("g_zdkc"),   QStringLiteral("g_sccs"),    QStringLiteral("g_bz"),
    QStringLiteral("g_sptm"),  QStringLiteral("ghs_sn"),   QStringLiteral("gc_cid"),    QStringLiteral("gc_sn"),
    QStringLiteral("gg_name"), QStringLiteral("color_name"), QStringLiteral("gg_jm"),   QStringLiteral("color_jm"),
    QStringLiteral("hj_name"), QStringLiteral("g_tym"),    QStringLiteral("g_yjlx"),    QStringLiteral("g_bzq"),
    QStringLiteral("g_zczhyxq"), QStringLiteral("g_dzll"),
    QStringLiteral("g_tjsp"),  QStringLiteral("g_kc"),     QStringLiteral("g_cgpl"),    QStringLiteral("g_xspl"),
    QStringLiteral("g_jy"),    QStringLiteral("g_tjqx"),   QStringLiteral("g_iszp"),    QStringLiteral("g_hyj"),
    QStringLiteral("g_tj"),    QStringLiteral("g_zpjf"),   QStringLiteral("g_dxdz"),    QStringLiteral("g_tcje"),
    QStringLiteral("g_clxs"),  QStringLiteral("g_gdcbj"),  QStringLiteral("g_tclb"),    QStringLiteral("g_tc"),
    QStringLiteral("g_sy"),    QStringLiteral("g_tssp"),   QStringLiteral("g_tsjf"),
};
// Has to match the list of values in importRow, which follows kGoodsColumns by position. A new
// column with a value of its own goes before this limit and raises it; the 19 columns after it are
// filled with 0.
constexpr int kGoodsValues = 34;   // the columns before the zeros

// The price cells: a number or nothing.
const char* const kPriceFields[] = {"g_jj", "g_sj", "g_sj1", "g_sj2", "g_sj3", "g_sj4", "g_sj5", "g_lsj"};

// The codes "自动编号" hands out in a run. The first of a prefix is what getNewGoodsCode finds
// in the database; each next one is the one before plus one, which is what getNewGoodsCode
// would find once that one is written. A code the run writes otherwise under a prefix (typed
// on the sheet, or a class whose prefix begins with another's) sends the prefix back to the
// database, and so does a serial that runs out of its prefix or its length.
class CodeSequence {
public:
    explicit CodeSequence(db::TF_DataModule& dm) : dm_(dm) {}

    // The code the class's next product gets; `beforeAsking` writes what the database must
    // hold before it is asked.
    QString peek(const QString& classId, const std::function<void()>& beforeAsking)
    {
        // Looking does not use the code up: until written is called with it, the same prefix gets
        // the same answer, so a row that fails a later check leaves no gap.
        const QString prefix = common::goodsCodePrefix(classId);
        const auto it = next_.constFind(prefix);
        if (it != next_.constEnd())
            return *it;
        beforeAsking();
        const QString code = common::getNewGoodsCode(dm_, classId);
        next_.insert(prefix, code);
        return code;
    }

    // A product was written with the code.
    void written(const QString& code)
    {
        // Every prefix is looked at, because one code can begin with several of them.
        for (auto it = next_.begin(); it != next_.end();) {
            if (*it == code) {
                bool ok = false;
                const QString following = QString::number(code.toLongLong(&ok) + 1);
                // For prefix 12, writing 12009 makes 12010 the next code. After 12999 the sum
                // 13000 has left the prefix, and after 0099 the sum 100 is shorter, so neither is
                // kept and the entry is erased below.
                if (ok && code.size() <= 8 && following.size() == code.size() && following.startsWith(it.key())) {
                    *it = following;
                    ++it;
                    continue;
                }
            }
            if (code.startsWith(it.key(), Qt::CaseInsensitive))
                it = next_.erase(it);
            else
                ++it;
        }
    }

private:
    db::TF_DataModule& dm_;
    QHash<QString, QString> next_;   // prefix -> its next code
};

struct ClassRow {
    QString code;
    db::Value id;
};

}  // namespace

// State of one run, from begin to end. The used sets grow with each accepted row, so a repeat
// inside the sheet is caught as well as a value already stored.
struct GoodsImport::Run {
    explicit Run(db::TF_DataModule& dm)
        : codes(dm), inserts(dm.ADOConn, QStringLiteral("jxc_goods"), kGoodsColumns)
    {
    }
    ImportOptions options;
    QHash<QString, ClassRow> classes;   // by name key
    QSet<QString> usedCodes;
    QSet<QString> usedBarcodes;
    QSet<QString> usedNames;
    QSet<QString> units;                // unit names as jxc_dw stores them
    QHash<QString, QString> captions;   // field -> its caption in the catalogue
    QString supplier;
    QString certificateExpiry;
    CodeSequence codes;
    common::LineInserts inserts;
};

GoodsImport::GoodsImport(db::TF_DataModule& dm) : dm_(dm) {}

// Defined here because the unique_ptr needs the complete Run to destroy it, and the header only
// declares it.
GoodsImport::~GoodsImport() = default;

void GoodsImport::setClass(const QString& code, const QString& classId)
{
    // An empty code makes begin load the class map, so the class must be set before begin; an
    // empty one set later would find no class for any row.
    classCode_ = code;
    classId_ = classId;
}

QList<common::ImportOption> GoodsImport::options() const
{
    using Page = common::ImportOption::Page;
    return {{text(kAutoCode), QStringLiteral("自动编号"), Page::Columns, true},
            {text(kNameUnique), QStringLiteral("商品名称不允许重复"), Page::Staging, false},
            {text(kBarcodeUnique), QStringLiteral("条码不能重复"), Page::Staging, false}};
}

QStringList GoodsImport::stagingTexts(const std::vector<MappedRow>& rows, const ImportOptions& options)
{
    const bool autoCode = options.on(text(kAutoCode));
    qlonglong next = 0;
    bool counting = false;
    // counting stays false when the class varies by row or the code found is no number, and the
    // rows then show the unknown mark. Otherwise the preview counts on from one query: 12009,
    // 12010 and so on. Rows that fail at import use up no code, so the final codes can be lower.
    if (autoCode && !classFromRows())
        next = common::getNewGoodsCode(dm_, classId_).toLongLong(&counting);
    QStringList texts;
    texts.reserve(qsizetype(rows.size()));
    for (const MappedRow& row : rows) {
        QString code;
        if (autoCode)
            code = counting ? QString::number(next++) : QString();
        else
            code = withoutApostrophes(row.text(QStringLiteral("g_sn")));
        if (code.isEmpty())
            code = text(kImportCodeUnknown);
        texts << u'[' + code + u']' + common::leftChars(withoutApostrophes(row.text(nameField())), 64);
    }
    return texts;
}

void GoodsImport::begin(const ImportOptions& options)
{
    run_ = std::make_unique<Run>(dm_);
    Run& r = *run_;
    r.options = options;
    // Read inside the run's transaction: what a row is checked against cannot change under it.
    r.usedCodes = importKeys(dm_, QStringLiteral("select g_sn from jxc_goods"));
    if (options.on(text(kBarcodeUnique)))
        r.usedBarcodes = importKeys(dm_, QStringLiteral("select g_sptm from jxc_goods where g_sptm<>''"));
    if (options.on(text(kNameUnique)))
        r.usedNames = importKeys(dm_, QStringLiteral("select g_name from jxc_goods"));
    r.units = importKeys(dm_, QStringLiteral("select dw_name from jxc_dw"));
    if (classFromRows()) {
        db::Statement st(dm_.ADOConn, QStringLiteral("select gc_name, gc_sn, gc_cid from jxc_goodsclass order by id"));
        while (st.step()) {
            const QString name = importKey(st.value(0).toText());
            // Where two classes share a name, the one with the lowest id is used.
            if (!r.classes.contains(name))
                r.classes.insert(name, {st.value(1).toText(), st.value(2)});
        }
    }
    db::Statement st(dm_.ADOConn, QStringLiteral("select i_fieldid, i_fieldname from jxc_import where i_tablename=?"));
    st.bind({table()});
    while (st.step())
        r.captions.insert(st.value(0).toText(), st.value(1).toText());
    r.supplier = common::getDefaultSupplierCode(dm_);
    // An empty expiry cell gets the date 24 months from today; it is worked out once, so the whole
    // run shares it.
    r.certificateExpiry = db::dateText(dm_.clock().today().addMonths(24));
}

RowResult GoodsImport::importRow(const MappedRow& row)
{
    Run& r = *run_;
    const QString unit = row.text(QStringLiteral("dw_name"));
    if (unit.isEmpty())
        return RowResult::failed(text(kImportUnitRequired));

    QString classCode = classCode_;
    db::Value classId = classId_.isEmpty() ? db::Value() : db::Value(classId_.toLongLong());
    if (classFromRows()) {
        const QString className = row.text(QStringLiteral("gc_name"));
        if (className.isEmpty())
            return RowResult::failed(text(kImportClassRequired));
        const auto found = r.classes.constFind(importKey(className));
        // A class without a code is refused like an unknown one, since the product row has to
        // carry that code.
        if (found == r.classes.constEnd() || found->code.isEmpty())
            return RowResult::failed(text(kImportClassMissing));
        classCode = found->code;
        classId = found->id;
    }
    const QString classKey = classId.toText();
    // The database knows nothing of rows still queued; asking it for a new code without this flush
    // could hand out one that a queued product already has.
    const auto flush = [&r] { r.inserts.flush(); };

    QString code;
    if (r.options.on(text(kAutoCode))) {
        code = r.codes.peek(classKey, flush);
    } else {
        code = withoutApostrophes(row.text(QStringLiteral("g_sn")));
        // Without auto numbering an empty code cell still gets the next code of its class, which
        // then goes through the same test as a typed one.
        if (code.isEmpty())
            code = r.codes.peek(classKey, flush);
        if (r.usedCodes.contains(importKey(code)))
            return RowResult::failed(text(kImportCodeTaken));
    }
    const QString barcode = row.text(QStringLiteral("g_sptm"));
    // Blank barcodes never clash, so many products can go without one.
    if (r.options.on(text(kBarcodeUnique)) && !barcode.isEmpty() && r.usedBarcodes.contains(importKey(barcode)))
        return RowResult::failed(text(kImportBarcodeTaken));
    // The name is cut before the test, so two names that differ only beyond the cut count as the
    // same, just as they would be stored.
    const QString name = common::leftChars(withoutApostrophes(row.text(nameField())), 128);
    if (r.options.on(text(kNameUnique)) && r.usedNames.contains(importKey(name)))
        return RowResult::failed(text(kImportNameTaken));

    // Numbers: an empty cell is 0, a cell that is none fails its own row.
    QHash<QString, double> numbers;
    for (const char* field : kPriceFields) {
        const QString f = QString::fromLatin1(field);
        const QString cell = row.text(f);
        const std::optional<double> v = cell.isEmpty() ? std::optional<double>(0) : common::cellNumber(cell);
        if (!v)
            return RowResult::failed(text(kImportNotANumber).arg(r.captions.value(f)));
        numbers.insert(f, db::roundTo(*v, 8));
    }
    // The minimum stock is a whole number of the column's range, on the server as on the file.
    const QString minStockCell = row.text(QStringLiteral("g_zdkc"));
    const std::optional<double> minStock =
        minStockCell.isEmpty() ? std::optional<double>(0) : common::cellNumber(minStockCell);
    if (!minStock)
        return RowResult::failed(text(kImportNotANumber).arg(r.captions.value(QStringLiteral("g_zdkc"))));
    // 2.5 and 2147483648 fail here, while -5 passes; the cast to long long further down therefore
    // loses nothing.
    if (std::floor(*minStock) != *minStock || std::abs(*minStock) > 2147483647.0)
        return RowResult::failed(text(kImportWholeNumber).arg(r.captions.value(QStringLiteral("g_zdkc"))));
    // The shelf life in whole months, up to four digits as written.
    const QString months = row.text(QStringLiteral("g_bzq"));
    static const QRegularExpression wholeMonths(QStringLiteral("^[0-9]{1,4}$"));
    if (!months.isEmpty() && !wholeMonths.match(months).hasMatch()) {
        const QString caption = r.captions.value(QStringLiteral("g_bzq"));
        // The message depends on the kind of mistake: 1.5 or 12345 is a number but no accepted
        // month count, while letters are no number at all.
        return RowResult::failed(common::cellNumber(months) ? text(kImportShelfLifeMonths).arg(caption)
                                                            : text(kImportNotANumber).arg(caption));
    }

    const QString expiry = row.text(QStringLiteral("g_zczhyxq"));
    const QString deviceClass = row.text(QStringLiteral("g_yjlx"));
    const double purchase = numbers.value(QStringLiteral("g_jj"));
    // The order is that of kGoodsColumns. The purchase price fills g_jj, g_scjj, g_cbj and g_pjjj
    // alike, and the unit goes into both dw_name and dw_name2 with g_zhxs at 1.
    db::Params values{
        code,
        name,
        common::leftChars(common::getPinyinInitials(name), 32),
        1.0,
        unit,
        unit,
        purchase,
        purchase,
        purchase,
        purchase,
        numbers.value(QStringLiteral("g_sj")),
        numbers.value(QStringLiteral("g_sj1")),
        numbers.value(QStringLiteral("g_sj2")),
        numbers.value(QStringLiteral("g_sj3")),
        numbers.value(QStringLiteral("g_sj4")),
        numbers.value(QStringLiteral("g_sj5")),
        numbers.value(QStringLiteral("g_lsj")),
        static_cast<long long>(*minStock),
        row.text(QStringLiteral("g_sccs")),
        row.text(QStringLiteral("g_bz")),
        barcode,
        r.supplier,
        classId,
        classCode,
        common::leftChars(row.text(QStringLiteral("gg_name")), 64),
        common::leftChars(row.text(QStringLiteral("color_name")), 64),
        row.asRead(QStringLiteral("gg_jm")),
        row.asRead(QStringLiteral("color_jm")),
        row.asRead(QStringLiteral("hj_name")),
        row.text(QStringLiteral("g_tym")),
        deviceClass.isEmpty() ? text(kImportDeviceClassNone) : deviceClass,
        months.isEmpty() ? 0.0 : months.toDouble(),
        expiry.isEmpty() ? r.certificateExpiry : expiry,
        1.0,
    };
    // The assertion is compiled out of release builds, where a miscount would put values under the
    // wrong columns or leave the row short.
    Q_ASSERT(values.size() == kGoodsValues);
    for (qsizetype i = kGoodsValues; i < kGoodsColumns.size(); ++i)
        values.emplace_back(0);
    r.inserts.add(row.line(), std::move(values));
    // The row is queued first, so that a prefix sent back to the database by this call finds the
    // product there after the flush.
    r.codes.written(code);
    r.usedCodes.insert(importKey(code));
    if (!barcode.isEmpty())
        r.usedBarcodes.insert(importKey(barcode));
    r.usedNames.insert(importKey(name));

    // A unit name the list lacks joins it with the product.
    const QString unitKey = importKey(common::safeText(unit));
    if (!r.units.contains(unitKey)) {
        addUnitName(dm_, unit);
        r.units.insert(unitKey);
    }
    return RowResult::done();
}

void GoodsImport::end()
{
    // The rows still queued are written before the Run that holds them goes; the next import needs
    // a new begin.
    run_->inserts.flush();
    run_.reset();
}

}  // namespace masterdata
