/*
 * Lets the user edit one report template on a scaled drawing, in a tree of its bands and objects,
 * and in a panel of number and text boxes. The canvas and the window work on the same
 * TemplateDesign, which holds the layout, the selection and the modified state; widgets only
 * mirror it. An edit goes from a widget or the canvas into the design, and changed() then reads
 * everything back into the widgets. While they are being filled, refreshing_ is set so that their
 * change signals do not write to the design again. Preview and save hand the design's current
 * state on, and closing asks first when there are unsaved changes.
 */
#include "report/windows/designer_window.h"

#include "report/engine/render.h"
#include "report/windows/printer_output.h"
#include "report/windows/texts.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace report {
namespace {

// Each tree item carries its band index and its object index within that band; the object index is
// -1 on the item of the band itself.
constexpr int kBandRole = Qt::UserRole;
constexpr int kObjectRole = Qt::UserRole + 1;
const char16_t* const kPapers[] = {u"A4", u"A5", u"B5", u"Letter", u"roll58", u"roll80"};

// Text and barcode contents go through simplified(), so line breaks and runs of spaces become
// single spaces and the label stays on one row of the tree.
QString objectLabel(const ReportObject& o)
{
    switch (o.kind) {
    case ObjectKind::Text: return QStringLiteral("文本 ") + o.text.simplified();
    case ObjectKind::Barcode: return QStringLiteral("条码 ") + o.text.simplified();
    case ObjectKind::Line: return QStringLiteral("线");
    case ObjectKind::Rect: return QStringLiteral("框");
    case ObjectKind::Picture: return QStringLiteral("图片 ") + o.text;
    }
    return {};
}

// The data set appears only when the band has one. A band of height 6 on frxDBDataset1 reads:
// caption, "frxDBDataset1", then "6 mm". The canvas strips and the tree share this text.
QString bandLabel(const Band& b)
{
    QString s = bandCaption(b.kind);
    if (!b.dataset.isEmpty())
        s += u' ' + b.dataset;
    return s + QStringLiteral("  ") + QString::number(b.height) + QStringLiteral(" mm");
}

// Width and height may be negative, so the corners are put in order before hit tests and drawing:
// x 50 with width -20 becomes the span 30 to 50.
QRectF objectRect(const ReportObject& o)
{
    return QRectF(o.x, o.y, o.width, o.height).normalized();
}

// Three decimals are assumed by the page handler in connectPanel, whose tolerance is half of the
// last one. With keyboard tracking on, a value reaches the design while it is being typed, not
// only when the box loses focus.
QDoubleSpinBox* mmBox(QWidget* parent, const char* name, double low, double high)
{
    auto* b = new QDoubleSpinBox(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setRange(low, high);
    b->setDecimals(3);
    b->setSingleStep(0.5);
    b->setSuffix(QStringLiteral(" mm"));
    b->setKeyboardTracking(true);
    return b;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Buttons in a QDialog are auto-default otherwise, and Enter in one of the edit boxes would
    // then press one of them.
    b->setAutoDefault(false);
    return b;
}

// Skips a value the box already has, because setValue rewrites the box's text and would disturb
// the user who is typing in it. A real difference still raises valueChanged, so callers must have
// refreshing_ set.
void setValueQuietly(QDoubleSpinBox* b, double v)
{
    if (b->value() != v)
        b->setValue(v);
}

}  // namespace

// ---- the canvas ------------------------------------------------------------------------------

DesignCanvas::DesignCanvas(TemplateDesign& design, QWidget* parent) : QWidget(parent), design_(design)
{
    // Strong focus lets the arrow keys reach the canvas after a click or Tab. The background needs
    // no automatic fill since paintEvent covers the whole widget itself.
    setObjectName(QStringLiteral("canvas"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
    relayout();
}

// Gives band indices in the order of their kinds, leaving the bands where they are, because
// ObjectRef and the selection hold indices into the stored list. Kinds 3, 1, 3 give the order 1,
// 0, 2.
std::vector<int> DesignCanvas::order() const
{
    const auto& bands = design_.layout().bands;
    std::vector<int> out(bands.size());
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = int(i);
    // The sort must be stable: bands of the same kind keep their stored order.
    // DesignerWindow::refreshObjects sorts in the same way, so change both together or the tree
    // and the canvas will list bands differently.
    std::stable_sort(out.begin(), out.end(),
                     [&](int a, int b) { return int(bands[size_t(a)].kind) < int(bands[size_t(b)].kind); });
    return out;
}

// Distance in millimetres from the top margin to the band's content, below its caption strip. An
// index that matches no band, such as -1, runs through the whole loop and gives the total height
// of all strips and bands; relayout and paintEvent rely on that.
double DesignCanvas::bandTop(int band) const
{
    double y = 0;
    for (int b : order()) {
        y += kStripMm;
        if (b == band)
            return y;
        // A negative height counts as zero, so it cannot pull the following bands upwards.
        y += std::max(0.0, design_.layout().bands[size_t(b)].height);
    }
    return y;
}

// Must run after a change to the page or to a band's height. The height comes from the margins and
// the stacked bands, not from the paper height, so every band stays reachable. Rounding up and the
// extra pixel keep lines on the right and bottom edges inside the widget.
void DesignCanvas::relayout()
{
    const PageSetup& page = design_.layout().page;
    const double bottom = bandTop(-1);
    setFixedSize(int(std::ceil(std::max(page.width, 20.0) * kPixelsPerMm)) + 1,
                 int(std::ceil((page.marginTop + bottom + page.marginBottom) * kPixelsPerMm)) + 1);
}

// The result is measured from the corner inside the margins, the same origin bandTop uses; a point
// within the left or top margin comes out negative.
QPointF DesignCanvas::toMm(const QPoint& p) const
{
    const PageSetup& page = design_.layout().page;
    return {p.x() / kPixelsPerMm - page.marginLeft, p.y() / kPixelsPerMm - page.marginTop};
}

// A pixel inside the object, near its top left corner: 1 mm in, or half the size when that is
// less. An object 30 mm wide and 0.4 mm high gives 1 mm across and 0.2 mm down. A reference
// without an object gives the point (0, 0).
QPoint DesignCanvas::objectPoint(ObjectRef ref) const
{
    const ReportObject* o = design_.object(ref);
    if (!o)
        return {};
    const PageSetup& page = design_.layout().page;
    const QRectF r = objectRect(*o);
    return QPoint(int(std::lround((page.marginLeft + r.x() + std::min(1.0, r.width() / 2)) * kPixelsPerMm)),
                  int(std::lround((page.marginTop + bandTop(ref.band) + r.y() + std::min(1.0, r.height() / 2)) * kPixelsPerMm)));
}

// Sets band whenever the point lies on a band or its strip, even if no object is there; it stays
// -1 outside all of them. An object is found only through its own band, so a part that hangs over
// into the next band does not react to the mouse.
ObjectRef DesignCanvas::hit(const QPointF& mm, int& band) const
{
    band = -1;
    const auto& bands = design_.layout().bands;
    for (int b : order()) {
        const double top = bandTop(b);
        if (mm.y() < top - kStripMm || mm.y() >= top + bands[size_t(b)].height)
            continue;
        band = b;
        // Object positions count from the top of their band, so a point on the strip has a
        // negative y here.
        const QPointF at(mm.x(), mm.y() - top);
        const auto& objects = bands[size_t(b)].objects;
        // Searched from the last object back, so that of two overlapping objects the later one in
        // the list wins. The 0.8 mm added on each side makes a line without height a target 1.6 mm
        // high.
        for (int i = int(objects.size()) - 1; i >= 0; --i)
            if (objectRect(objects[size_t(i)]).adjusted(-0.8, -0.8, 0.8, 0.8).contains(at))
                return {b, i};
        return {};
    }
    return {};
}

void DesignCanvas::paintEvent(QPaintEvent*)
{
    const Template& t = design_.layout();
    const PageSetup& page = t.page;
    QPainter p(this);
    p.fillRect(rect(), QColor(0xb8, 0xbd, 0xc4));
    // The renderer draws in units of the screen's own millimetre, so that fonts come out at their
    // size on paper; the scale brings that to the canvas's millimetre.
    const double dpm = logicalDpiX() / 25.4;
    p.scale(kPixelsPerMm / dpm, kPixelsPerMm / dpm);
    auto dev = [dpm](const QRectF& mm) { return QRectF(mm.x() * dpm, mm.y() * dpm, mm.width() * dpm, mm.height() * dpm); };
    const double bottom = bandTop(-1);
    p.fillRect(dev(QRectF(0, 0, page.width, page.marginTop + bottom + page.marginBottom)), Qt::white);

    Report r;
    r.setLayout(t);
    // Each variable gets its own name in brackets as its value, so the drawing shows [title] where
    // a print would show the title.
    for (const QString& v : namesIn(t).variables)
        r.setVariable(v, u'[' + v + u']');
    // The layout is filled by hand with each band once at its place on the canvas, instead of
    // being run over data rows.
    Layout laid;
    laid.pageWidth = page.width;
    laid.pageHeight = page.height;
    LaidPage sheet;
    const double printable = page.printableWidth();
    QFont captionFont = font();
    for (int b : order()) {
        const Band& band = r.layout().bands[size_t(b)];
        const double top = bandTop(b);
        const QRectF strip(page.marginLeft, page.marginTop + top - kStripMm, printable, kStripMm);
        const bool chosen = design_.selectedBand() == b;
        p.fillRect(dev(strip), chosen ? QColor(0xb4, 0xd2, 0xf0) : QColor(0xe4, 0xe8, 0xee));
        p.setPen(QColor(0x40, 0x48, 0x58));
        p.setFont(captionFont);
        p.drawText(dev(strip.adjusted(1, 0, -1, 0)), Qt::AlignLeft | Qt::AlignVCenter, bandLabel(band));
        // Width 0 makes a cosmetic pen, one pixel wide whatever the scale.
        p.setPen(QPen(QColor(0x90, 0x98, 0xa8), 0, Qt::DotLine));
        const double foot = page.marginTop + top + band.height;
        const QRectF footLine = dev(QRectF(page.marginLeft, foot, printable, 0));
        p.drawLine(footLine.topLeft(), footLine.topRight());
        // Labels across: the first label's width.
        if (band.kind == BandKind::MasterData && band.columns > 1) {
            const double column = (printable - band.columnGap * (band.columns - 1)) / band.columns;
            const QRectF edge(page.marginLeft + column, page.marginTop + top, 0, band.height);
            p.drawLine(dev(edge).topLeft(), dev(edge).bottomLeft());
        }
        // The sheet keeps a pointer into r's layout, so r has to live until the renderer has
        // painted.
        sheet.bands.push_back({&band, 0, top, -1});
    }
    laid.pages.push_back(sheet);
    PageRenderer(r, laid, p, dpm).paint(0);

    // Drawn after the renderer so that the frame lies over the objects. The 0.3 mm around it keep
    // it clear of the object's own border and give a line without height a visible box.
    if (const ReportObject* o = design_.selectedObject()) {
        const QRectF box = objectRect(*o).translated(page.marginLeft, page.marginTop + bandTop(design_.selected().band));
        p.setPen(QPen(QColor(0x10, 0x60, 0xe0), 0, Qt::DashLine));
        // The renderer shares this painter and may leave a brush set, which would fill the frame
        // and hide the object.
        p.setBrush(Qt::NoBrush);
        p.drawRect(dev(box.adjusted(-0.3, -0.3, 0.3, 0.3)));
    }
}

// Selects before it looks at the selected object, so a drag starts from the object just hit. The
// start position of mouse and object is kept for mouseMoveEvent.
void DesignCanvas::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = toMm(event->position().toPoint());
    int band = -1;
    const ObjectRef ref = hit(at, band);
    if (ref.valid())
        design_.select(ref);
    else
        design_.selectBand(band);
    if (const ReportObject* o = design_.selectedObject()) {
        dragging_ = true;
        dragStart_ = at;
        startX_ = o->x;
        startY_ = o->y;
    }
    update();
    emit selectionChanged();
}

// Each move is worked out from where the drag began, not from the previous event, so rounding does
// not add up. From x 10.2, a pull of 1.3 mm rounds to 1.5 and gives 11.7: the object moves in
// half-millimetre steps but keeps its offset from the grid.
void DesignCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const ReportObject* o = design_.selectedObject();
    if (!dragging_ || !o)
        return;
    // Dragged in steps of half a millimetre, as the arrow keys move.
    const QPointF d = toMm(event->position().toPoint()) - dragStart_;
    const double x = startX_ + std::round(d.x() * 2) / 2;
    const double y = startY_ + std::round(d.y() * 2) / 2;
    if (x == o->x && y == o->y)
        return;
    // moveBy takes a difference, so the target is turned into the distance from the present
    // position.
    design_.moveBy(x - o->x, y - o->y);
    update();
    emit geometryChanged();
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent*)
{
    dragging_ = false;
}

// Arrow keys move by 0.5 mm, with Shift by 5 mm. Other keys go to QWidget, which ignores them and
// so passes them on to the dialog; Escape depends on that. An arrow key without a selected object
// is swallowed and does not scroll the view.
void DesignCanvas::keyPressEvent(QKeyEvent* event)
{
    const double step = event->modifiers() & Qt::ShiftModifier ? 5 : 0.5;
    double dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left: dx = -step; break;
    case Qt::Key_Right: dx = step; break;
    case Qt::Key_Up: dy = -step; break;
    case Qt::Key_Down: dy = step; break;
    default: QWidget::keyPressEvent(event); return;
    }
    if (!design_.selectedObject())
        return;
    design_.moveBy(dx, dy);
    update();
    emit geometryChanged();
}

