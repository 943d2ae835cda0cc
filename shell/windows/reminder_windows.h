#pragma once
// The reminder definitions: the add dialog "添加商品提醒", the modify dialog "修改商品提醒"
// (one dialog, two openings) and the management window "事件提醒管理" with its list.

#include "shell/reminders.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace report {
class ReportOutput;
}

namespace shell {

// Shows a dialog modally and answers its result; tests answer without a real dialog.
using DialogRunner = std::function<int(QDialog&)>;
// Where a window's print goes; a modal preview unless a test says otherwise.
using PrintOutputFactory = std::function<std::unique_ptr<report::ReportOutput>(QWidget* parent)>;

class ReminderDialog : public QDialog {
    Q_OBJECT
public:
    QRadioButton* rbStock;
    QRadioButton* rbExpiry;
    QSpinBox* tts;
    QComboBox* comFs;
    QComboBox* comDx;
    QStackedWidget* panels;
    QDateEdit* dtpDate;
    QCheckBox* chkDay[7];   // 周一 ... 周日
    QComboBox* comDay;
    QPushButton* btnOK;
    QPushButton* btnExit;

    void btnOKClick();
    // The reminder as the controls show it.
    ReminderForm form() const;
    // The id of the reminder saved last; none before saving.
    std::optional<qint64> savedId() const { return savedId_; }

protected:
    // A new reminder (no id) or the one of that id as `initial` shows it.
    ReminderDialog(db::TF_DataModule& dm, const common::RunState& state, const QString& caption,
                   ReminderForm initial, std::optional<qint64> id, QWidget* parent);
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    void showForm(const ReminderForm& f);
    void comFsChange();
    void contentClick(ReminderContent content);

    db::TF_DataModule& dm_;
    const common::RunState& state_;
    ReminderForm initial_;
    std::optional<qint64> id_;
    std::optional<qint64> savedId_;
};

class TF_Sjtxgl_Add : public ReminderDialog {
    Q_OBJECT
public:
    // `goodsCode`: the product the reminder is about, none when it is about all.
    TF_Sjtxgl_Add(db::TF_DataModule& dm, const common::RunState& state, const QString& goodsCode = {},
                  QWidget* parent = nullptr);
};

class TF_Sjtxgl_Modi : public ReminderDialog {
    Q_OBJECT
public:
    // `reminder` as loadReminder() read the row `id`.
    TF_Sjtxgl_Modi(db::TF_DataModule& dm, const common::RunState& state, qint64 id, const ReminderForm& reminder,
                   QWidget* parent = nullptr);
};

// Adds a reminder through the add dialog; true when one was saved.
bool addReminder(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent, const DialogRunner& run);
// Changes the reminder of that id through the modify dialog; true when it was saved. A
// reminder that is gone opens nothing.
bool modifyReminder(db::TF_DataModule& dm, const common::RunState& state, qint64 id, QWidget* parent,
                    const DialogRunner& run);

class TF_Sjtxgl2 : public QDialog {
    Q_OBJECT
public:
    TF_Sjtxgl2(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent = nullptr);

    DialogRunner runDialog;
    PrintOutputFactory printOutput;

    ui::ListPage* page() const { return page_; }

    void FormActivate();
    void btnSearchClick();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnPrinClick();

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool hasRows() const;
    void updateFooter();

    db::TF_DataModule& dm_;
    const common::RunState& state_;
    db::Dataset& list_;
    ui::ListPage* page_;
};

}  // namespace shell
