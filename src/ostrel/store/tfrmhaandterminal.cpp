#include "tfrmhaandterminal.h"

#include "tfrmbestillfrahaandterminal.h"
#include "tfrmhaandterminalvelgvare.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/shellservice.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QPointer>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <memory>

using namespace ostrel::store;
using ostrel::ui::Guarded;

namespace {

const QString kSettingsGroup = QStringLiteral("Windows/TfrmHaandTerminal");
// A quantity above this is rather a barcode scanned into the quantity: it is asked about.
constexpr double kHoytAntall = 10000000;

QPushButton* Button(QWidget* owner, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, owner);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

TfrmHaandTerminal::TfrmHaandTerminal()
{
    setObjectName(QStringLiteral("frmHaandTerminal"));
    setWindowTitle(QStringLiteral("Håndterminal"));
    memData = new TDataSet(this, QStringLiteral("memData"));
    const struct {
        const char* Name;
        TFieldType Type;
        const char* Label;
    } felter[] = {{"Terminal_Va_Id", TFieldType::ftString, "Scannet nr."}, {"Va_Id", TFieldType::ftString, "Varenr."},
                  {"Va_Navn", TFieldType::ftString, "Varenavn"},           {"Antall", TFieldType::ftFloat, "Antall"},
                  {"Lev_Va_Id", TFieldType::ftString, "Leverandørens varenr."}};
    for (const auto& f : felter)
        memData->DeclareField(QString::fromLatin1(f.Name), f.Type)->DisplayLabel = QString::fromUtf8(f.Label);
    memData->DeclareField(QStringLiteral("Antall"))->DisplayFormat = QStringLiteral("#,##0.###");
    for (const char* f : {"Va_Navn", "Lev_Va_Id"})
        memData->DeclareField(QString::fromLatin1(f))->ReadOnly = true;
    memData->DeclareField(QStringLiteral("Va_Id"))->OnChange = [this](TField&) { ResolveArticle(); };
    memData->OnNewRecord = [](TDataSet& d) { d.FieldByName(QStringLiteral("Antall"))->SetValue(0.0); };
    memData->BeforePost = [](TDataSet& d) {
        if (std::fabs(d.FieldByName(QStringLiteral("Antall"))->AsFloat()) > kHoytAntall &&
            !Confirm(QStringLiteral("Du prøver å registrere et meget høyt antall. Er dette korrekt?")))
            Abort();
    };
    memData->Open();

    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    tsData = new QWidget(pcMain);
    tsData->setObjectName(QStringLiteral("tsData"));
    tsInnstillinger = new QWidget(pcMain);
    tsInnstillinger->setObjectName(QStringLiteral("tsInnstillinger"));
    pcMain->addTab(tsData, QStringLiteral("Data"));
    pcMain->addTab(tsInnstillinger, QStringLiteral("Innstillinger"));

    auto* data = new QVBoxLayout(tsData);
    auto* tekst = new QLabel(QStringLiteral("Data som er innsamlet med håndterminalen hentes inn i dette vinduet. Du kan redigere dataene "
                                            "før du overfører de til f.eks. en varetelling, varebestilling e.l."),
                             tsData);
    tekst->setObjectName(QStringLiteral("lblTekst"));
    tekst->setWordWrap(true);
    data->addWidget(tekst);
    auto* funksjoner = new QGroupBox(QStringLiteral("Funksjoner"), tsData);
    funksjoner->setObjectName(QStringLiteral("gbFunksjoner"));
    auto* knapper = new QHBoxLayout(funksjoner);
    lblTransferMethodFolder = new QLabel(QStringLiteral("Oppgi katalog i faneark Innstillinger."), funksjoner);
    lblTransferMethodFolder->setObjectName(QStringLiteral("lblTransferMethodFolder"));
    btnReadFromTerminal = Button(funksjoner, "btnReadFromTerminal", QStringLiteral("Les data fra håndterminalen"));
    cxButton1 = Button(funksjoner, "cxButton1", QStringLiteral("Mottak varer..."));
    btnAggregatePerSKU = Button(funksjoner, "btnAggregatePerSKU", QStringLiteral("Samle like varenr"));
    btnSlett = Button(funksjoner, "btnSlett", QStringLiteral("Slett innhold"));
    for (QWidget* w : {static_cast<QWidget*>(lblTransferMethodFolder), static_cast<QWidget*>(btnReadFromTerminal),
                       static_cast<QWidget*>(cxButton1), static_cast<QWidget*>(btnAggregatePerSKU), static_cast<QWidget*>(btnSlett)})
        knapper->addWidget(w);
    knapper->addStretch();
    data->addWidget(funksjoner);

    grdMain = new TGrid(tsData, QStringLiteral("grdMain"));
    viewMain = grdMain->AddView(QStringLiteral("viewMain"));
    viewMain->SetDataSet(memData);
    viewMain->AddColumns({{"Terminal_Va_Id", "Scannet nr."},
                          {"Va_Id", "Varenr."},
                          {"Va_Navn", "Varenavn"},
                          {"Antall", "Antall"},
                          {"Lev_Va_Id", "Leverandørens varenr."}},
                         true);
    if (TGridColumn* antall = viewMain->ColumnByFieldName(QStringLiteral("Antall")))
        antall->SetSummary(TGridColumn::skSum);
    // Further lines are keyed in below the last one.
    viewMain->SetAppendPastLastRow(true);
    viewMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    viewMain->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lblIngenData = new QLabel(QStringLiteral("<Ingen data>"), viewMain->viewport());
    lblIngenData->setObjectName(QStringLiteral("lblIngenData"));
    lblIngenData->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblIngenData->move(8, 8);
    miSlettLinjer = new QAction(QStringLiteral("Slett merkede linjer"), viewMain);
    miSlettLinjer->setObjectName(QStringLiteral("miSlettLinjer"));
    viewMain->addAction(miSlettLinjer);
    viewMain->setContextMenuPolicy(Qt::ActionsContextMenu);
    data->addWidget(grdMain, 1);
    lblStatus = new QLabel(tsData);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    data->addWidget(lblStatus);

    auto* innstillinger = new QVBoxLayout(tsInnstillinger);
    innstillinger->addWidget(new QLabel(QStringLiteral("Oppgi plassering hvor data skal leses fra og til (ved filmetode):"), tsInnstillinger));
    auto* sti = new QHBoxLayout;
    edtPath = new QLineEdit(tsInnstillinger);
    edtPath->setObjectName(QStringLiteral("edtPath"));
    btnVelgKatalog = Button(tsInnstillinger, "btnVelgKatalog", QStringLiteral("..."));
    sti->addWidget(edtPath, 1);
    sti->addWidget(btnVelgKatalog);
    innstillinger->addLayout(sti);
    innstillinger->addStretch();
    BodyLayout()->addWidget(pcMain, 1);

    connect(btnReadFromTerminal, &QPushButton::clicked, this, Guarded([this] { LesFraTerminal(); }));
    connect(cxButton1, &QPushButton::clicked, this, Guarded([this] { MottakVarer(); }));
    connect(btnAggregatePerSKU, &QPushButton::clicked, this, Guarded([this] { SamleLikeVarenr(); }));
    connect(btnSlett, &QPushButton::clicked, this, Guarded([this] { SlettInnhold(); }));
    connect(miSlettLinjer, &QAction::triggered, this, Guarded([this] { SlettMerkedeLinjer(); }));
    connect(btnVelgKatalog, &QPushButton::clicked, this, Guarded([this] {
                if (const auto folder = ostrel::ui::Shell().ExistingFolder(this, QStringLiteral("Velg katalog")))
                    SettKatalog(*folder);
            }));
    connect(memData, &TDataSet::dataReset, this, [this] { UpdateCommands(); });
    connect(memData, &TDataSet::rowInserted, this, [this] { UpdateCommands(); });
    connect(memData, &TDataSet::rowRemoved, this, [this] { UpdateCommands(); });
    UpdateCommands();
}

TfrmHaandTerminal::~TfrmHaandTerminal() = default;

void TfrmHaandTerminal::FormCreate()
{
    if (IsCreated())
        return;
    TfrmGenericMDIForm::FormCreate();
    ReadSettings();
    FLoading = true;
    const auto done = qScopeGuard([this] { FLoading = false; });
    const auto frozen = Frozen();
    if (Filer.HarArbeidskopi()) {
        // The rows as they were left, names and numbers included: nothing is looked up again.
        SettLinjer(Filer.LesArbeidskopi());
    } else if (QFile::exists(Filer.DataFileName())) {
        LesInn(Filer.LesData());
    }
    UpdateCommands();
}

void TfrmHaandTerminal::FormClose()
{
    if (!FSaved) {
        FSaved = true;
        memData->CheckBrowseMode();
        Filer.LagreArbeidskopi(Linjer(), QDateTime::currentDateTime());
        WriteSettings();
    }
    TfrmGenericMDIForm::FormClose();
}

void TfrmHaandTerminal::ReadSettings()
{
    if (!dmDataModul)
        return;
    QSettings& reg = dmDataModul->OstrelRegistry();
    edtPath->setText(reg.value(kSettingsGroup + QStringLiteral("/Path")).toString());
}

void TfrmHaandTerminal::WriteSettings()
{
    if (dmDataModul)
        dmDataModul->OstrelRegistry().setValue(kSettingsGroup + QStringLiteral("/Path"), edtPath->text());
}

QString TfrmHaandTerminal::Katalog() const
{
    return edtPath->text();
}

void TfrmHaandTerminal::SettKatalog(const QString& path)
{
    edtPath->setText(path);
    WriteSettings();
}

std::shared_ptr<void> TfrmHaandTerminal::Frozen()
{
    viewMain->setUpdatesEnabled(false);
    return std::shared_ptr<void>(nullptr, [view = QPointer<QWidget>(viewMain)](void*) {
        if (view)
            view->setUpdatesEnabled(true);
    });
}

void TfrmHaandTerminal::SetStatus(const QString& text)
{
    lblStatus->setText(text);
}

QString TfrmHaandTerminal::Statustekst() const
{
    return lblStatus->text();
}

void TfrmHaandTerminal::UpdateCommands()
{
    const bool rows = memData->Active() && !memData->IsEmpty();
    lblIngenData->setVisible(!rows);
    lblIngenData->adjustSize();
    cxButton1->setEnabled(rows);
    miSlettLinjer->setEnabled(rows);
}

void TfrmHaandTerminal::SetComputed(const char* field, const QVariant& value)
{
    TField* f = memData->FieldByName(QString::fromLatin1(field));
    f->ReadOnly = false;
    const auto back = qScopeGuard([f] { f->ReadOnly = true; });
    f->SetValue(value);
}

void TfrmHaandTerminal::ResolveArticle()
{
    const TVareNavn v = VareNavn(memData->FieldByName(QStringLiteral("Va_Id"))->AsString());
    SetComputed("Va_Navn", v.Funnet ? QVariant(v.Va_Navn) : QVariant());
    SetComputed("Lev_Va_Id", v.Lev_Va_Id.isEmpty() ? QVariant() : QVariant(v.Lev_Va_Id));
}

QList<TTerminalLinje> TfrmHaandTerminal::Linjer() const
{
    QList<TTerminalLinje> linjer;
    const auto col = [this](const char* n) { return memData->FieldByName(QString::fromLatin1(n))->Index(); };
    const int t = col("Terminal_Va_Id"), va = col("Va_Id"), navn = col("Va_Navn"), antall = col("Antall"), lev = col("Lev_Va_Id");
    for (int r = 0; r < memData->RecordCount(); ++r)
        linjer.append({memData->CellValue(r, t).toString(), memData->CellValue(r, va).toString(), memData->CellValue(r, navn).toString(),
                       memData->CellValue(r, antall).toDouble(), memData->CellValue(r, lev).toString()});
    return linjer;
}

void TfrmHaandTerminal::SettLinjer(const QList<TTerminalLinje>& linjer)
{
    memData->Close();
    memData->Open();
    const auto va = memData->FieldByName(QStringLiteral("Va_Id"));
    const auto onChange = std::exchange(va->OnChange, nullptr);
    const auto back = qScopeGuard([va, onChange] { va->OnChange = onChange; });
    for (const TTerminalLinje& l : linjer) {
        memData->Append();
        memData->FieldByName(QStringLiteral("Terminal_Va_Id"))->SetValue(l.Terminal_Va_Id);
        va->SetValue(l.Va_Id);
        SetComputed("Va_Navn", l.Va_Navn);
        memData->FieldByName(QStringLiteral("Antall"))->SetValue(l.Antall);
        SetComputed("Lev_Va_Id", l.Lev_Va_Id);
        memData->Post();
    }
    memData->First();
    UpdateCommands();
}

std::optional<TVareValg> TfrmHaandTerminal::Velg(const QList<TVareValg>& valg)
{
    if (VelgVare)
        return VelgVare(valg);
    if (!FVelgVare)
        FVelgVare = new TfrmHaandTerminalVelgVare(this);
    return FVelgVare->Velg(valg);
}

bool TfrmHaandTerminal::LesInn(const TDataFil& fil)
{
    memData->Close();
    memData->Open();
    const int total = std::max(1, fil.AntallLinjer);
    int i = 0;
    for (const TScannetLinje& s : fil.Linjer) {
        memData->Append();
        memData->FieldByName(QStringLiteral("Terminal_Va_Id"))->SetValue(s.Nummer);
        memData->FieldByName(QStringLiteral("Antall"))->SetValue(s.Antall);
        const QList<TVareValg> valg = FinnVarer(s.Nummer);
        std::optional<TVareValg> vare;
        if (valg.size() == 1)
            vare = valg.first();
        else if (valg.size() > 1)
            vare = Velg(valg);
        if (vare)
            memData->FieldByName(QStringLiteral("Va_Id"))->SetValue(vare->Varenummer);
        if (i % 10 == 0) {
            SetStatus(QStringLiteral("Leser data fra fil (%1 prosent fullført)").arg(i * 100 / total));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        memData->Post();
        ++i;
    }
    memData->First();
    UpdateCommands();
    if (fil.Feil)
        return false;
    SetStatus(QStringLiteral("Fullført innlesing fra fil"));
    return true;
}

void TfrmHaandTerminal::LesFraTerminal()
{
    memData->CheckBrowseMode();
    if (!memData->IsEmpty() && !Confirm(QStringLiteral("Vil du hente data og overskrive det du har på skjermen?")))
        return;
    const QString kilde = THaandTerminalFiler::InDir(Katalog()) + QStringLiteral("data.txt");
    if (!QFile::exists(kilde))
        throw Exception(QStringLiteral("Filen %1 finnes ikke").arg(QDir::toNativeSeparators(kilde)));
    SetStatus(QStringLiteral("Kobler til terminalen..."));
    SetStatus(QStringLiteral("Ser etter fil i mappe..."));
    // Any failure from here leaves only the status: the fetched file stays for the next try.
    try {
        Filer.HentFraKatalog(Katalog(), QDateTime::currentDateTime());
        const auto frozen = Frozen();
        if (!LesInn(Filer.LesData()))
            throw Exception(QStringLiteral("Klarte ikke å hente data fra terminalen"));
        Filer.SlettArbeidskopi();
        SetStatus(QStringLiteral("Data hentet fra terminalen (%1 linjer)").arg(memData->RecordCount()));
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        UpdateCommands();
        SetStatus(QStringLiteral("Klarte ikke å hente data fra terminalen"));
    }
}

void TfrmHaandTerminal::SamleLikeVarenr()
{
    memData->CheckBrowseMode();
    if (!Confirm(QStringLiteral("Vil du samle like varenummer slik at du får en linje pr. varenummer (antallet summeres)?")))
        Abort();
    const QList<TTerminalLinje> for_ = Linjer();
    try {
        QList<TTerminalLinje> samlet = ostrel::store::SamleLikeVarenr(for_);
        for (TTerminalLinje& l : samlet) {
            const TVareNavn v = VareNavn(l.Va_Id);
            l.Va_Navn = v.Va_Navn;
            l.Lev_Va_Id = v.Lev_Va_Id;
        }
        SettLinjer(samlet);
    } catch (const std::exception& e) {
        SettLinjer(for_);
        ShowWarning(QStringLiteral("En feil oppstod ved aggregering. Dataene dine er uendret. (%1)").arg(ExceptionMessage(e)));
    }
}

void TfrmHaandTerminal::SlettInnhold()
{
    memData->CheckBrowseMode();
    if (memData->IsEmpty())
        throw Exception(QStringLiteral("Det er ingen data i listen"));
    if (Confirm(QStringLiteral("Vil du slette innholdet i listen (%1 poster)").arg(memData->RecordCount())))
        SettLinjer({});
}

void TfrmHaandTerminal::SlettMerkedeLinjer()
{
    memData->CheckBrowseMode();
    QList<int> rader = viewMain->SelectedRecords();
    if (rader.isEmpty() && !memData->IsEmpty())
        rader = {memData->RecNo() - 1};
    if (rader.isEmpty() ||
        !Confirm(QStringLiteral("Vil du slette de merkede linjene (%1 poster)?").arg(rader.size())))
        return;
    std::sort(rader.begin(), rader.end(), std::greater<int>());
    for (int r : rader) {
        memData->SetRecNo(r + 1);
        memData->Delete();
    }
    UpdateCommands();
}

void TfrmHaandTerminal::MottakVarer()
{
    memData->CheckBrowseMode();
    std::unique_ptr<TfrmBestillFraHaandTerminal> dlg(CreateForm<TfrmBestillFraHaandTerminal>(this));
    dlg->Execute();
}

QList<THandTerminalLine> TfrmHaandTerminal::ScannedLines() const
{
    QList<THandTerminalLine> linjer;
    for (const TTerminalLinje& l : Linjer())
        linjer.append({l.Va_Id.trimmed(), l.Antall});
    return linjer;
}

int TfrmHaandTerminal::LineCount() const
{
    return memData->Active() ? memData->RecordCount() : 0;
}

bool TfrmHaandTerminal::CheckData()
{
    memData->CheckBrowseMode();
    const std::optional<int> uten = ForsteLinjeUtenVarenr(Linjer());
    if (uten) {
        memData->SetRecNo(*uten + 1);
        if (!Confirm(QStringLiteral("Varelinjer uten varenr. blir ikke med. Fortsett likevel?")))
            return false;
    }
    memData->First();
    return true;
}

bool TfrmHaandTerminal::DeleteData(bool confirmation)
{
    if (confirmation && !Confirm(QStringLiteral("Vil du slette alle dataene du har på skjermen?")))
        return false;
    if (memData->State() != TDataSetState::dsBrowse && memData->Active())
        memData->Cancel();
    Filer.SlettFiler();
    SettLinjer({});
    return true;
}

void TfrmHaandTerminal::BringToFront()
{
    BringRecordWindowToFront(this);
}
