/*
 * Collects stock corrections as lines in an in-memory dataset and passes them on as one
 * adjustment. Lines come from typing in the grid, from dropped articles, from Execute, or from the
 * selection dialog by way of LeggTilLinjer. Whenever the department or article of a line changes,
 * LineChanged looks up the current stock and puts it in FraAntall. Confirm copies the lines out of
 * the dataset, asks the user, sorts them and calls LagLagerjustering; the window closes with OK
 * only if Confirm returns true.
 */
#include "tfrmlagerjustering.h"

#include "ui_tfrmlagerjustering.h"

#include "articleframeparts.h"
#include "lagerjustering.h"
#include "tfrmlagerjusteringutvalgdlg.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/lagerframe.h"
#include "core/statements.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <algorithm>

using ostrel::db::kMainConnection;
using namespace ostrel::articles;

namespace {

// The text is the department number followed by the shop name. nullif turns an empty shop name
// into null, so the address steps in: number 12 without a name at "Storgata 1" reads "12 Storgata
// 1".
const TStatement kDepartments{{.Name = "TfrmLagerjustering.Avdelinger",
                               .SQL = "select i.Ik_Ku_ID, concat_ws(' ', i.Ik_Avdelingsnummer, "
                                      "coalesce(nullif(i.Ik_Butikknavn, ''), k.Ku_Adresse1)) as Navn from Internkunde i join "
                                      "Kunde k on k.Ku_ID = i.Ik_Ku_ID order by i.Ik_Avdelingsnummer, i.Ik_Ku_ID"}};
const TStatement kStock{{.Name = "TfrmLagerjustering.Beholdning",
                         .SQL = "select Bh_Antall from Beholdning where Bh_Ik_Ku_Id = :K and Bh_Va_Id = :V",
                         .Params = {{"K", TParamType::Integer}, {"V", TParamType::Text}}}};

} // namespace

TfrmLagerjustering::TfrmLagerjustering(QWidget* parent)
    : TfrmGenericForm(parent), ui(new Ui::TfrmLagerjustering)
{
    // The dataset has no SQL, so its fields are declared by hand below, before it is opened at the
    // end of the constructor. The grid columns and the methods find the fields by these names.
    memLagerjusteringLinje = BuildDataSet(this, {.Name = "memLagerjusteringLinje",
                                                 .Events = {.OnNewRecord = [this](TDataSet&) { NewLine(); }}});
    for (const char* f : {"Ik_ku_ID", "Va_ID", "FraAntall", "TilAntall", "Beskrivelse"})
        memLagerjusteringLinje->DeclareField(QString::fromLatin1(f));
    ui->setupUi(this);
    setWindowFlag(Qt::Dialog);
    // FraAntall is closed for editing because LineChanged fills it from the stored stock.
    const struct {
        const char* field;
        const char* caption;
        bool editing;
    } columns[] = {{"Ik_ku_ID", "Lager", true},
                   {"Va_ID", "Varenummer", true},
                   {"FraAntall", "Beholdning", false},
                   {"TilAntall", "Justert beholdning", true},
                   {"Beskrivelse", "Beskrivelse", true}};
    for (const auto& c : columns) {
        TGridColumn* col = ui->viewLinjer->CreateColumn(QStringLiteral("viewLinjer") + QString::fromLatin1(c.field),
                                                        QString::fromLatin1(c.field));
        col->SetCaption(QString::fromUtf8(c.caption));
        col->SetEditing(c.editing);
    }
    connect(memLagerjusteringLinje, &TDataSet::fieldChanged, this,
            [this](TField* f) { ostrel::ui::RunGuarded([this, f] { LineChanged(f); }); });
    // Within this class Confirm means the method below, which hides the yes/no helper of the same
    // name from dialogs.h.
    connect(ui->OKBtn, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                if (Confirm())
                    SetModalResult(TModalResult::mrOk);
            }));
    connect(ui->CancelBtn, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    btnLeggTilFraUtvalg = new QPushButton(QStringLiteral("Legg til fra utvalg..."), this);
    btnLeggTilFraUtvalg->setObjectName(QStringLiteral("btnLeggTilFraUtvalg"));
    ui->layKnapper->insertWidget(0, btnLeggTilFraUtvalg);
    ui->layKnapper->insertStretch(1);
    connect(btnLeggTilFraUtvalg, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { LeggTilFraUtvalg(); }));

    // The department is chosen among the departments, shown with its number and name.
    TGridColumn* lager = ui->viewLinjer->ColumnByFieldName(QStringLiteral("Ik_ku_ID"));
    // The query runs each time the items are asked for, so the choice follows the departments as
    // they are stored then.
    lager->LookupItems = [] {
        QList<std::pair<QVariant, QString>> items;
        const std::unique_ptr<TDataSet> qRows = kDepartments.Open();
        TDataSet& q = *qRows;
        for (q.First(); !q.Eof(); q.Next())
            items.append({q.FieldByName(QStringLiteral("Ik_Ku_ID"))->Value(), q.FieldByName(QStringLiteral("Navn"))->AsString()});
        return items;
    };
    // Articles dragged from another list start new lines.
    ostrel::articles::AcceptDroppedArticles(ui->viewLinjer, memLagerjusteringLinje, QStringLiteral("Va_ID"));
    // Opened last, when the fields, the columns and the change handler are in place.
    memLagerjusteringLinje->Open();
}