// ---- the window ------------------------------------------------------------------------------

DesignerWindow::DesignerWindow(QWidget* parent, OutputFactory output, PreviewRows rows)
    : QDialog(parent),
      objects(new QTreeWidget(this)),
      fields(new QListWidget(this)),
      btnInsert(button(this, "btnInsert", QStringLiteral("插入字段"))),
      btnAddText(button(this, "btnAddText", QStringLiteral("增加文本"))),
      btnDelete(button(this, "btnDelete", QStringLiteral("删除对象"))),
      btnPreview(button(this, "btnPreview", QStringLiteral("预览"))),
      btnSave(button(this, "btnSave", QStringLiteral("保存"))),
      btnExit(button(this, "btnExit", QStringLiteral("退出"))),
      canvas_(new DesignCanvas(design_, this)),
      scroll_(new QScrollArea(this)),
      output_(std::move(output)),
      rows_(std::move(rows))
{
    setObjectName(QStringLiteral("DesignerWindow"));
    if (!output_)
        output_ = [](QWidget* p) { return std::make_unique<PreviewOutput>(p); };
    objects->setObjectName(QStringLiteral("objects"));
    objects->setHeaderHidden(true);
    fields->setObjectName(QStringLiteral("fields"));
    scroll_->setWidget(canvas_);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);

    auto* tools = new QHBoxLayout;
    for (QPushButton* b : {btnAddText, btnDelete, btnPreview, btnSave, btnExit})
        tools->addWidget(b);
    tools->addStretch(1);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("对象："), this));
    left->addWidget(objects, 3);
    left->addWidget(new QLabel(QStringLiteral("字段和变量："), this));
    left->addWidget(fields, 2);
    left->addWidget(btnInsert);
    auto* leftWidget = new QWidget(this);
    leftWidget->setLayout(left);
    left->setContentsMargins(0, 0, 0, 0);
    leftWidget->setFixedWidth(230);

    // The boxes scroll when the window is lower than they are, so that the designer keeps to
    // its size and fits a 1366x768 screen with its title bar.
    auto* panel = new QScrollArea(this);
    panel->setObjectName(QStringLiteral("panelScroll"));
    panel->setWidget(buildPanel());
    panel->setWidgetResizable(true);
    panel->setFrameShape(QFrame::NoFrame);
    panel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll bar's width is added to the panel's so that the bar, when it appears, does not
    // cover the boxes; sideways scrolling is off.
    panel->setFixedWidth(panel->widget()->width() + panel->verticalScrollBar()->sizeHint().width());
    auto* body = new QHBoxLayout;
    body->addWidget(leftWidget);
    body->addWidget(scroll_, 1);
    body->addWidget(panel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(body, 1);

    connect(btnAddText, &QPushButton::clicked, this, &DesignerWindow::btnAddTextClick);
    connect(btnDelete, &QPushButton::clicked, this, &DesignerWindow::btnDeleteClick);
    connect(btnPreview, &QPushButton::clicked, this, &DesignerWindow::btnPreviewClick);
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    // Exit takes the same way as Escape and the title bar's close button, which QDialog also leads
    // to reject(), so all of them pass the save question.
    connect(btnExit, &QPushButton::clicked, this, &DesignerWindow::reject);
    connect(btnInsert, &QPushButton::clicked, this, [this] {
        if (QListWidgetItem* item = fields->currentItem())
            insertExpression(item->text());
    });
    connect(fields, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { insertExpression(item->text()); });
    // Rebuilding the tree also changes its current item, hence the refreshing_ test. Only the
    // canvas and panel are refreshed here: refreshObjects would clear the tree in the middle of
    // its own signal.
    connect(objects, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (refreshing_ || !item)
            return;
        const int band = item->data(0, kBandRole).toInt();
        const int object = item->data(0, kObjectRole).toInt();
        if (object >= 0)
            design_.select({band, object});
        else
            design_.selectBand(band);
        canvas_->update();
        refreshPanel();
    });
    // A selection leaves sizes, fields and title as they are, so the tree and panel are enough; a
    // moved object goes through the full changed().
    connect(canvas_, &DesignCanvas::selectionChanged, this, [this] {
        refreshObjects();
        refreshPanel();
    });
    connect(canvas_, &DesignCanvas::geometryChanged, this, &DesignerWindow::changed);
    // Comes after buildPanel, since the signals need the widgets and since filling the combo boxes
    // raises change signals of its own, which must not reach the design.
    connectPanel();
    resize(1300, 700);
}

