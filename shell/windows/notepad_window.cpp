/*
 * Edits one formatted note, kept in the field bq_txt of the table jxc_bqjl. Showing the window
 * runs FormActivate, which opens the query, loads the text and clears the document's modified
 * flag; the toolbar handlers then build formats of one property and pass them to applyToSelection.
 * Closing goes through done(), where saveNote writes a changed note back as HTML before the query
 * is closed. The modified flag decides whether a note with text is written, so loading must not
 * leave it set.
 */
#include "shell/windows/notepad_window.h"

#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "ui/dialog_parts.h"
#include "ui/error_rule.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace shell {

namespace {

// The sixteen basic colours, black first.
const QColor kColours[] = {Qt::black,   QColor(0x80, 0, 0), QColor(0, 0x80, 0), QColor(0x80, 0x80, 0),
                           QColor(0, 0, 0x80), QColor(0x80, 0, 0x80), QColor(0, 0x80, 0x80), Qt::gray,
                           QColor(0xc0, 0xc0, 0xc0), Qt::red, Qt::green, Qt::yellow,
                           Qt::blue,    Qt::magenta,   Qt::cyan,    Qt::white};

QIcon swatch(const QColor& colour)
{
    QPixmap pix(28, 14);
    pix.fill(colour);
    QPainter p(&pix);
    p.setPen(Qt::darkGray);
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so the 28 x
    // 14 pixmap needs a 27 x 13 rectangle for its right and bottom edges to show.
    p.drawRect(pix.rect().adjusted(0, 0, -1, -1));
    return QIcon(pix);
}

QIcon clockIcon()
{
    QPixmap pix(16, 16);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1f, 0x5f, 0x9f), 1.5));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.drawLine(QPointF(8, 8), QPointF(8, 4));
    p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
    return QIcon(pix);
}

QToolButton* styleButton(const QString& text, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setAutoRaise(true);
    return b;
}

}  // namespace

TF_Bqjl::TF_Bqjl(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent)
    : QDialog(parent),
      bqNote(new QTextEdit(this)),
      tword(new QLineEdit(this)),
      btnFind(new QPushButton(QStringLiteral("查找(F5)"), this)),
      btnTime(styleButton(QString(), this)),
      btnBold(styleButton(QStringLiteral("B"), this)),
      btnItalic(styleButton(QStringLiteral("I"), this)),
      btnUnderline(styleButton(QStringLiteral("U"), this)),
      fontName(new QFontComboBox(this)),
      fontSize(new QComboBox(this)),
      fontColor(new QComboBox(this)),
      dm_(dm),
      state_(state),
      note_(dm.query(u"Q_Bqjl"))
{
    setWindowTitle(QStringLiteral("便签记录"));
    // Push buttons in a QDialog are auto-default; without this, Enter in the search field would
    // press the button.
    btnFind->setAutoDefault(false);
    btnTime->setIcon(clockIcon());
    QFont f = btnBold->font();
    f.setBold(true);
    btnBold->setFont(f);
    f = btnItalic->font();
    f.setItalic(true);
    btnItalic->setFont(f);
    f = btnUnderline->font();
    f.setUnderline(true);
    btnUnderline->setFont(f);
    // The size is stored as item data too, for findData and the size handler: the list starts at
    // 8, so 12 sits at index 4.
    for (int size = 8; size <= 36; ++size)
        fontSize->addItem(QString::number(size), size);
    for (const QColor& c : kColours)
        fontColor->addItem(swatch(c), QString(), c);
    fontColor->setIconSize(QSize(28, 14));
    bqNote->setAcceptRichText(true);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("请输入要查找的文字信息："), this));
    bar->addWidget(tword, 1);
    bar->addWidget(btnFind);
    bar->addWidget(btnTime);
    bar->addWidget(btnBold);
    bar->addWidget(btnItalic);
    bar->addWidget(btnUnderline);
    bar->addWidget(new QLabel(QStringLiteral("字体"), this));
    bar->addWidget(fontName);
    bar->addWidget(new QLabel(QStringLiteral("大小"), this));
    bar->addWidget(fontSize);
    bar->addWidget(fontColor);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(bqNote, 1);
    resize(900, 600);

    connect(btnFind, &QPushButton::clicked, this, &TF_Bqjl::btnFindClick);
    connect(btnTime, &QToolButton::clicked, this, &TF_Bqjl::btnTimeClick);
    connect(btnBold, &QToolButton::clicked, this, [this] {
        QTextCharFormat fmt;
        // The style buttons are not checkable, so the new state is derived from the current
        // format. A weight above Normal, DemiBold included, turns Normal; Normal or lighter turns
        // Bold. fmt holds the weight alone, so merging it keeps size, colour and the rest.
        fmt.setFontWeight(bqNote->currentCharFormat().fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
        applyToSelection(fmt);
    });
    connect(btnItalic, &QToolButton::clicked, this, [this] {
        QTextCharFormat fmt;
        fmt.setFontItalic(!bqNote->currentCharFormat().fontItalic());
        applyToSelection(fmt);
    });
    connect(btnUnderline, &QToolButton::clicked, this, [this] {
        QTextCharFormat fmt;
        fmt.setFontUnderline(!bqNote->currentCharFormat().fontUnderline());
        applyToSelection(fmt);
    });
    connect(fontName, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        QTextCharFormat fmt;
        fmt.setFontFamilies({font.family()});
        applyToSelection(fmt);
    });
    connect(fontSize, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        QTextCharFormat fmt;
        fmt.setFontPointSize(fontSize->itemData(index).toInt());
        applyToSelection(fmt);
    });
    connect(fontColor, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        QTextCharFormat fmt;
        fmt.setForeground(fontColor->itemData(index).value<QColor>());
        applyToSelection(fmt);
    });
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

