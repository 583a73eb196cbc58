// The sub-pages of the article window's page "Internett", under the web-category frame:
// "Internettvaretype" (the web-shop article types ticked for the article: a tick puts the
// article in edit, and the ticks are written when the article is saved), "Tittel,
// beskrivelse, URL" (the article's web-shop texts) and "Annet" (catalogue page, group name
// and sort order on the web shop; the window places its fields there).
#pragma once

#include <QTabWidget>

class QFormLayout;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class TDataSet;
class TVareForm;

class TVareInternettSider : public QTabWidget {
    Q_OBJECT
public:
    TVareInternettSider(TDataSet* vare, QWidget* parent);
    // Puts the sub-pages on the window's page "Internett" and moves the article's web-shop
    // fields there from the article page.
    static TVareInternettSider* Place(TVareForm* form);

    QWidget* tsInternettvaretype;
    QWidget* tsTittelBeskrivelseURL;
    QWidget* tsAnnet;
    QListWidget* clbInternetVaretype;
    QLineEdit* edtVa_InternettTittel;
    QPlainTextEdit* memVa_InternettBeskrivelse;
    QLineEdit* edtVa_InternettURL;
    QFormLayout* layAnnet;

    // Lists every web-shop article type, ticked when the article has it.
    void ShowInternetType(const QString& vaId);
    // Writes the ticks for the saved article when they changed since the list was shown.
    void SaveInternetTypes(const QString& vaId);
    bool bInternetVareTypeUpdate = false;

private:
    void Ticked();
    TDataSet* FVare;
    bool FListing = false;
};