QWidget* DesignerWindow::buildPanel()
{
    auto* panel = new QWidget(this);
    panel->setFixedWidth(270);
    tx = mmBox(panel, "tx", 0, 2000);
    ty = mmBox(panel, "ty", 0, 2000);
    // Sizes may be negative, unlike positions, because an object may run left or up from its
    // starting point.
    twidth = mmBox(panel, "twidth", -2000, 2000);
    theight = mmBox(panel, "theight", -2000, 2000);
    ttext = new QLineEdit(panel);
    ttext->setObjectName(QStringLiteral("ttext"));
    tsize = new QDoubleSpinBox(panel);
    tsize->setObjectName(QStringLiteral("tsize"));
    tsize->setRange(1, 96);
    tsize->setDecimals(1);
    tsize->setSingleStep(0.5);
    cbold = new QCheckBox(QStringLiteral("粗体"), panel);
    cbold->setObjectName(QStringLiteral("cbold"));
    calign = new QComboBox(panel);
    calign->setObjectName(QStringLiteral("calign"));
    calign->addItems({QStringLiteral("左对齐"), QStringLiteral("居中"), QStringLiteral("右对齐")});
    tformat = new QLineEdit(panel);
    tformat->setObjectName(QStringLiteral("tformat"));
    tformat->setPlaceholderText(QStringLiteral("number:#,0.00"));
    tband = mmBox(panel, "tband", 0, 2000);
    tcolumns = new QSpinBox(panel);
    tcolumns->setObjectName(QStringLiteral("tcolumns"));
    tcolumns->setRange(1, 20);
    cpaper = new QComboBox(panel);
    cpaper->setObjectName(QStringLiteral("cpaper"));
    for (const char16_t* paper : kPapers)
        cpaper->addItem(QString::fromUtf16(paper));
    tpaperWidth = mmBox(panel, "tpaperWidth", 20, 2000);
    tpaperHeight = mmBox(panel, "tpaperHeight", 0, 5000);
    // Left, top, right, bottom: the form rows below, the page handler in connectPanel and the
    // array in refreshPanel use this same order.
    const char* marginNames[] = {"tmarginLeft", "tmarginTop", "tmarginRight", "tmarginBottom"};
    for (int i = 0; i < 4; ++i)
        tmargins[i] = mmBox(panel, marginNames[i], 0, 200);

    auto* object = new QGroupBox(QStringLiteral("对象"), panel);
    auto* of = new QFormLayout(object);
    of->addRow(QStringLiteral("左："), tx);
    of->addRow(QStringLiteral("上："), ty);
    of->addRow(QStringLiteral("宽度："), twidth);
    of->addRow(QStringLiteral("高度："), theight);
    of->addRow(QStringLiteral("文本："), ttext);
    of->addRow(QStringLiteral("字号："), tsize);
    of->addRow(QString(), cbold);
    of->addRow(QStringLiteral("对齐："), calign);
    of->addRow(QStringLiteral("格式："), tformat);
    auto* band = new QGroupBox(QStringLiteral("区域"), panel);
    auto* bf = new QFormLayout(band);
    bf->addRow(QStringLiteral("高度："), tband);
    bf->addRow(QStringLiteral("每行标签数："), tcolumns);
    auto* page = new QGroupBox(QStringLiteral("页面"), panel);
    auto* pf = new QFormLayout(page);
    pf->addRow(QStringLiteral("纸张："), cpaper);
    pf->addRow(QStringLiteral("纸宽："), tpaperWidth);
    pf->addRow(QStringLiteral("纸高："), tpaperHeight);
    pf->addRow(QStringLiteral("左边距："), tmargins[0]);
    pf->addRow(QStringLiteral("上边距："), tmargins[1]);
    pf->addRow(QStringLiteral("右边距："), tmargins[2]);
    pf->addRow(QStringLiteral("下边距："), tmargins[3]);
    for (QFormLayout* f : {of, bf, pf})
        f->setVerticalSpacing(3);

    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(object);
    v->addWidget(band);
    v->addWidget(page);
    v->addStretch(1);
    return panel;
}

