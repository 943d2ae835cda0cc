/*
 * Translates between key presses, Windows virtual-key codes, key names and the till functions
 * stored in jxc_gnb. For a key press, virtualKeyCode turns the Qt key into a code and
 * functionsForKey compares it with the codes that loadKey read. For an assignment, saveValue
 * checks the code against the reserved keys and the stored rows, then writes it. The table and the
 * code array are both indexed by the value of TillFunction, and code 0 means no key throughout.
 */
#include "pos/keys.h"

#include "db/connection.h"
#include "db/data_module.h"
#include "pos/texts.h"

#include <algorithm>
#include <map>

namespace pos {

// functionInfo uses the enum value as the index, so the rows must stay in the order of
// TillFunction. A row moved here alone would give functions each other's names, and loadKey would
// still store by the function field.
const std::array<FunctionInfo, kFunctionCount> kFunctions = {{
    {TillFunction::Pay, u"付款结账", 187, u"付款结账："},
    {TillFunction::ChangeDiscount, u"修改折扣", 118, u"修改折扣："},
    {TillFunction::ChangeQuantity, u"修改数量", 115, u"修改数量："},
    {TillFunction::DeleteCurrent, u"删除当前", 46, u"删除当前："},
    {TillFunction::DeleteAll, u"删除全部", 34, u"删除全部："},
    {TillFunction::SelectMember, u"选择会员", 113, u"选择会员："},
    {TillFunction::OpenDrawer, u"打开钱箱", 117, u"打开钱箱："},
    {TillFunction::Hold, u"挂单", 119, u"挂单："},
    {TillFunction::Resume, u"解挂", 120, u"解挂："},
    {TillFunction::LockScreen, u"锁定屏幕", 121, u"锁定屏幕："},
    {TillFunction::ShowPicture, u"浏览图片", 122, u"浏览图片："},
    {TillFunction::MarkGift, u"设为赠品", 123, u"设为赠品："},
}};

namespace {

// The order in which one key press runs the functions.
constexpr TillFunction kDispatchOrder[] = {
    TillFunction::DeleteCurrent, TillFunction::DeleteAll,    TillFunction::Hold,       TillFunction::Resume,
    TillFunction::ChangeQuantity, TillFunction::ChangeDiscount, TillFunction::SelectMember, TillFunction::Pay,
    TillFunction::LockScreen,    TillFunction::OpenDrawer,   TillFunction::ShowPicture, TillFunction::MarkGift,
};

}  // namespace

const FunctionInfo& functionInfo(TillFunction f)
{
    return kFunctions[size_t(f)];
}

QString functionName(TillFunction f)
{
    return QString::fromUtf16(functionInfo(f).name);
}

// An empty result also works as the rule for what may be assigned, since saveValue ignores such a
// key. Letters, digits, Enter and the up and down arrows are among the codes without a name.
// Function keys are computed: 118 gives 118 - 111, "F6".
QString getKeyName(int code)
{
    if (code >= 112 && code <= 123)
        return QStringLiteral("F%1").arg(code - 111);
    // Different codes can share a name: 109 and 189 both read "-", 111 and 191 both read "/". A
    // name therefore cannot be turned back into a code.
    static const std::map<int, QString> names = {
        {32, QStringLiteral("Space")},   {33, QStringLiteral("Page Up")}, {34, QStringLiteral("Page Down")},
        {35, QStringLiteral("End")},     {36, QStringLiteral("Home")},    {37, QStringLiteral("←")},
        {39, QStringLiteral("→")},       {45, QStringLiteral("Insert")},  {46, QStringLiteral("Delete")},
        {107, QStringLiteral("+")},      {109, QStringLiteral("-")},      {111, QStringLiteral("/")},
        {186, QStringLiteral(";")},      {187, QStringLiteral("=")},      {188, QStringLiteral(",")},
        {189, QStringLiteral("-")},      {191, QStringLiteral("/")},      {192, QString(QChar(96))},
        {219, QStringLiteral("[")},      {220, QString(QChar(92))},       {221, QStringLiteral("]")},
        {222, QStringLiteral("'")},
    };
    const auto it = names.find(code);
    return it == names.end() ? QString() : it->second;
}

// If a function has several rows, the one with the lowest id counts.
int getKeyValue(db::TF_DataModule& dm, const QString& functionName)
{
    return int(db::Value(dm.getSqlValue(QStringLiteral("select gn_jz from jxc_gnb where gn_name=? order by id limit 1"),
                                        {functionName}))
                   .toInteger());
}

QString getFunctionKeyLabel(db::TF_DataModule& dm, const QString& functionName)
{
    return getKeyName(getKeyValue(dm, functionName));
}

// Runs one query for each function. A function without a row gets 0, which functionsForKey never
// matches.
KeyCodes loadKey(db::TF_DataModule& dm)
{
    KeyCodes codes{};
    for (const FunctionInfo& f : kFunctions)
        codes[size_t(f.function)] = getKeyValue(dm, QString::fromUtf16(f.name));
    return codes;
}

int virtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // Qt numbers F1 to F12 consecutively, so the offset carries over: F5 is 112 + 4 = 116, the
    // value of kVkF5.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return 112 + (qtKey - Qt::Key_F1);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 65 + (qtKey - Qt::Key_A);
    // The 7 of the keypad gives 96 + 7 = 103, the 7 of the main row 48 + 7 = 55.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return keypad ? 96 + (qtKey - Qt::Key_0) : 48 + (qtKey - Qt::Key_0);
    // Qt reports the character typed, while a virtual-key code names the physical key. Shifted and
    // unshifted characters of one key therefore share a case, paired as on a US keyboard.
    switch (qtKey) {
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Escape: return 27;
    // Off the keypad an asterisk counts as the shifted 8, whose code is 48 + 8 = 56.
    case Qt::Key_Asterisk: return keypad ? 106 : 56;
    // The plus-and-equals key of the main keyboard is one key whether shifted or not.
    case Qt::Key_Plus: return keypad ? 107 : 187;
    case Qt::Key_Equal: return 187;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return keypad ? 109 : 189;
    case Qt::Key_Slash:
    case Qt::Key_Question: return keypad ? 111 : 191;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return 186;
    case Qt::Key_Comma:
    case Qt::Key_Less: return 188;
    case Qt::Key_Period:
    case Qt::Key_Greater: return keypad ? 110 : 190;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return 222;
    default: return 0;
    }
}

