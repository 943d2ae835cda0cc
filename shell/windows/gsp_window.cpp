/*
 * Shows the folder gsp/ as a list of items, each with the file name as its text and the absolute
 * path under kPathRole. Opening, copying and renaming work from that path, not from the shown
 * text. refresh() rebuilds the list from the disk at each showing and after a paste. Edits in the
 * view come back through the model's itemChanged signal to renamed(), so the code's own changes to
 * items are made with the model's signals blocked.
 */
#include "shell/windows/gsp_window.h"

#include "shell/windows/help_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileIconProvider>
#include <QListView>
#include <QMimeData>
#include <QStandardItemModel>
#include <QUrl>
#include <QVBoxLayout>

namespace shell {

namespace {
// Holds the path apart from the text, because after an edit the text is already the new name while
// the file still has the old one.
constexpr int kPathRole = Qt::UserRole + 1;
}

TF_Gspwd::TF_Gspwd(QString programFolder, QWidget* parent)
    : QDialog(parent),
      ShellListView1(new QListView(this)),
      files_(new QStandardItemModel(this)),
      programFolder_(std::move(programFolder))
{
    setWindowTitle(QStringLiteral("GSP管理文档"));
    ShellListView1->setModel(files_);
    ShellListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ShellListView1->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    ShellListView1->setViewMode(QListView::IconMode);
    ShellListView1->setResizeMode(QListView::Adjust);
    ShellListView1->setWordWrap(true);
    // The view's own actions form its context menu, in the order in which they are added below.
    ShellListView1->setContextMenuPolicy(Qt::ActionsContextMenu);

    const auto action = [this](const QString& text, QKeySequence key, auto slot) {
        auto* a = new QAction(text, this);
        a->setShortcut(key);
        // The shortcuts act only while the list or a child of it has the focus.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, this, slot);
        ShellListView1->addAction(a);
        return a;
    };
    actOpen = action(QStringLiteral("打开"), QKeySequence(Qt::Key_Return), &TF_Gspwd::openCurrent);
    actCopy = action(QStringLiteral("复制"), QKeySequence::Copy, &TF_Gspwd::copySelected);
    actPaste = action(QStringLiteral("粘贴"), QKeySequence::Paste, &TF_Gspwd::pasteFiles);
    actRefresh = action(QStringLiteral("刷新"), QKeySequence::Refresh, &TF_Gspwd::refresh);
    actIcons = action(QStringLiteral("大图标"), {}, [this] { ShellListView1->setViewMode(QListView::IconMode); });
    actList = action(QStringLiteral("列表"), {}, [this] { ShellListView1->setViewMode(QListView::ListMode); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ShellListView1);
    resize(760, 520);

    connect(ShellListView1, &QListView::doubleClicked, this, &TF_Gspwd::openCurrent);
    connect(files_, &QStandardItemModel::itemChanged, this, &TF_Gspwd::renamed);
}

QString TF_Gspwd::folder() const
{
    // Needs a program folder that ends in a slash: "C:/app/" gives "C:/app/gsp/".
    return programFolder_ + QStringLiteral("gsp/");
}

void TF_Gspwd::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    refresh();
}

void TF_Gspwd::refresh()
{
    // Without the block, filling the items would raise itemChanged and run renamed() on them. The
    // view misses the model's signals as well, which is why it is reset at the end.
    const QSignalBlocker quiet(files_);
    files_->clear();
    // A missing folder leaves the view empty.
    const QFileIconProvider icons;
    const QDir dir(folder());
    for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot,
                                                   QDir::DirsFirst | QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QStandardItem(icons.icon(info), info.fileName());
        item->setData(info.absoluteFilePath(), kPathRole);
        item->setToolTip(info.fileName());
        files_->appendRow(item);
    }
    ShellListView1->reset();
}

QStringList TF_Gspwd::shownFiles() const
{
    QStringList names;
    for (int r = 0; r < files_->rowCount(); ++r)
        names << files_->item(r)->text();
    return names;
}

void TF_Gspwd::openCurrent()
{
    const QModelIndex current = ShellListView1->currentIndex();
    if (current.isValid())
        openWithSystem(QUrl::fromLocalFile(current.data(kPathRole).toString()), this);
}

void TF_Gspwd::copySelected()
{
    QList<QUrl> urls;
    for (const QModelIndex& index : ShellListView1->selectionModel()->selectedIndexes())
        urls << QUrl::fromLocalFile(index.data(kPathRole).toString());
    // With nothing selected the clipboard keeps what it had.
    if (urls.isEmpty())
        return;
    auto* mime = new QMimeData;
    mime->setUrls(urls);
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(mime);
}

void TF_Gspwd::pasteFiles()
{
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (!mime || !mime->hasUrls())
        return;
    // QFile::copy does not create folders, so the target must exist before the first file.
    QDir().mkpath(folder());
    for (const QUrl& url : mime->urls()) {
        // Folders and links that are not local files are skipped, the rest of the list is still
        // copied.
        const QFileInfo source(url.toLocalFile());
        if (!url.isLocalFile() || !source.isFile())
            continue;
        // A file of the same name is kept, never overwritten.
        QFile::copy(source.absoluteFilePath(), folder() + source.fileName());
    }
    refresh();
}

void TF_Gspwd::renamed(QStandardItem* item)
{
    const QString path = item->data(kPathRole).toString();
    const QFileInfo info(path);
    const QString name = item->text().trimmed();
    const QString target = info.absolutePath() + u'/' + name;
    // QFile::rename fails when the target exists, so renaming a.doc to the name of a present b.doc
    // leaves both files as they are. A slash is refused because it would move the file to another
    // folder.
    if (name.isEmpty() || name.contains(u'/') || !QFile::rename(path, target)) {
        const QSignalBlocker quiet(files_);
        item->setText(info.fileName());   // the name stays when the file cannot take the new one
        return;
    }
    const QSignalBlocker quiet(files_);
    // The stored path must follow the file, or the next open, copy or rename would look for the
    // old name.
    item->setData(target, kPathRole);
}

}  // namespace shell
