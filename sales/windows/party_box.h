#pragma once
// A party box of the quotation and service windows: the box, the button beside it and the
// party panel that comes up under it, filtered as the operator types. A party is chosen only by
// taking it from the panel, and stays chosen while the box shows its name; another text in the
// box is only typed. With an "all" tick box ("查询全部客户") in the panel, ticking it writes the
// all-text into the box and chooses nobody.

#include "ui/documents/party_panel.h"

#include <QWidget>

#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace sales {

class PartyBox : public QWidget {
    Q_OBJECT
public:
    // The panel lies over `overlay`; `allText` "" for no tick box.
    PartyBox(db::TF_DataModule& dm, const common::RunState& state, ui::PartyPanelShape shape, QWidget* overlay,
             const QString& allText = {}, QWidget* parent = nullptr);

    ui::SearchEdit* edit;
    QPushButton* button;
    ui::PartyPanel* panel;
    QCheckBox* all = nullptr;

    // The party taken while the box shows its name; "" otherwise.
    QString chosenCode() const;
    QString text() const;
    // Empties the box and chooses nobody.
    void clear();
    // Chooses the party as if it was taken from the panel, without telling anyone.
    void choose(const QString& code, const QString& name);
    // Reads the panel's list afresh (as a window opens).
    void reload();
    // While the panel shows: F5 takes its row and Esc hides it. True when the key was used.
    bool panelKey(const QKeyEvent& key);

Q_SIGNALS:
    void taken(const QString& code, const QString& name);
    void allChosen();

private:
    void showPanel(const QString& key);

    QWidget* overlay_;
    QString allText_;
    QString code_;
    QString name_;
};

// The customers' panel of these windows: code, name, contact, telephone and address, filtered
// by the fields given.
ui::PartyPanelShape customerBoxShape(const QStringList& filterFields);

}  // namespace sales