std::vector<TillFunction> functionsForKey(const KeyCodes& codes, int code)
{
    std::vector<TillFunction> called;
    // Functions without a row hold code 0 as well, so without this exit an unknown key would call
    // all of them.
    if (code == 0)
        return called;
    // Walking kDispatchOrder instead of the codes fixes the order of the result, whatever the enum
    // order is.
    for (TillFunction f : kDispatchOrder) {
        // F5 adds Pay whatever code Pay has stored. With Pay on 187 and Hold on 116, F5 gives Hold
        // and then Pay; the single test keeps Pay from appearing twice when it is itself stored as
        // 116.
        const bool hit = codes[size_t(f)] == code || (f == TillFunction::Pay && code == kVkF5);
        if (hit)
            called.push_back(f);
    }
    return called;
}

QString getExistKey(db::TF_DataModule& dm, int code)
{
    return dm.getSqlValue(QStringLiteral("select gn_name from jxc_gnb where gn_jz=? order by id limit 1"), {code});
}

// Refusal is tested before the key's name, so a taken key is refused even if it has no name. The
// key the function already has counts as taken too, and is answered with the function's own name.
KeyAssignment saveValue(db::TF_DataModule& dm, const QString& function, int code)
{
    QString owner = getExistKey(dm, code);
    // F5 and F1 are reserved even when no row holds them, and their fixed owner replaces whatever
    // the query found.
    if (code == kVkF5)
        owner = pos::functionName(TillFunction::Pay);
    else if (code == kVkF1)
        owner = QString::fromUtf16(kHelpFunction);
    if (!owner.isEmpty())
        return {KeyAssignment::Outcome::Refused, keyTakenText(owner)};
    const QString name = getKeyName(code);
    if (name.isEmpty())
        return {KeyAssignment::Outcome::Ignored, {}};
    // The transaction covers the look-up and the write that depends on it. The outcomes Refused
    // and Ignored return before it and write nothing.
    db::Transaction tx(dm.ADOConn);
    if (dm.getSqlValue(QStringLiteral("select 1 from jxc_gnb where gn_name=? limit 1"), {function}).isEmpty())
        dm.execSql(QStringLiteral("insert into jxc_gnb (gn_name,gn_jz) values (?,?)"), {function, code});
    else
        dm.execSql(QStringLiteral("update jxc_gnb set gn_jz=? where gn_name=?"), {code, function});
    tx.commit();
    return {KeyAssignment::Outcome::Stored, name};
}

}  // namespace pos
