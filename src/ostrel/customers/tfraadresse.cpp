/*
 * Edits a customer's addresses in the memory dataset memAdresse, which the grid and its card view
 * show. LoadAddress copies the rows from the database, the dataset's events mark what the user
 * then changes, and Save checks the whole list, sends it in one statement and loads it again.
 * FLoading is shared by the event handlers: while it is set, filling the list asks nothing, looks
 * nothing up and marks nothing as changed. FInitial keeps the ids that were loaded, which Save
 * sends along with the edited rows.
 */
#include "tfraadresse.h"

#include "kundestatements.h"
#include "tfraadresserules.h"
#include "tfrmnyttpoststed.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcardview.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using ostrel::customers::TAdresseRad;

namespace {

// LoadAddress reads these columns by position, 0 for Adr_Id up to 13 for La_Navn, so a column
// added or moved here must be followed there. The left joins keep an address whose type, postcode
// or country is missing or unknown; an inner join would drop it from the list.
const TStatement kAdresser{
    {.Name = "Kundeadresse.Last",
     .SQL = "select a.Adr_Id, a.Adr_At_Id, t.At_Navn, a.Adr_Adresse1, a.Adr_Adresse2, a.Adr_Adresse3, a.Adr_Adresse4,\n"
            "  a.Adr_Adresse5, a.Adr_Adresse6, a.Adr_Adresse7, a.Adr_Po_Id, a.Adr_La_Id, p.Po_Navn, l.La_Navn\n"
            "from KundeAdresse k join Adresse a on a.Adr_Id = k.Kad_Adr_Id\n"
            "left join Adressetype t on t.At_Id = a.Adr_At_Id\n"
            "left join Poststed p on p.Po_ID = a.Adr_Po_Id and p.Po_La_ID = a.Adr_La_Id\n"
            "left join Land l on l.La_ID = a.Adr_La_Id\n"
            "where k.Kad_Ku_Id = :Ku order by a.Adr_Id",
     .Params = {{"Ku", TParamType::Integer}}}};
// Forrige is the list of ids from the last load and Rader the rows as they are now. An address the
// user deleted is in the first and not in the second, which is the only trace of it that is sent.
const TStatement kLagre{{.Name = "Kundeadresse.Lagre",
                         .SQL = "select dbo.LagreKundeadresser(:Ku, :Forrige, cast(:Rader as jsonb))",
                         .Params = {{"Ku", TParamType::Integer},
                                    {"Forrige", TParamType::IntegerArray},
                                    {"Rader", TParamType::Text}}}};

// In the order of the select above: LoadAddress pairs entry i with column 3 + i, and Save fills
// TAdresseRad::Linjer in the same order.
const char* const kLinjer[] = {"Adr_Adresse1", "Adr_Adresse2", "Adr_Adresse3", "Adr_Adresse4",
                               "Adr_Adresse5", "Adr_Adresse6", "Adr_Adresse7"};

} // namespace

