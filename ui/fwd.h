#pragma once
// Our widget classes that window headers name only by pointer or reference.

namespace ui {
class CameraSource;
class DataGrid;
class DatasetModel;
class DatasetTree;
class DateRangeBar;
class DocumentWindow;
class GridLayoutBinding;
class LineGrid;
class ListPage;
class NumberEdit;
class PartyPanel;
class SearchEdit;
}  // namespace ui
