/*
 * Pairs a picture box bound to one dataset column with a page that edits symbols and their
 * categories. TPictureBox redraws from the column when its dataset signals a change, while its
 * menu and the Delete key write to the column through LoadFile and Clear, so the dataset, not the
 * box, holds the picture. A changed picture stays in the row being edited; nothing here posts it.
 * TfraSymbol keeps the dataset of the front tab in FMainDataSet and passes a change of tab on to
 * the host.
 */
#include "tfrasymbol.h"

#include "settingsfields.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/exception.h"
#include "core/ui/eventguard.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace ostrel::settings;

// --- the picture box -------------------------------------------------------------------------

TPictureBox::TPictureBox(QWidget* parent, const QString& name, TDataSet* dataSet, const QString& field)
    : QLabel(parent), FDataSet(dataSet), FField(field)
{
    setObjectName(name);
    // A QLabel takes no focus by default, and without focus the Delete key would not reach
    // keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::Box);
    setMinimumSize(96, 96);
    setAlignment(Qt::AlignCenter);
    connect(dataSet, &TDataSet::currentChanged, this, [this] { Show(); });
    connect(dataSet, &TDataSet::recordChanged, this, [this] { Show(); });
    // Leaving the edit state, as when a change is cancelled, can bring back the old picture, so
    // the state is watched too.
    connect(dataSet, &TDataSet::stateChanged, this, [this] { Show(); });
}

void TPictureBox::Show()
{
    QPixmap picture;
    if (FDataSet && FDataSet->Active() && !FDataSet->IsEmpty())
        picture.loadFromData(FDataSet->FieldByName(FField)->AsBytes());
    // An empty column or bytes Qt cannot decode give a null pixmap and a blank box. Otherwise the
    // picture is fitted to the box, at most 256 a side: a 300 by 120 box gives a limit of 256 by
    // 120, so a 512 by 512 picture is drawn at 120 by 120.
    if (picture.isNull())
        setPixmap(QPixmap());
    else
        setPixmap(picture.scaled(size().boundedTo(QSize(256, 256)), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TPictureBox::LoadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Klarte ikke å lese bildet %1: %2").arg(path, file.errorString()));
    const QByteArray data = file.readAll();
    // Decoding is a test here; the pixmap is dropped and the file's own bytes are stored, in full
    // size. Both checks come before Edit, so a file that fails leaves the row as it was.
    if (QPixmap().loadFromData(data) == false)
        throw Exception(QStringLiteral("Filen %1 er ikke et bilde.").arg(path));
    if (FDataSet->State() == TDataSetState::dsBrowse)
        FDataSet->Edit();
    FDataSet->FieldByName(FField)->SetValue(data);
}

void TPictureBox::Clear()
{
    if (!FDataSet || !FDataSet->Active() || FDataSet->IsEmpty())
        return;
    if (FDataSet->State() == TDataSetState::dsBrowse)
        FDataSet->Edit();
    FDataSet->FieldByName(FField)->Clear();
}

void TPictureBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        ostrel::ui::RunGuarded([this] { Clear(); });
        // Returning without the base call keeps the key accepted, so Delete does not travel on to
        // the parent widget.
        return;
    }
    QLabel::keyPressEvent(event);
}

void TPictureBox::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* load = menu.addAction(QStringLiteral("Hent bilde..."));
    QAction* clear = menu.addAction(QStringLiteral("Fjern bilde"));
    // exec waits until the menu closes and returns null when nothing was chosen, which matches
    // neither branch below.
    QAction* chosen = menu.exec(event->globalPos());
    ostrel::ui::RunGuarded([&] {
        if (chosen == load) {
            const QString path = ostrel::ui::ChooseFile(window(), QString());
            if (!path.isEmpty())
                LoadFile(path);
        } else if (chosen == clear) {
            Clear();
        }
    });
}

// --- the frame -------------------------------------------------------------------------------

