#include "varespraak.h"

#include "vareattributter.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"

#include <QFormLayout>
#include <QLabel>
#include <QKeyEvent>

namespace {

const TStatement kLanguages{{.Name = "TVareSpraak.Spraak",
                             .SQL = "select Spr_ID, Spr_ID || ' - ' || coalesce(Spr_Navn, '') from Spraak order by Spr_ID"}};

} // namespace

TVareSpraak::TVareSpraak(TDataSet* vare, QWidget* page) : QObject(page), FVare(vare)
{
    setObjectName(QStringLiteral("VareSpraak"));
    qryVareSpraak = BuildDataSet(
        vare->parent(), // beside its master
        {.Name = QStringLiteral("qryVareSpraak"),
         .SQL = QStringLiteral("select Vas_Va_Id, Vas_Spr_Id, Vas_Navn from VareSpraak where Vas_Va_Id = :Va_ID order by Vas_Spr_Id"),
         .UpdatingTable = QStringLiteral("VareSpraak"),
         .KeyFields = {QStringLiteral("Vas_Va_Id"), QStringLiteral("Vas_Spr_Id")},
         .Master = QStringLiteral("Vare"),
         .MasterFields = {QStringLiteral("Va_ID")},
         .Events = {.BeforePost = [this](TDataSet&) { BeforePost(); },
                    .OnNewRecord = [this](TDataSet& d) {
                        d.FieldByName(QStringLiteral("Vas_Va_Id"))->SetValue(FVare->FieldByName(QStringLiteral("Va_ID"))->Value());
                    }}});

    auto* form = static_cast<QFormLayout*>(page->layout());
    auto* heading = new QLabel(QStringLiteral("Her kan du legge til oversettelser for varenavnet"), page);
    heading->setObjectName(QStringLiteral("lblVareSpraak"));
    form->addRow(heading);
    auto* grid = new TGrid(page, QStringLiteral("cxgrVareSpraak"));
    viewVareSpraak = grid->AddView(QStringLiteral("viewVareSpraak"));
    const QList<TGridColumn*> columns = viewVareSpraak->AddColumns(
        {{"Vas_Va_Id", "Varenr."}, {"Vas_Spr_Id", "Språk"}, {"Vas_Navn", "Oversettelse"}}, true);
    columns[0]->SetEditing(false); // the article's own number
    columns[1]->LookupItems = [] {
        return ostrel::articles::ValgListe(kLanguages);
    };
    viewVareSpraak->SetAppendPastLastRow(true);
    viewVareSpraak->SetDataSet(qryVareSpraak);
    form->addRow(grid);

    viewVareSpraak->installEventFilter(this);
}

bool TVareSpraak::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == viewVareSpraak && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        ostrel::ui::RunGuarded([this] { SlettOversettelse(); });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TVareSpraak::SlettOversettelse()
{
    if (!qryVareSpraak->Active() || qryVareSpraak->IsEmpty())
        return;
    if (qryVareSpraak->State() == TDataSetState::dsInsert) {
        qryVareSpraak->Cancel();
        return;
    }
    if (Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Vil du slette oversettelsen?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        return;
    qryVareSpraak->CheckBrowseMode();
    qryVareSpraak->Delete();
}

void TVareSpraak::BeforePost()
{
    QStringList faults;
    const QString language = qryVareSpraak->FieldByName(QStringLiteral("Vas_Spr_Id"))->AsString().trimmed();
    if (language.isEmpty())
        faults << QStringLiteral("Du må velge språk for oversettelsen");
    if (qryVareSpraak->FieldByName(QStringLiteral("Vas_Navn"))->AsString().trimmed().isEmpty())
        faults << QStringLiteral("Du må oppgi oversettelsen");
    else if (qryVareSpraak->FieldByName(QStringLiteral("Vas_Navn"))->AsString().size() > 50)
        faults << QStringLiteral("Oversettelsen kan ikke være lengre enn 50 tegn");
    const int current = qryVareSpraak->RecNo() - 1;
    const int column = qryVareSpraak->FieldByName(QStringLiteral("Vas_Spr_Id"))->Index();
    for (int row = 0; !language.isEmpty() && row < qryVareSpraak->RecordCount(); ++row)
        if (row != current && qryVareSpraak->CellValue(row, column).toString().trimmed().compare(language, Qt::CaseInsensitive) == 0) {
            faults << QStringLiteral("Varen har allerede en oversettelse på språket %1").arg(language);
            break;
        }
    if (!faults.isEmpty())
        throw Exception(faults.join(QLatin1Char('\n')));
}
