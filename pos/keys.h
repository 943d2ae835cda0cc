#pragma once
// The till's function keys. Each installation assigns its own keys to twelve functions of the
// sales screen; jxc_gnb keeps them as Windows virtual-key codes, so that the files of older
// tills keep their assignment. F5 always pays and F1 always shows the legend.

#include <QString>
#include <array>
#include <vector>

#include <Qt>

namespace db {
class TF_DataModule;
}

namespace pos {

enum class TillFunction {
    Pay,              // 付款结账
    ChangeDiscount,   // 修改折扣
    ChangeQuantity,   // 修改数量
    DeleteCurrent,    // 删除当前
    DeleteAll,        // 删除全部
    SelectMember,     // 选择会员
    OpenDrawer,       // 打开钱箱
    Hold,             // 挂单
    Resume,           // 解挂
    LockScreen,       // 锁定屏幕
    ShowPicture,      // 浏览图片
    MarkGift,         // 设为赠品
};
inline constexpr int kFunctionCount = 12;

struct FunctionInfo {
    TillFunction function;
    const char16_t* name;      // gn_name
    int defaultCode;           // the seed row's gn_jz
    const char16_t* caption;   // the legend's caption
};

// In the order of the seed rows of jxc_gnb.
extern const std::array<FunctionInfo, kFunctionCount> kFunctions;
const FunctionInfo& functionInfo(TillFunction f);
QString functionName(TillFunction f);

inline constexpr int kVkF1 = 112;
inline constexpr int kVkF5 = 116;   // the fixed pay key

// The name of a virtual-key code ("F7", "Page Down", "="); "" for a key that cannot be assigned.
QString getKeyName(int code);
// The stored code of a function (0 when it has no row) and its key's name.
int getKeyValue(db::TF_DataModule& dm, const QString& functionName);
QString getFunctionKeyLabel(db::TF_DataModule& dm, const QString& functionName);

// The twelve codes, by TillFunction.
using KeyCodes = std::array<int, kFunctionCount>;
KeyCodes loadKey(db::TF_DataModule& dm);

// The virtual-key code of a key pressed here; 0 for one that has none. Keys of the numeric
// keypad have codes of their own ("+" 107), the same key on the main keyboard another.
int virtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);

// The functions a key calls, in the order the sales screen runs them; a key that two
// functions share calls both. F5 always pays.
std::vector<TillFunction> functionsForKey(const KeyCodes& codes, int code);

// Storing a key for a function the moment it is pressed in the key dialog.
struct KeyAssignment {
    enum class Outcome { Stored, Refused, Ignored } outcome;
    QString text;   // Stored: the key's name; Refused: the message
};
KeyAssignment saveValue(db::TF_DataModule& dm, const QString& function, int code);
// The function that has the code, "" when none.
QString getExistKey(db::TF_DataModule& dm, int code);

}  // namespace pos
