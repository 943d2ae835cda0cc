#pragma once
// The report designer: one template file shown as its bands stacked with their names, drawn by
// the engine's own renderer, with the few changes a template needs after it shipped: its texts
// and their fonts, alignment and format, the place and size of every object, the fields and
// variables it prints, a band's height, the paper, the margins and the labels across. "预览"
// shows it with a sample row; "保存" writes the file whole or not at all.

#include "report/engine/design.h"
#include "report/engine/output.h"

#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>

#include "ui/qt_widgets_fwd.h"

class QListWidget;
class QScrollArea;
class QTreeWidgetItem;

namespace report {

class DesignCanvas;

class DesignerWindow : public QDialog {
    Q_OBJECT
public:
    // Where "预览" goes; the modal preview unless a test says otherwise.
    using OutputFactory = std::function<std::unique_ptr<ReportOutput>(QWidget* parent)>;
    // The rows "预览" shows the layout with; the sample row when there is none.
    using PreviewRows = std::function<bool(const Template& layout, ReportOutput& output, QString* error)>;

    DesignerWindow(QWidget* parent = nullptr, OutputFactory output = {}, PreviewRows rows = {});
    // Opens the file (a missing one as the empty report); false, with the reason, when the
    // file is no template.
    bool openFile(const QString& fileName, QString* error = nullptr);

    TemplateDesign& design() { return design_; }
    const TemplateDesign& design() const { return design_; }
    DesignCanvas* canvas() const { return canvas_; }

    // Selects the object and shows it.
    void selectObject(ObjectRef ref);
    // Inserts the expression into the chosen text at its cursor.
    void insertExpression(const QString& expression);
    bool btnSaveClick();
    void btnPreviewClick();
    void btnAddTextClick();
    void btnDeleteClick();

    QTreeWidget* objects;    // the bands and their objects
    QListWidget* fields;     // the fields and variables the template prints
    QPushButton* btnInsert;
    QDoubleSpinBox* tx;
    QDoubleSpinBox* ty;
    QDoubleSpinBox* twidth;
    QDoubleSpinBox* theight;
    QLineEdit* ttext;
    QDoubleSpinBox* tsize;
    QCheckBox* cbold;
    QComboBox* calign;
    QLineEdit* tformat;
    QDoubleSpinBox* tband;    // the chosen band's height
    QSpinBox* tcolumns;       // labels across on the data band
    QComboBox* cpaper;
    QDoubleSpinBox* tpaperWidth;
    QDoubleSpinBox* tpaperHeight;
    QDoubleSpinBox* tmargins[4];   // left, top, right, bottom
    QPushButton* btnAddText;
    QPushButton* btnDelete;
    QPushButton* btnPreview;
    QPushButton* btnSave;
    QPushButton* btnExit;

    // Closing with changes asks whether to save them; the window stays when the answer is
    // Cancel or the save failed.
    void reject() override;

private:
    QWidget* buildPanel();
    void connectPanel();
    void changed();              // after any change: the canvas, the lists and the title
    void refreshObjects();
    void refreshFields();
    void refreshPanel();
    void refreshTitle();
    bool canClose();

    TemplateDesign design_;
    DesignCanvas* canvas_;
    QScrollArea* scroll_;
    OutputFactory output_;
    PreviewRows rows_;
    bool refreshing_ = false;
};

// The page of the designer: the bands one below the other, each under a strip with its name.
class DesignCanvas : public QWidget {
    Q_OBJECT
public:
    DesignCanvas(TemplateDesign& design, QWidget* parent);

    static constexpr double kPixelsPerMm = 3;
    static constexpr double kStripMm = 5;   // the strip with the band's name
    // The top of the band's content below the printable area's top, in mm.
    double bandTop(int band) const;
    // The point of the canvas over the object's top-left corner.
    QPoint objectPoint(ObjectRef ref) const;
    void relayout();

signals:
    void selectionChanged();
    void geometryChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointF toMm(const QPoint& p) const;   // from the printable area's top-left corner
    ObjectRef hit(const QPointF& mm, int& band) const;
    std::vector<int> order() const;        // the bands as they are stacked

    TemplateDesign& design_;
    bool dragging_ = false;
    QPointF dragStart_;
    double startX_ = 0;
    double startY_ = 0;
};

}  // namespace report
