/*
 * Lists one article's stock per department and, when shown modally, closes on a key press or a
 * click in the grid. Les binds the article and opens the query; Execute puts the modal loop around
 * it and closes the query afterwards.
 */
#include "tfrmvisbeholdninger.h"

#include "ordergrids.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/valuetext.h"

#include <QEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

TfrmVisBeholdninger::TfrmVisBeholdninger(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmVisBeholdninger"));
    setWindowTitle(QStringLiteral("Beholdninger for vare: "));
    qryBeholdning = BuildDataSet(this, {.Name = "qryBeholdning",
                                        .SQL = "select ik.Ik_Avdelingsnummer, k.Ku_ID, k.Ku_Adresse1, b.Bh_Antall, k.Ku_Navn\n"
                                               "from Beholdning b join Internkunde ik on ik.Ik_Ku_ID = b.Bh_Ik_Ku_ID\n"
                                               "join Kunde k on k.Ku_ID = ik.Ik_Ku_ID\n"
                                               "where b.Bh_Va_ID = :Va_Id order by ik.Ik_Avdelingsnummer"});
    auto* layout = new QVBoxLayout(this);
    viewBeholdning = ostrel::orders::NewGridView(
        this, layout, "grBeholdning", "viewBeholdning", qryBeholdning,
        {{"Ik_Avdelingsnummer", "Avd."}, {"Ku_ID", "Kundenr"}, {"Ku_Adresse1", "Avdeling"}, {"Bh_Antall", "Beholdning"}});
    grBeholdning = viewBeholdning->Grid();
    // A null quantity gives an empty cell, so it can be told from a stock of zero, which gets two
    // decimals.
    viewBeholdning->ColumnByFieldName(QStringLiteral("Bh_Antall"))->OnGetDisplayText = [](const QVariant& v) {
        return v.isNull() ? QString() : ostrel::FormatFixed(v, 2);
    };
    viewBeholdning->installEventFilter(this);
    // Mouse presses go to the viewport and not to the view itself, so both are watched.
    viewBeholdning->viewport()->installEventFilter(this);
    resize(460, 360);
}

void TfrmVisBeholdninger::Les(const QString& vaId)
{
    setWindowTitle(QStringLiteral("Beholdninger for vare: ") + vaId);
    // Closed before the parameter changes, so that Open runs the select for the new article.
    qryBeholdning->Close();
    qryBeholdning->ParamByName(QStringLiteral("Va_Id")).SetValue(vaId);
    qryBeholdning->Open();
}

void TfrmVisBeholdninger::Execute(const QString& vaId)
{
    Les(vaId);
    ShowModal();
    qryBeholdning->Close();
}

bool TfrmVisBeholdninger::eventFilter(QObject* watched, QEvent* event)
{
    // Outside the modal loop, as after Les alone, keys and clicks work as usual in the grid.
    // Inside it the press is consumed, so it closes the dialog without also acting on a row.
    if (IsModal() && (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)) {
        SetModalResult(TModalResult::mrOk);
        return true;
    }
    return TGenericDlgForm::eventFilter(watched, event);
}

bool TfrmVisBeholdninger::FormKeyDown(QKeyEvent* event)
{
    if (IsModal()) {
        SetModalResult(TModalResult::mrOk);
        return true;
    }
    return TGenericDlgForm::FormKeyDown(event);
}