// Each handler leaves at once while refreshing_ is set. The helper lambdas are copied into the
// connections because the local ones are gone when this method returns.
void DesignerWindow::connectPanel()
{
    auto place = [this] {
        if (refreshing_)
            return;
        design_.setGeometry(tx->value(), ty->value(), twidth->value(), theight->value());
        changed();
    };
    for (QDoubleSpinBox* b : {tx, ty, twidth, theight})
        connect(b, &QDoubleSpinBox::valueChanged, this, place);
    auto edit = [this](const std::function<void(ReportObject&)>& f) {
        if (refreshing_)
            return;
        design_.change(f);
        changed();
    };
    // textEdited is raised by typing but not by setText, so filling the box from the design does
    // not come back as an edit.
    connect(ttext, &QLineEdit::textEdited, this, [edit](const QString& s) { edit([&](ReportObject& o) { o.text = s; }); });
    connect(tsize, &QDoubleSpinBox::valueChanged, this, [edit](double v) { edit([&](ReportObject& o) { o.fontSize = v; }); });
    connect(cbold, &QCheckBox::toggled, this, [edit](bool on) { edit([&](ReportObject& o) { o.bold = on; }); });
    connect(calign, &QComboBox::currentIndexChanged, this, [edit](int i) {
        // The indices follow the order of the items added in buildPanel, and refreshPanel maps
        // them back; an index of -1 falls to left.
        edit([&](ReportObject& o) { o.hAlign = i == 1 ? HAlign::Center : i == 2 ? HAlign::Right : HAlign::Left; });
    });
    connect(tformat, &QLineEdit::textEdited, this, [edit](const QString& s) { edit([&](ReportObject& o) { o.format = s.trimmed(); }); });
    connect(tband, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (refreshing_)
            return;
        design_.changeBand(design_.selectedBand(), [&](Band& b) { b.height = v; });
        changed();
    });
    connect(tcolumns, &QSpinBox::valueChanged, this, [this](int v) {
        if (refreshing_)
            return;
        design_.changeBand(design_.selectedBand(), [&](Band& b) {
            // The number of columns is stored only in a MasterData band, the same condition that
            // enables the box.
            if (b.kind == BandKind::MasterData)
                b.columns = v;
        });
        changed();
    });
    connect(cpaper, &QComboBox::currentTextChanged, this, [this](const QString& paper) {
        if (refreshing_)
            return;
        design_.setPaper(paper);
        changed();
    });
    auto page = [this] {
        if (refreshing_)
            return;
        // Only what was typed changes: the boxes show three decimals.
        auto set = [](double& now, const QDoubleSpinBox* box) {
            // A stored width of 76.2004 shows as 76.200; the difference of 0.0004 leaves it alone
            // when another box is edited. Typing 80 differs by 3.7996 and is stored.
            if (std::abs(now - box->value()) >= 0.0005)
                now = box->value();
        };
        design_.changePage([&](PageSetup& p) {
            set(p.width, tpaperWidth);
            set(p.height, tpaperHeight);
            set(p.marginLeft, tmargins[0]);
            set(p.marginTop, tmargins[1]);
            set(p.marginRight, tmargins[2]);
            set(p.marginBottom, tmargins[3]);
        });
        changed();
    };
    for (QDoubleSpinBox* b : {tpaperWidth, tpaperHeight, tmargins[0], tmargins[1], tmargins[2], tmargins[3]})
        connect(b, &QDoubleSpinBox::valueChanged, this, page);
}

