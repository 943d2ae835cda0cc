#pragma once
// The pages of the main window as data: what each button opens and behind which right, where
// it sits on its page's flow chart, and which buttons and which chart the settings choose.

#include <QStyle>
#include <QString>
#include <array>
#include <span>
#include <vector>

#include "common/fwd.h"

namespace corvane {

enum class ActionKind {
    Window,           // opens a module window
    PosReportsMenu,   // drops the menu of till reports
    ChangeOperator,
    Manual,           // "readme2.htm"
    Exit,
};

// What one button does. Buttons that share an action share one handler.
struct ModuleAction {
    ActionKind kind = ActionKind::Window;
    const char16_t* windowClass = nullptr;   // registered in the shell's window registry
    const char16_t* caption = nullptr;       // set on the window before it is shown
    const char16_t* group = nullptr;         // right group; nullptr: no right needed
    std::array<int, 3> positions{};          // any one of them is enough; 0 ends the list
    const char16_t* operation = nullptr;     // what the refusal names ("采购进货"), kNoRightOrWarehouse
};

// The right column of a page sits beside its chart.
inline constexpr int kRightColumn = -1;

// Pictures the window draws itself, beyond the style's standard ones.
inline constexpr auto kStockPicture = QStyle::StandardPixmap(QStyle::SP_CustomBase + 1);
inline constexpr auto kPrintPicture = QStyle::StandardPixmap(QStyle::SP_CustomBase + 2);

struct PageButton {
    const char16_t* name;   // "btn_Menu1_Btn1"
    const char16_t* text;
    int col;                // place on the chart, or kRightColumn
    int row;                // row on the chart, or place in the right column
    QStyle::StandardPixmap icon;
    const ModuleAction* action;
};

// A connector of the flow chart, drawn for one background when both ends are visible.
struct Arrow {
    int background;
    const char16_t* from;
    const char16_t* to;
};

struct Page {
    int number;             // 1, 2, 3, 8, 4, 5, 6, 9: there is no page 7
    const char16_t* title;  // the left bar's button
    const char16_t* menuButton;   // "menu1_btn"
    const char16_t* panel;        // "RzPanel_Menu1"
    std::span<const PageButton> buttons;
    std::span<const Arrow> arrows;
};

// The pages in the order of the left bar.
std::span<const Page> pages();
const Page* findPage(int number);

// The top bar's buttons.
std::span<const PageButton> topBarButtons();

// The till reports menu: item texts and their actions.
struct MenuItem {
    const char16_t* text;
    const ModuleAction* action;
};
std::span<const MenuItem> posReportItems();

// The settings that shape the pages.
struct PageSettings {
    bool goodsReceiptEnabled = false;
    bool purchaseOrderEnabled = false;
    bool goodsIssueEnabled = false;
    bool salesOrderEnabled = false;
    bool courierPrintEnabled = false;
    bool mobilePayEnabled = false;
    bool invoiceEnabled = false;
};
PageSettings pageSettings(const common::RunState& state);

// What the settings make of a page: its background chart (1, 2 or 3) and the buttons whose
// visibility they decide; every other button of the page is always visible.
struct PageLayout {
    int background = 1;
    std::vector<std::pair<QString, bool>> visibility;
    bool visible(QStringView button) const;   // true for buttons the settings do not decide
};
PageLayout pageLayout(int page, const PageSettings& settings);

}  // namespace corvane