TfraAddresse::TfraAddresse(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraAddresse"));
    const QList<TDataSet*> sets =
        BuildDataSets(this, {{.Name = "memAdresse"},
                             {.Name = "qryAdressetype", .SQL = "select At_Id, At_Navn from Adressetype order by At_Id"}});
    memAdresse = sets[0];
    qryAdressetype = sets[1];
    memAdresse->DeclareField(QStringLiteral("Adr_ID"), TFieldType::ftInteger);
    memAdresse->DeclareField(QStringLiteral("Adr_At_Id"), TFieldType::ftInteger);
    memAdresse->DeclareField(QStringLiteral("Adr_At_Navn"), TFieldType::ftString);
    for (const char* f : kLinjer)
        memAdresse->DeclareField(QString::fromLatin1(f), TFieldType::ftString);
    memAdresse->DeclareField(QStringLiteral("Adr_Po_Id"), TFieldType::ftString);
    memAdresse->DeclareField(QStringLiteral("Adr_Po_Navn"), TFieldType::ftString);
    memAdresse->DeclareField(QStringLiteral("Adr_La_Id"), TFieldType::ftString);
    memAdresse->DeclareField(QStringLiteral("Adr_La_Navn"), TFieldType::ftString);
    memAdresse->DeclareField(QStringLiteral("Modified"), TFieldType::ftBoolean);
    // Append also raises this event during a load, where the values come from the database
    // instead. For the user's own new address, -1 marks it as not yet saved.
    memAdresse->OnNewRecord = [this](TDataSet& d) {
        if (FLoading)
            return;
        d.FieldByName(QStringLiteral("Adr_ID"))->SetValue(-1);
        d.FieldByName(QStringLiteral("Adr_La_Id"))->SetValue(QStringLiteral("NO"));
    };
    // Modified ends up as "endret" in the saved JSON. Rows posted by LoadAddress must keep their
    // false, or every address would be sent as changed.
    memAdresse->BeforePost = [this](TDataSet& d) {
        if (!FLoading)
            d.FieldByName(QStringLiteral("Modified"))->SetValue(true);
    };
    memAdresse->AfterPost = [this](TDataSet&) { Changed(); };
    // Runs before the row is gone, so Abort leaves the address in the list and AfterDelete is not
    // reached.
    memAdresse->BeforeDelete = [this](TDataSet&) {
        if (!FLoading && !Confirm(QStringLiteral("Vil du fjerne denne adressen?"), TModalResult::mrNo))
            Abort();
    };
    memAdresse->AfterDelete = [this](TDataSet&) { Changed(); };
    // Adr_At_Navn is a copy of the type's name kept on the address row, since the column shows
    // that text rather than the id. It has to follow each change of type, and becomes empty when
    // the type is cleared or not found.
    memAdresse->FieldByName(QStringLiteral("Adr_At_Id"))->OnChange = [this](TField& f) {
        if (FLoading)
            return;
        QString name;
        if (!f.Value().isNull() && qryAdressetype->Active()
            && qryAdressetype->Locate(QStringLiteral("At_Id"), f.Value()))
            name = qryAdressetype->FieldByName(QStringLiteral("At_Navn"))->AsString();
        memAdresse->FieldByName(QStringLiteral("Adr_At_Navn"))->SetValue(name);
    };
    // A postcode is looked up together with its country, so a change in either one has to find the
    // name again.
    memAdresse->FieldByName(QStringLiteral("Adr_Po_Id"))->OnChange = [this](TField&) { LookupPoststed(); };
    memAdresse->FieldByName(QStringLiteral("Adr_La_Id"))->OnChange = [this](TField&) { LookupPoststed(); };

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Registrerte adresser:"), this);
    label->setObjectName(QStringLiteral("lblRegistrerte"));
    top->addWidget(label);
    top->addStretch();
    btnNyttPoststed = new QPushButton(QStringLiteral("Nytt poststed..."), this);
    btnNyttPoststed->setObjectName(QStringLiteral("btnNyttPoststed"));
    top->addWidget(btnNyttPoststed);
    layout->addLayout(top);
    auto* grid = new TGrid(this, QStringLiteral("grdAdresse"));
    viewAdresse = grid->AddView(QStringLiteral("viewAdresse"));
    viewAdresse->SetGridMode(false);
    viewAdresse->AddColumns({{"Adr_At_Id", "Adressetype"},
                             {"Adr_Adresse1", "Adresse 1"},
                             {"Adr_Adresse2", "Adresse 2"},
                             {"Adr_Adresse3", "Adresse 3"},
                             {"Adr_Adresse4", "Adresse 4"},
                             {"Adr_Adresse5", "Adresse 5"},
                             {"Adr_Adresse6", "E-post"},
                             {"Adr_Adresse7", "Telefon"},
                             {"Adr_Po_Id", "Postnummer"},
                             {"Adr_Po_Navn", "Poststed"},
                             {"Adr_La_Id", "Land"}},
                            true);
    // The place name is derived from postcode and country, so it is not typed here; Save does not
    // send it either.
    viewAdresse->ColumnByFieldName(QStringLiteral("Adr_Po_Navn"))->SetEditing(false);
    // Fetched when the column asks for its choices, so the query may still be closed. Cells 0 and
    // 1 are At_Id and At_Navn, in the order of the query's select.
    viewAdresse->ColumnByFieldName(QStringLiteral("Adr_At_Id"))->LookupItems = [this] {
        QList<std::pair<QVariant, QString>> items;
        if (!qryAdressetype->Active())
            qryAdressetype->Open();
        for (int r = 0; r < qryAdressetype->RecordCount(); ++r)
            items.append({qryAdressetype->CellValue(r, 0), qryAdressetype->CellValue(r, 1).toString()});
        return items;
    };
    viewAdresse->ColumnByFieldName(QStringLiteral("Adr_At_Id"))->OnGetDisplayText = [this](const QVariant& v) {
        return v.isNull() ? QString() : memAdresse->FieldByName(QStringLiteral("Adr_At_Navn"))->AsString();
    };
    viewAdresse->SetDataSet(memAdresse);
    viewCard = grid->AddCardView(QStringLiteral("viewCard"), viewAdresse);
    layout->addWidget(grid, 1);
    connect(btnNyttPoststed, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { NyttPoststed(); }));
}

