#pragma once
// The goods class choice of search bars and search dialogs: a read-only edit that shows the
// chosen class and asks for the class panel when clicked, and the panel itself, a tree over
// Q_GClass5 with "确定" and "退出", shown under the edit that asked for it. The code of the
// chosen class is matched as a prefix, so that a class takes its sub-classes along.

#include <QFrame>
#include <QLineEdit>

#include "db/fwd.h"
#include "ui/fwd.h"

namespace ui {

// Reads Q_GClass5 again into a tree bound to it, the root current.
void reopenClassTree(db::TF_DataModule& dm, DatasetTree& tree);

// "所有类别" at start and after reset.
class ClassEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ClassEdit(QWidget* parent = nullptr);
    QString classCode() const { return code_; }
    void choose(const QString& name, const QString& code);
    void reset();

Q_SIGNALS:
    void clicked();
    void chosen();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString code_;
};

// One per window; its tree is the data module's Q_GClass5.
class ClassPanel : public QFrame {
    Q_OBJECT
public:
    ClassPanel(db::TF_DataModule& dm, QWidget* window);
    void reopen();                         // reads the classes again, the root current
    void showFor(ClassEdit* edit);
    void confirm();                        // "确定" or a double-click
    DatasetTree* tree() const { return tree_; }

private:
    db::TF_DataModule& dm_;
    DatasetTree* tree_;
    ClassEdit* edit_ = nullptr;
};

}  // namespace ui