// On failure the widgets are not refreshed and the caller gets the design's message; no notice is
// shown here.
bool DesignerWindow::openFile(const QString& fileName, QString* error)
{
    if (!design_.open(fileName, error))
        return false;
    changed();
    return true;
}

// To be called after any change to the design's content. It ends in refreshPanel, which sets the
// very boxes the edit may have come from; refreshing_ stops the loop there.
void DesignerWindow::changed()
{
    canvas_->relayout();
    canvas_->update();
    refreshObjects();
    refreshFields();
    refreshPanel();
    refreshTitle();
}

void DesignerWindow::refreshTitle()
{
    setWindowTitle(QStringLiteral("报表设计 - ") + QFileInfo(design_.fileName()).fileName() +
                   (design_.modified() ? QStringLiteral(" *") : QString()));
}

// Rebuilds the whole tree, because adding or deleting an object can shift the indices its items
// hold. refreshing_ is simply cleared at the end, not restored, so the refresh methods must not be
// nested in one another.
void DesignerWindow::refreshObjects()
{
    refreshing_ = true;
    objects->clear();
    const auto& bands = design_.layout().bands;
    std::vector<int> order(bands.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return int(bands[size_t(a)].kind) < int(bands[size_t(b)].kind); });
    QTreeWidgetItem* current = nullptr;
    for (int b : order) {
        auto* top = new QTreeWidgetItem(objects, {bandLabel(bands[size_t(b)])});
        top->setData(0, kBandRole, b);
        top->setData(0, kObjectRole, -1);
        if (design_.selected() == ObjectRef{b, -1})
            current = top;
        const auto& list = bands[size_t(b)].objects;
        for (int i = 0; i < int(list.size()); ++i) {
            auto* item = new QTreeWidgetItem(top, {objectLabel(list[size_t(i)])});
            item->setData(0, kBandRole, b);
            item->setData(0, kObjectRole, i);
            if (design_.selected() == ObjectRef{b, i})
                current = item;
        }
    }
    objects->expandAll();
    // Set only after the tree is complete and expanded, so that scrolling works on the final
    // positions.
    if (current) {
        objects->setCurrentItem(current);
        objects->scrollToItem(current);
    }
    refreshing_ = false;
}