void TfraAddresse::LoadAddress(int Ku_Id)
{
    FLoading = true;
    // The guard lowers the flag on every way out. If it stayed up after a failed query, later
    // edits would no longer be noticed as changes.
    const auto done = qScopeGuard([this] { FLoading = false; });
    FKuId = Ku_Id;
    if (!qryAdressetype->Active())
        qryAdressetype->Open();
    memAdresse->Close();
    memAdresse->Open();
    QList<int> ids;
    const std::unique_ptr<TDataSet> rows = kAdresser.Open({{QStringLiteral("Ku"), Ku_Id}});
    for (int r = 0; r < rows->RecordCount(); ++r) {
        memAdresse->Append();
        const auto set = [&](const char* field, int col) {
            memAdresse->FieldByName(QString::fromLatin1(field))->SetValue(rows->CellValue(r, col));
        };
        set("Adr_ID", 0);
        set("Adr_At_Id", 1);
        set("Adr_At_Navn", 2);
        // The seven lines take columns 3 to 9: i = 0 reads column 3 and i = 6 reads column 9, just
        // before the postcode in column 10.
        for (int i = 0; i < 7; ++i)
            set(kLinjer[i], 3 + i);
        set("Adr_Po_Id", 10);
        set("Adr_La_Id", 11);
        set("Adr_Po_Navn", 12);
        set("Adr_La_Navn", 13);
        memAdresse->FieldByName(QStringLiteral("Modified"))->SetValue(false);
        memAdresse->Post();
        ids << rows->CellValue(r, 0).toInt();
    }
    // A customer without addresses gives {-1}, not an empty list; -1 is also the id of an unsaved
    // row, so it names no loaded address.
    FInitial = ids.isEmpty() ? QList<int>{-1} : ids;
    memAdresse->First();
    FDirty = false;
}

void TfraAddresse::Save()
{
    // An address still being typed is posted first, so that it is among the rows read below with
    // Modified set.
    if (memAdresse->State() != TDataSetState::dsBrowse)
        memAdresse->Post();
    QList<TAdresseRad> rows;
    for (int r = 0; r < memAdresse->RecordCount(); ++r) {
        const auto cell = [&](const char* field) {
            return memAdresse->CellValue(r, memAdresse->FieldByName(QString::fromLatin1(field))->Index());
        };
        TAdresseRad row;
        // A missing id counts as unsaved, just like the -1 set on a new record.
        row.Id = cell("Adr_ID").isNull() ? -1 : cell("Adr_ID").toInt();
        row.Endret = cell("Modified").toBool();
        row.Type = cell("Adr_At_Id");
        for (const char* f : kLinjer)
            row.Linjer << cell(f).toString();
        row.Po = cell("Adr_Po_Id").toString();
        row.La = cell("Adr_La_Id").toString();
        rows << row;
    }
    const QString fault = ostrel::customers::AdresseFeil(rows);
    // Thrown before anything is written, so the list, FDirty and FInitial stay as they were and
    // the user can correct the address and save again.
    if (!fault.isEmpty())
        throw Exception(fault);
    kLagre.Exec({{QStringLiteral("Ku"), FKuId},
                 {QStringLiteral("Forrige"), QVariant::fromValue(FInitial)},
                 {QStringLiteral("Rader"), QString::fromUtf8(ostrel::customers::AdresseJson(rows))}});
    // Reloading gives the new addresses their ids in place of -1, clears the Modified marks and
    // renews FInitial for the next save.
    LoadAddress(FKuId);
}

void TfraAddresse::NyttPoststed()
{
    TfrmNyttpoststed dialog(this);
    // The dialog starts with the country of the current address, or with Norway when the list is
    // empty and there is no address to ask.
    const QString la = memAdresse->RecordCount() > 0 ? memAdresse->FieldByName(QStringLiteral("Adr_La_Id"))->AsString()
                                                     : QStringLiteral("NO");
    if (!dialog.Execute(la))
        return;
    // An empty list gets a first address to hold the postcode. A record already being edited or
    // inserted is left in that state, so what the user has typed in it is kept.
    if (memAdresse->RecordCount() == 0)
        memAdresse->Append();
    else if (memAdresse->State() == TDataSetState::dsBrowse)
        memAdresse->Edit();
    // Each of the two values triggers a look-up of the place name. The one after the country still
    // sees the old postcode; the one after the postcode sees the new pair and decides the name.
    memAdresse->FieldByName(QStringLiteral("Adr_La_Id"))->SetValue(dialog.LaId());
    memAdresse->FieldByName(QStringLiteral("Adr_Po_Id"))->SetValue(dialog.PoId());
    memAdresse->Post();
}

void TfraAddresse::Changed()
{
    if (FLoading)
        return;
    // The flag is set before the callback, so a host that asks IsDirty() from OnChange gets true.
    FDirty = true;
    if (OnChange)
        OnChange();
}

void TfraAddresse::LookupPoststed()
{
    if (FLoading)
        return;
    const QString po = memAdresse->FieldByName(QStringLiteral("Adr_Po_Id"))->AsString().trimmed();
    const QString la = memAdresse->FieldByName(QStringLiteral("Adr_La_Id"))->AsString().trimmed();
    // No match gives a null value, and the name is then emptied so that the previous place does
    // not stay beside the new postcode.
    const QVariant name = ostrel::customers::kPoststedNavn.Value({{QStringLiteral("Po"), po}, {QStringLiteral("La"), la}});
    memAdresse->FieldByName(QStringLiteral("Adr_Po_Navn"))->SetValue(name.isNull() ? QString() : name.toString());
}
