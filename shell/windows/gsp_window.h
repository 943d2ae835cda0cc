#pragma once
// "GSP管理文档": the files of the folder gsp/ of the program folder, where the operator keeps
// the quality-management documents: opens them with their program, copies files in and out
// through the clipboard, renames them and arranges the view.

#include <QDialog>

#include "ui/qt_widgets_fwd.h"

class QListView;
class QStandardItem;
class QStandardItemModel;

namespace shell {

class TF_Gspwd : public QDialog {
    Q_OBJECT
public:
    explicit TF_Gspwd(QString programFolder, QWidget* parent = nullptr);

    QListView* ShellListView1;
    QAction* actOpen;
    QAction* actCopy;
    QAction* actPaste;
    QAction* actRefresh;
    QAction* actIcons;
    QAction* actList;

    QString folder() const;
    QStringList shownFiles() const;

    void openCurrent();
    void copySelected();
    void pasteFiles();
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void renamed(QStandardItem* item);
    QStandardItemModel* files_;
    QString programFolder_;
};

}  // namespace shell
