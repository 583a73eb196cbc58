// What the user-defined buttons of the main window run and how they are set up: a program
// file the user chose, and a quick button of a search panel of the catalogue.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QComboBox;
class QListWidget;
class QPushButton;
class TKatalogForm;

namespace ostrel::shell {

// Starts the program file as a process of its own, in the working folder (its own folder when
// none is given), with the arguments of the text split as a command line would be (blanks
// separate, double quotes keep blanks together) but never run through a shell. A file that is
// no program opens with the desktop's program for it. Raises when it cannot.
void StartExternalProgram(const QString& fileName, const QString& arguments = QString(),
                          const QString& workingFolder = QString());

// A catalogue quick button: the caption of the quick button and the class of its panel.
struct TCatalogueButton {
    QString ButtonName;
    QString SearchEngineClassName;
};

// "Hurtigknapp i søkekatalog": chooses a panel of the catalogue and one of its quick buttons.
class TfrmSearchCatalogButton : public QDialog {
    Q_OBJECT
public:
    TfrmSearchCatalogButton(TKatalogForm* katalog, const TCatalogueButton& current, QWidget* parent = nullptr);
    // The panel and button chosen; an empty button name when the panel has none chosen.
    TCatalogueButton Current() const;

    QComboBox* cbPanel;
    QListWidget* lstKnapper;
    QPushButton *btnOK, *btnCancel;

private:
    void FillButtons(const QString& selectCaption);
    TKatalogForm* FKatalog;
};

} // namespace ostrel::shell