void TF_Bqjl::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_Bqjl::FormActivate()
{
    ui::applyFormFontSize(this, state_.formFontSize);
    try {
        dm_.openQuery(note_, QStringLiteral("select * from jxc_bqjl"));
        // Without a row the editor starts empty, and saveNote will have nowhere to write.
        const QString text = note_.isEmpty() ? QString() : note_.fieldByName(u"bq_txt").asString();
        // Notes written by saveNote are HTML and are recognised by their tags; other text is shown
        // literally, with its line breaks.
        if (Qt::mightBeRichText(text))
            bqNote->setHtml(text);
        else
            bqNote->setPlainText(text);
    } catch (const std::exception& e) {
        ui::ApplicationEvents1Exception(e);
    }
    bqNote->document()->setModified(false);
    {
        // The controls show the starting format; the note itself keeps its own.
        const QSignalBlocker a(fontSize), b(fontName), c(fontColor);
        // The blockers matter here: an unblocked change would run the handlers connected in the
        // constructor and merge size 12 or the font into the note's format.
        fontSize->setCurrentIndex(fontSize->findData(12));
        fontName->setCurrentFont(QFont(QStringLiteral("宋体")));
        fontColor->setCurrentIndex(0);
    }
    QTextCharFormat black;
    black.setForeground(QColor(Qt::black));
    bqNote->mergeCurrentCharFormat(black);
    // Cleared again after the colour merge, so that preparing the window does not count as an
    // edit.
    bqNote->document()->setModified(false);
    tword->clear();
}

void TF_Bqjl::applyToSelection(const QTextCharFormat& format)
{
    // With a selection the format changes the selected text; without one it applies to what is
    // typed next.
    bqNote->mergeCurrentCharFormat(format);
}

bool TF_Bqjl::FormKeyDown(QKeyEvent& key)
{
    return ui::mainKeyOrEscape(*this, key, [this] { btnFindClick(); });
}

void TF_Bqjl::btnTimeClick()
{
    // textCursor() returns a copy, yet inserting through it changes the document and replaces any
    // selected text. The time comes from the data module's clock.
    bqNote->textCursor().insertText(dm_.clock().now().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

void TF_Bqjl::btnFindClick()
{
    const QString word = common::trimBlanks(tword->text());
    if (word.isEmpty())
        return;
    // The search starts at the second character, as it always has.
    const qsizetype at = bqNote->toPlainText().indexOf(word, 1, Qt::CaseInsensitive);
    if (at < 0)
        return;
    QTextCursor cursor(bqNote->document());
    // Selects the first character of the match: in "xabc" the word "bc" is found at 2, so
    // positions 2 to 3 are selected. The search ignores the cursor, so a second press on unchanged
    // text finds the same place.
    cursor.setPosition(int(at));
    cursor.setPosition(int(at) + 1, QTextCursor::KeepAnchor);
    bqNote->setTextCursor(cursor);
    bqNote->setFocus();
}

void TF_Bqjl::saveNote()
{
    if (!note_.active() || note_.isEmpty())
        return;   // no row to keep the note in: nothing is saved
    if (bqNote->toPlainText().isEmpty()) {
        bqNote->setPlainText(QStringLiteral("无内容"));
        // setPlainText resets the modified flag; without setting it again, the check below would
        // return and the old note would stay in the row.
        bqNote->document()->setModified(true);
    }
    if (!bqNote->document()->isModified())
        return;
    note_.first();
    note_.edit();
    note_.fieldByName(u"bq_txt") = bqNote->toHtml();
    note_.post();
}

// saveNote needs the open query, so close() comes after it. An exception while saving is shown,
// and the window closes all the same.
void TF_Bqjl::done(int result)
{
    try {
        saveNote();
    } catch (const std::exception& e) {
        ui::ApplicationEvents1Exception(e);
    }
    note_.close();
    QDialog::done(result);
}

}  // namespace shell
