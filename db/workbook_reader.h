#pragma once
// What the two workbook readers share: the refusal, the bounds on what a file may claim, and
// the sheet they fill cell by cell within those bounds. Not for callers: they use workbook.h.
//
// A workbook comes from outside (a supplier's price list, a file a customer mailed), so every
// count, size and position in it is a claim to check before anything is allocated by it.

#include "db/workbook.h"

#include <QHash>
#include <QString>
#include <cstddef>
#include <vector>

namespace db::workbook {

inline constexpr char16_t kUnreadable[] = u"无法读取Excel文件：";
inline constexpr char16_t kDamaged[] = u"文件已损坏或不是Excel工作簿";
inline constexpr char16_t kBadCellRef[] = u"单元格位置无效（%1）";
inline constexpr char16_t kRowOutOfRange[] = u"行号超出范围（%1）";
inline constexpr char16_t kTooManyCells[] = u"单元格太多（超过%1个）";
inline constexpr char16_t kTooLarge[] = u"解压后的内容太大（超过%1 MB）";
inline constexpr char16_t kFileTooLarge[] = u"文件太大（超过%1 MB）";
inline constexpr char16_t kZipBomb[] = u"压缩比异常，文件可能是恶意构造的";
inline constexpr char16_t kSheetDamaged[] = u"工作表“%1”格式错误";
inline constexpr char16_t kTooManyColumns[] = u"工作表“%1”的列太多（超过%2列）";
inline constexpr char16_t kOldFormat[] = u"不支持Excel 95及更早版本的格式，请另存为新格式后再导入";
inline constexpr char16_t kEncrypted[] = u"文件已加密";

// The largest sheet of the newer format: rows 1 to 1,048,576, columns A to XFD.
inline constexpr std::size_t kMaxRows = 1'048'576;
inline constexpr int kMaxColumns = 16'384;
// The most columns a sheet may fill: an import loads a sheet as one table of the engine,
// which holds no more.
inline constexpr std::size_t kMaxSheetColumns = 2000;
// Cells held for the whole workbook, counting the empty ones below and left of a filled cell,
// the rows and the shared texts: 100,000 products of 40 fields fit, a sheet that claims the
// last column on thousands of rows does not (each cell costs its QString even when empty).
inline constexpr std::size_t kMaxCells = 10'000'000;
// Bytes inflated from one workbook, and how far a member may inflate beyond the compressed
// bytes read for it once it is past a size any ordinary sheet reaches.
inline constexpr qint64 kMaxInflated = qint64(256) << 20;
inline constexpr qint64 kRatioFloor = qint64(16) << 20;
inline constexpr qint64 kMaxRatio = 250;

// Throws the refusal every unreadable workbook ends in.
[[noreturn]] void refuse(const QString& reason);

// The cells of one workbook, set one at a time, never beyond the bounds above.
class Cells {
public:
    // A new sheet; the sheets already begun keep their cells.
    void beginSheet(const QString& name);
    // row and column 0-based; the value stays as given (a null text counts as an empty one).
    void set(std::size_t row, std::size_t column, const QString& value);
    // Something else the workbook holds once per item (a shared text).
    void count(std::size_t items);
    std::vector<Sheet> take() { return std::move(sheets_); }

private:
    std::vector<Sheet> sheets_;
    std::size_t used_ = 0;
};

// How a number cell shows: its number format makes it a date, a time of day, or both.
enum class Shown { Number, Date, Time, DateTime };
// A format code as a workbook writes it ("yyyy-mm-dd", "0.00", "[h]:mm").
Shown shownAs(const QString& format);
// A format the workbook does not write out but names by its built-in number (14 is a date).
Shown builtInShown(quint32 format);

// What both formats tell of their numbers: the format codes the workbook writes, the number
// format of each cell style by the style's index, and the date system. Styles and formats are
// claims of the file like any other: an index that names none is a plain number.
struct NumberFormats {
    QHash<quint32, Shown> own;
    std::vector<quint32> styles;
    bool from1904 = false;

    Shown shown(std::size_t style) const;
    // The text of a number in a cell of that style: a date as "yyyy-MM-dd", a time as
    // "HH:mm:ss", both as "yyyy-MM-dd HH:mm:ss", any other number as its plain decimal.
    QString number(double v, std::size_t style) const;
};

std::vector<Sheet> readXlsx(const QString& path);
std::vector<Sheet> readXls(const QString& path);

}  // namespace db::workbook