void TfrmLagerjustering::LeggTilFraUtvalg()
{
    std::unique_ptr<TfrmLagerjusteringUtvalgDlg> dialog(CreateForm<TfrmLagerjusteringUtvalgDlg>(this));
    if (!dialog->Execute())
        return;
    LeggTilLinjer(dialog->fraLager->SelectedDepartmentIds(), dialog->Varer(), dialog->teLjl_Beskrivelse->text());
}

void TfrmLagerjustering::LeggTilLinjer(const QList<int>& avdelinger, const QStringList& varer, const QString& merk)
{
    TDataSet* m = memLagerjusteringLinje;
    // The grid lets go of the lines while they are added and shows them once at the end.
    ui->viewLinjer->SetDataSet(nullptr);
    // Runs on an exception too, so the grid gets its lines back and the button its caption however
    // the loop ends.
    const auto done = qScopeGuard([this, m] {
        if (m->Active())
            m->First();
        ui->viewLinjer->SetDataSet(m);
        btnLeggTilFraUtvalg->setText(QStringLiteral("Legg til fra utvalg..."));
    });
    // A line still being entered is thrown away, such as the one Execute starts with. This comes
    // before the search for existing lines, which should see finished lines only.
    if (Editing())
        m->Cancel();
    const int total = int(avdelinger.size() * varer.size());
    const int ikCol = m->FieldByName(QStringLiteral("Ik_ku_ID"))->Index();
    const int vaCol = m->FieldByName(QStringLiteral("Va_ID"))->Index();
    // Article numbers match without regard to case, so "ab1" counts as the same article as "AB1".
    // As each new line is posted before the next pair is tested, an article that occurs twice in
    // the selection is added once per department.
    const auto exists = [m, ikCol, vaCol](int ik, const QString& va) {
        for (int row = 0; row < m->RecordCount(); ++row)
            if (m->CellValue(row, ikCol).toInt() == ik && m->CellValue(row, vaCol).toString().compare(va, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    int done_ = 0;
    for (int ik : avdelinger) {
        for (const QString& va : varer) {
            if (!exists(ik, va)) {
                m->Append();
                // The department is set before the article: NewLine may have put in the default
                // department, and setting the article first would look up the stock for that one.
                m->FieldByName(QStringLiteral("Ik_ku_ID"))->SetValue(ik);
                m->FieldByName(QStringLiteral("Va_ID"))->SetValue(va);
                m->FieldByName(QStringLiteral("Beskrivelse"))->SetValue(merk);
                m->FieldByName(QStringLiteral("TilAntall"))->SetValue(0);
                m->Post();
            }
            // Pairs that already exist count as well, so the progress reaches 100. With 2
            // departments and 3 articles the caption goes 16, 33, 50, 66, 83, 100. The total
            // cannot be zero here, since the loop body needs one of each.
            ++done_;
            btnLeggTilFraUtvalg->setText(QStringLiteral("%1 prosent ...").arg(done_ * 100 / total));
            // Shows the new caption but holds back user input, so the button cannot be pressed
            // again halfway through.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
}

TfrmLagerjustering::~TfrmLagerjustering() = default;

bool TfrmLagerjustering::Editing() const
{
    const TDataSetState s = memLagerjusteringLinje->State();
    return s == TDataSetState::dsEdit || s == TDataSetState::dsInsert;
}

void TfrmLagerjustering::NewLine()
{
    // 0 means no default, and the department is then left empty for the user to choose.
    if (FDefaultLager != 0)
        memLagerjusteringLinje->FieldByName(QStringLiteral("Ik_ku_ID"))->SetValue(FDefaultLager);
}

void TfrmLagerjustering::SetDefaultLager(int ikKuId)
{
    FDefaultLager = ikKuId;
    // NewLine has already run for a line that is being entered, so that line must be given the
    // department here.
    if (Editing())
        memLagerjusteringLinje->FieldByName(QStringLiteral("Ik_ku_ID"))->SetValue(ikKuId);
}

void TfrmLagerjustering::SetDefaultVare(const QString& vaId)
{
    // The first article that is not empty stays; later calls change neither the default nor the
    // line.
    if (!FDefaultVare.isEmpty())
        return;
    FDefaultVare = vaId;
    if (Editing())
        memLagerjusteringLinje->FieldByName(QStringLiteral("Va_ID"))->SetValue(vaId);
}

// The current stock follows the department and article of a line.
void TfrmLagerjustering::LineChanged(TField* field)
{
    // FReading is set while this method writes FraAntall, so that its own change does not start
    // another lookup.
    if (FReading || !field)
        return;
    const QString name = field->FieldName().toLower();
    if (name != QLatin1String("ik_ku_id") && name != QLatin1String("va_id"))
        return;
    const int ik = memLagerjusteringLinje->FieldByName(QStringLiteral("Ik_ku_ID"))->AsInteger();
    const QString va = memLagerjusteringLinje->FieldByName(QStringLiteral("Va_ID"))->AsString();
    // A line needs both department and article before its stock can be looked up; until then
    // FraAntall is left as it is.
    if (ik == 0 || va.isEmpty())
        return;
    const QVariant stock = kStock.Value({{QStringLiteral("K"), ik}, {QStringLiteral("V"), va}});
    FReading = true;
    const auto done = qScopeGuard([this] { FReading = false; });
    memLagerjusteringLinje->FieldByName(QStringLiteral("FraAntall"))->SetAsCurrency(TCurrency::FromVariant(stock));
}

bool TfrmLagerjustering::Confirm()
{
    TDataSet* m = memLagerjusteringLinje;
    // Settles the line being edited, so that the values typed last are among the rows read below.
    m->CheckBrowseMode();
    const auto cell = [m](int row, const char* f) { return m->CellValue(row, m->FieldByName(QString::fromLatin1(f))->Index()); };
    QVector<TLagerjusteringLinje> lines;
    for (int row = 0; row < m->RecordCount(); ++row)
        lines.append({cell(row, "Ik_ku_ID").toInt(), cell(row, "Va_ID").toString(), JusteringsAntall(cell(row, "FraAntall")),
                      JusteringsAntall(cell(row, "TilAntall")), cell(row, "Beskrivelse").toString()});
    // With no lines, or a lone line whose TilAntall tests false, there is nothing to adjust: the
    // window may close without a question.
    if (lines.isEmpty() || (lines.size() == 1 && !lines.first().TilAntall))
        return true;
    if (Dialogs().Ask(TMsgDlgType::mtConfirmation,
                      QStringLiteral("Vil du  oppdatere beholdningene i henhold til disse \r\njusteringene?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrYes) != TModalResult::mrYes)
        return false;
    // Sorts the copy by department and then by article, ignoring case: (2, b), (1, C), (2, A)
    // become (1, C), (2, A), (2, b). Lines with equal keys keep their order, and the grid is not
    // affected.
    std::stable_sort(lines.begin(), lines.end(), [](const TLagerjusteringLinje& a, const TLagerjusteringLinje& b) {
        return a.Ik_Ku_ID != b.Ik_Ku_ID ? a.Ik_Ku_ID < b.Ik_Ku_ID : a.Va_ID.compare(b.Va_ID, Qt::CaseInsensitive) < 0;
    });
    try {
        LagLagerjustering(kMainConnection, lines, [](TJustertAntallSjekk sjekk, const TLagerjusteringLinje& linje) {
            const QString text = JustertAntallMelding(sjekk, linje);
            // An amount that is too large can only be aborted, while other findings are warnings
            // the user may accept with Yes. Abort is the default in both cases.
            if (sjekk == TJustertAntallSjekk::ForStort) {
                Dialogs().Ask(TMsgDlgType::mtError, text, {TModalResult::mrAbort}, TModalResult::mrAbort);
                return false;
            }
            return Dialogs().Ask(TMsgDlgType::mtWarning, text, {TModalResult::mrYes, TModalResult::mrAbort},
                                 TModalResult::mrAbort) == TModalResult::mrYes;
        });
    } catch (const EAbort&) {
        // An abort is passed on before the general handler can report it as an error; the OK
        // handler then does not close the window.
        throw;
    } catch (const std::exception& e) {
        // The lines stay in the window so that they can be corrected and confirmed again.
        ShowError(QStringLiteral("En feil oppstod. Ingen data er oppdatert (%1)").arg(ExceptionMessage(e)));
        return false;
    }
    return true;
}

bool TfrmLagerjustering::Execute(int ikKuId, const QString& vaId)
{
    std::unique_ptr<TfrmLagerjustering> form(CreateForm<TfrmLagerjustering>());
    // The line must exist before the defaults are set, because the two setters write into the line
    // being edited.
    form->memLagerjusteringLinje->Append();
    form->SetDefaultLager(ikKuId);
    form->SetDefaultVare(vaId);
    // Once the window shows, the adjusted stock of the line takes the focus.
    TfrmLagerjustering* shown = form.get();
    // The form is the timer's context object, so if it is destroyed within the second, the
    // callback is dropped and never uses a dead pointer.
    QTimer::singleShot(1000, shown, [shown] {
        TGridView* view = shown->ui->viewLinjer;
        if (!shown->isVisible() || !view->isEnabled())
            return;
        // RecNo counts from 1 and the view's records from 0, so the first line, RecNo 1, is record
        // 0.
        const int record = shown->memLagerjusteringLinje->RecNo() - 1;
        const QModelIndex index = view->RowsIndex(view->RowOfRecord(record), QStringLiteral("TilAntall"));
        view->setFocus();
        if (index.isValid())
            view->setCurrentIndex(view->model()->index(index.row(), index.column()));
    });
    return form->ShowModal() == TModalResult::mrOk;
}