// Leaves the list untouched while the names are the same, which keeps the current row and scroll
// position during ordinary edits. Otherwise the current entry is looked up again by its text, and
// stays unselected if that name is gone.
void DesignerWindow::refreshFields()
{
    const QStringList now = namesIn(design_.layout()).expressions();
    QStringList shown;
    for (int i = 0; i < fields->count(); ++i)
        shown << fields->item(i)->text();
    if (shown == now)
        return;
    const QString current = fields->currentItem() ? fields->currentItem()->text() : QString();
    fields->clear();
    fields->addItems(now);
    const auto found = fields->findItems(current, Qt::MatchExactly);
    if (!found.isEmpty())
        fields->setCurrentItem(found.front());
}

// Without a selected object the number boxes keep their last values but are disabled, while text
// and format are emptied.
void DesignerWindow::refreshPanel()
{
    refreshing_ = true;
    const ReportObject* o = design_.selectedObject();
    const bool hasText = o && (o->kind == ObjectKind::Text || o->kind == ObjectKind::Barcode);
    for (QWidget* w : std::initializer_list<QWidget*>{tx, ty, twidth, theight})
        w->setEnabled(o != nullptr);
    for (QWidget* w : std::initializer_list<QWidget*>{ttext, tsize, cbold, calign, btnInsert})
        w->setEnabled(hasText);
    tformat->setEnabled(o != nullptr && o->kind == ObjectKind::Text);
    btnDelete->setEnabled(o != nullptr);
    if (o) {
        setValueQuietly(tx, o->x);
        setValueQuietly(ty, o->y);
        setValueQuietly(twidth, o->width);
        setValueQuietly(theight, o->height);
        setValueQuietly(tsize, o->fontSize);
        cbold->setChecked(o->bold);
        calign->setCurrentIndex(o->hAlign == HAlign::Center ? 1 : o->hAlign == HAlign::Right ? 2 : 0);
    }
    const QString text = hasText ? o->text : QString();
    // setText moves the cursor to the end, so it is called only for a different text; otherwise
    // typing in the middle would jump after each key.
    if (ttext->text() != text)
        ttext->setText(text);
    const QString format = o ? o->format : QString();
    if (tformat->text() != format)
        tformat->setText(format);

    const int b = design_.selectedBand();
    const Band* band = b >= 0 ? &design_.layout().bands[size_t(b)] : nullptr;
    tband->setEnabled(band != nullptr);
    tcolumns->setEnabled(band && band->kind == BandKind::MasterData);
    btnAddText->setEnabled(band != nullptr);
    if (band) {
        setValueQuietly(tband, band->height);
        // A stored count below 1 is shown as 1, and since refreshing_ is set the template keeps
        // its own number.
        tcolumns->setValue(std::max(1, band->columns));
    }
    const PageSetup& page = design_.layout().page;
    // A box that is not editable ignores setCurrentText for a text it does not have, so a paper
    // name outside kPapers is added first and stays in the list.
    if (cpaper->findText(page.paper) < 0)
        cpaper->addItem(page.paper);
    cpaper->setCurrentText(page.paper);
    setValueQuietly(tpaperWidth, page.width);
    setValueQuietly(tpaperHeight, page.height);
    const double margins[] = {page.marginLeft, page.marginTop, page.marginRight, page.marginBottom};
    for (int i = 0; i < 4; ++i)
        setValueQuietly(tmargins[i], margins[i]);
    refreshing_ = false;
}