TfraSymbol::TfraSymbol(QWidget* parent) : TfraGeneric(parent)
{
    const QList<TDataSet*> sets = BuildDataSets(
        this, {{.Name = QStringLiteral("tblSymbolkategori"),
                .SQL = QStringLiteral("select Syk_Id, Syk_Navn from dbo.Symbolkategori order by Syk_Id"),
                .UpdatingTable = QStringLiteral("dbo.Symbolkategori"),
                .KeyFields = {QStringLiteral("Syk_Id")}},
               {.Name = QStringLiteral("tblSymbol"),
                .SQL = QStringLiteral("select * from dbo.Symbol order by Sym_Id"),
                .UpdatingTable = QStringLiteral("dbo.Symbol"),
                .KeyFields = {QStringLiteral("Sym_Id")}}});
    tblSymbolkategori = sets[0];
    tblSymbol = sets[1];
    FMainDataSet = tblSymbol;

    auto* layout = new QVBoxLayout(this);
    pcSymbol = new QTabWidget(this);
    pcSymbol->setObjectName(QStringLiteral("pcSymbol"));
    layout->addWidget(pcSymbol);

    QWidget* symbols = AddTabPage(pcSymbol, QStringLiteral("tsSymboler"), QStringLiteral("Symboler"));
    QVBoxLayout* symbolsLayout = PageLayout(symbols);
    symbolsLayout->addWidget(new QLabel(QStringLiteral("Opprett Symboler. Varer kan kobles til symbol."), symbols));
    // The three columns are read-only, as symbols are edited in the form below; categories have no
    // form, so their name is edited in the grid.
    AddGrid(symbols, symbolsLayout, QStringLiteral("Symbol"), QStringLiteral("tblSymbol"),
            {{QStringLiteral("Sym_Id"), QStringLiteral("Id"), true},
             {QStringLiteral("Sym_Syk_Id"), QStringLiteral("Kategori"), true},
             {QStringLiteral("Sym_Navn"), QStringLiteral("Navn"), true}});
    TFieldForm f(symbols, symbolsLayout, QStringLiteral("tblSymbol"));
    f.Text(QStringLiteral("Sym_Id"), QStringLiteral("Id"))->setReadOnly(true);
    f.Lookup(QStringLiteral("Sym_Syk_Id"), QStringLiteral("Kategori"), QStringLiteral("Symbolkategori"));
    f.Text(QStringLiteral("Sym_Navn"), QStringLiteral("Navn"));
    f.File(QStringLiteral("Sym_Filnavn"), QStringLiteral("Filnavn"));
    imgSym_Bilde = new TPictureBox(f.Panel(), QStringLiteral("imgSym_Bilde"), tblSymbol, QStringLiteral("Sym_Bilde"));
    f.Row(QStringLiteral("Bilde"), imgSym_Bilde, QStringLiteral("Sym_Bilde"));
    f.Note(QStringLiteral("Merk! Bildet (symbolet) som du leser inn i denne boksen lagres i databasen, og er ikke knyttet "
                          "til filen som du oppgir som filnavn.. Høyreklikk i boksen for å velge fil som skal lese inn i "
                          "databasen."));

    QWidget* categories = AddTabPage(pcSymbol, QStringLiteral("tsSymbolkategorier"), QStringLiteral("Symbolkategorier"));
    QVBoxLayout* categoriesLayout = PageLayout(categories);
    AddGrid(categories, categoriesLayout, QStringLiteral("Symbolkategori"), QStringLiteral("tblSymbolkategori"),
            {{QStringLiteral("Syk_Id"), QStringLiteral("Id"), true}, {QStringLiteral("Syk_Navn"), QStringLiteral("Navn")}});

    connect(pcSymbol, &QTabWidget::currentChanged, this, ostrel::ui::Guarded([this] {
                // Index 0 is the symbols page because it is added first; reordering the pages
                // would swap the two datasets.
                FMainDataSet = pcSymbol->currentIndex() == 0 ? tblSymbol : tblSymbolkategori;
                SetHostMainDataSet(this, FMainDataSet);
            }));
}

void TfraSymbol::Execute()
{
    // Both sets are opened whichever tab is in front, so a tab change needs no opening of its own.
    TDataSet::OpenAll({tblSymbolkategori, tblSymbol});
}
