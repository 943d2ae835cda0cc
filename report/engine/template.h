#pragma once
// The layout of a report: page setup, bands and the objects on them. Plain data; loading and
// saving are in template_xml.h, laying out pages in layout.h, painting in render.h.
//
// Every length is in millimetres. An object's position is relative to the top-left corner of
// its band; a band's position is worked out when the pages are laid out.

#include <QByteArray>
#include <QColor>
#include <QString>
#include <utility>
#include <vector>

namespace report {

inline constexpr char16_t kDefaultFont[] = u"Noto Sans CJK SC";

enum class BandKind { ReportTitle, PageHeader, ColumnHeader, MasterData, ColumnFooter, Summary, PageFooter };
enum class ObjectKind { Text, Line, Rect, Picture, Barcode };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct Frame {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    bool any() const { return left || top || right || bottom; }
    friend bool operator==(const Frame&, const Frame&) = default;
};

struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    QString name;
    // A line runs from (x, y) to (x + width, y + height).
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    // Text: the text with its [expressions]. Barcode: the data. Picture: the file, which may
    // be an expression too; a relative path is taken from the template's folder.
    QString text;
    // Display format of the values of the expressions: "number:#,0.00" or "date:yyyy年M月d日".
    QString format;
    QString fontFamily = QString::fromUtf16(kDefaultFont);
    double fontSize = 9;   // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Middle;
    bool wordWrap = false;
    Frame frame;
    double lineWidth = 0.2;   // pen of frames, lines and rectangles
    QColor color = QColor(Qt::black);
    QColor fill;              // invalid: no fill
    QString symbology = QStringLiteral("code128");
    bool showText = true;     // barcode: the data printed under the bars
    QByteArray image;         // picture: embedded image data, used when there is no file
    bool keepAspect = true;

    friend bool operator==(const ReportObject&, const ReportObject&) = default;
};

struct Band {
    BandKind kind = BandKind::MasterData;
    double height = 0;
    QString dataset;       // master data: the dataset whose rows it prints
    int rowsPerPage = 0;   // master data: 0 prints as many rows as fit
    int columns = 1;       // master data: records side by side (labels)
    double columnGap = 0;
    std::vector<ReportObject> objects;

    friend bool operator==(const Band&, const Band&) = default;
};

struct PageSetup {
    QString paper = QStringLiteral("A4");   // a name the designer shows; the sizes below rule
    double width = 210;
    double height = 297;   // 0: a continuous roll, as long as its content
    double marginLeft = 10;
    double marginTop = 10;
    double marginRight = 10;
    double marginBottom = 10;
    double offsetX = 0;    // moves everything, for printers that do not feed true
    double offsetY = 0;

    bool roll() const { return height <= 0; }
    double printableWidth() const { return width - marginLeft - marginRight; }
    friend bool operator==(const PageSetup&, const PageSetup&) = default;
};

struct Template {
    QString name;
    PageSetup page;
    // The template's own variables with their texts; loading a template gives the report these.
    std::vector<std::pair<QString, QString>> variables;
    std::vector<Band> bands;

    const Band* band(BandKind kind) const;
    Band* band(BandKind kind);
    friend bool operator==(const Template&, const Template&) = default;
};

// The size of a named paper ("A4", "A5", "B5", "Letter", "roll58", "roll80"); false for others.
bool paperSize(const QString& paper, double& width, double& height);

}  // namespace report
