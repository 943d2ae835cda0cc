#pragma once
// The names a window's header holds by reference or pointer and needs no more of: the data
// module and its datasets, the run state, where a print goes, and the shared widgets of ui/.
// A header includes this in place of declaring them again; the .cpp includes the real ones.

namespace common {
struct RunState;
}
namespace db {
class Dataset;
class TF_DataModule;
}
namespace report {
class ReportOutput;
}
namespace ui {
class DataGrid;
class DateRangeBar;
class LineGrid;
class ListPage;
class NumberEdit;
class PartyPanel;
}  // namespace ui
