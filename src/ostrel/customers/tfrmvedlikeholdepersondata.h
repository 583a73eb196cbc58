// "Veldikehold av persondata": private customers without trade for five calendar years, store
// employees and users are chosen from their lists, reviewed in a selection and handed one by
// one to the database functions that remove their personal data; the customers' document
// files are deleted afterwards and the rows that failed stay in the selection with the
// database's message. The window changes no row itself.
#pragma once

#include "core/ui/genericmdiform.h"

class QAction;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QWidget;
class TDataSet;
class TGrid;
class TGridView;
class TRegisterRead;

class TfrmVedlikeholdePersondata : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TfrmVedlikeholdePersondata();
    void FormCreate() override;

    // "Anonymiser" / "Anonymiser ansatte": the selected rows of the list become the selection.
    void AnonymiserKunder();
    void AnonymiserAnsatte();
    // "Annonymiser!": asks once, then runs the selection row by row.
    void Anonymiser();
    // "Avbryt" on the selection page.
    void Avbryt();
    // "Slett Bruker": the current user of the user list, after a question.
    void SlettBruker();
    // Every listed store employee who is not active, after a question.
    void AnonymiserInaktiveAnsatte();
    // Removes the marked rows of the selection (Delete on its grid).
    void FjernMerkede();

    QTabWidget* pcPersondata;
    QWidget *tsKunder, *tsAnsatte, *tsBrukere, *tsUtvalg;
    TDataSet *qryKunder, *qryDokumenter, *qryAnsatte, *qryBrukere, *memKunder, *memAnsatte;
    TGrid *grKunder, *grDokumenter, *grAnsatte, *grBrukere, *grUtvalgKunder, *grUtvalgAnsatte;
    TGridView *viewKunder, *viewDokumenter, *viewAnsatte, *viewBrukere, *viewUtvalgKunder, *viewUtvalgAnsatte;
    QAction *actAnonymiser, *actAnonymiserAnsatte, *actSlettBruker, *actFjernMerkede;
    QLabel* lblUtvalg;
    QPushButton *btnAnonymiser, *btnAvbryt, *btnSlettBruker;
    QProgressBar* pbFremdrift;
    // Reads the customers' list on a worker, at most its limit of rows, with "Avbryt".
    TRegisterRead* lesKunder;

private:
    enum class TUtvalg { Ingen, Kunder, Ansatte };
    void BuildKunder();
    void BuildAnsatte();
    void BuildBrukere();
    void BuildUtvalg();
    void PageChanged(int index);
    void Velg(TGridView* view, TDataSet* mem, TUtvalg kind);
    void AvsluttUtvalg();
    // One customer: its documents' files, the function, then the files. Failed file deletes
    // are shown after the customer.
    void AnonymiserKunde(int kuId);
    TDataSet* Utvalg() const;
    TUtvalg FUtvalg = TUtvalg::Ingen;
    int FForrigeSide = 0;
    bool FIArbeid = false;
};