void DesignerWindow::selectObject(ObjectRef ref)
{
    design_.select(ref);
    canvas_->update();
    refreshObjects();
    refreshPanel();
    // Scrolls to a point near the object's top left corner, so a large object may still be partly
    // out of view.
    scroll_->ensureVisible(canvas_->objectPoint(ref).x(), canvas_->objectPoint(ref).y());
}

// Inserts at the cursor and replaces marked text, then stores the whole resulting line in the
// object. It relies on ttext showing the selected object's text, which refreshPanel sees to.
void DesignerWindow::insertExpression(const QString& expression)
{
    const ReportObject* o = design_.selectedObject();
    if (!o || (o->kind != ObjectKind::Text && o->kind != ObjectKind::Barcode))
        return;
    ttext->insert(expression);
    const QString text = ttext->text();
    design_.change([&](ReportObject& obj) { obj.text = text; });
    changed();
}

void DesignerWindow::btnAddTextClick()
{
    design_.addText(design_.selectedBand());
    changed();
}

void DesignerWindow::btnDeleteClick()
{
    design_.deleteSelected();
    changed();
}

// Previews the layout as it stands, saved or not. The output is made anew for each preview and
// freed on return. A failure without a message stays silent.
void DesignerWindow::btnPreviewClick()
{
    const std::unique_ptr<ReportOutput> out = output_(this);
    QString error;
    const bool ok = rows_ ? rows_(design_.layout(), *out, &error) : previewSample(design_.layout(), *out, &error);
    if (!ok && !error.isEmpty())
        ui::notice(error, this);
}

// The result tells canClose whether closing may go on. After success only the title is refreshed,
// to drop its star.
bool DesignerWindow::btnSaveClick()
{
    QString error;
    if (!design_.save(&error)) {
        ui::notice(error, this);
        return false;
    }
    refreshTitle();
    return true;
}

// Yes closes only if saving worked, so a failed save keeps the window and the edits. Any answer
// other than Yes or No keeps it open too.
bool DesignerWindow::canClose()
{
    if (!design_.modified())
        return true;
    switch (ui::askSaveQuestion(QString::fromUtf16(kDesignerSaveQuestion), this)) {
    case ui::Button::Yes: return btnSaveClick();
    case ui::Button::No: return true;
    default: return false;
    }
}

void DesignerWindow::reject()
{
    if (canClose())
        QDialog::reject();
}

}  // namespace report
