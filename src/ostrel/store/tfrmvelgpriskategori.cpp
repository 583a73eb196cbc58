/*
 * Builds the modal dialog shown before a transfer to the hand terminal and turns the user's
 * choices into one value. The constructor creates the controls and fills the category list from
 * the database, so the categories are read once per dialog object. Execute runs the dialog and
 * leaves the result to Valg, which reads the controls back by row position and item data.
 */
#include "tfrmvelgpriskategori.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Pi_ID breaks ties in Pi_Sortering, so the order is stable. The first row matters, because the
// constructor preselects it.
const TStatement kPriskategorier{{.Name = "TfrmVelgPriskategori.Priskategorier",
                                  .SQL = "select Pi_ID, Pi_Navn::text as Pi_Navn from Priskategori order by Pi_Sortering, Pi_ID"}};

} // namespace

TfrmVelgPriskategori::TfrmVelgPriskategori(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmVelgPriskategori"));
    setWindowTitle(QStringLiteral("Oppsett før overføring"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Priskategori som skal vises på håndterminalen:"), this));
    cbPriskategori = new QComboBox(this);
    cbPriskategori->setObjectName(QStringLiteral("cbPriskategori"));
    layout->addWidget(cbPriskategori);
    cbBrukPristilbud = new QCheckBox(QStringLiteral("Bruk pris i pristilbud hvis denne finnes"), this);
    cbBrukPristilbud->setObjectName(QStringLiteral("cbBrukPristilbud"));
    layout->addWidget(cbBrukPristilbud);
    layout->addWidget(new QLabel(QStringLiteral("Oppgi de varenummer som skal overføres i tillegg til standard varenummer."), this));
    clbVarenummer = new QListWidget(this);
    clbVarenummer->setObjectName(QStringLiteral("clbVarenummer"));
    // Valg reads these rows by position as 0, 1 and 2, so a new or moved row needs the same change
    // there.
    for (const QString& t : {QStringLiteral("EAN (strekkode)"), QStringLiteral("Leverandørens varenr."), QStringLiteral("Øvrige")}) {
        auto* item = new QListWidgetItem(t, clbVarenummer);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    layout->addWidget(clbVarenummer);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    btnOK = ostrel::ui::AddButton(this, bottom, "btnOK", QStringLiteral("OK"));
    btnAvbryt = ostrel::ui::AddButton(this, bottom, "btnAvbryt", QStringLiteral("Avbryt"));
    layout->addLayout(bottom);
    // Throwing leaves the handler before SetModalResult, so the dialog does not end with mrOk
    // while no category is chosen.
    connect(btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                if (cbPriskategori->currentIndex() < 0)
                    throw Exception(QStringLiteral("Du må velge en priskategori"));
                SetModalResult(TModalResult::mrOk);
            }));
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });

    const auto q = kPriskategorier.Open();
    for (q->First(); !q->Eof(); q->Next())
        cbPriskategori->addItem(q->FieldByName(QStringLiteral("Pi_Navn"))->AsString(), q->FieldByName(QStringLiteral("Pi_ID"))->AsInteger());
    // An empty Priskategori table gives index -1, which the OK handler refuses and Valg reports as
    // nullopt.
    cbPriskategori->setCurrentIndex(cbPriskategori->count() > 0 ? 0 : -1);
}

std::optional<TfrmVelgPriskategori::TValg> TfrmVelgPriskategori::Valg() const
{
    if (cbPriskategori->currentIndex() < 0)
        return std::nullopt;
    // The ticks fill TAliasValg by position: with just the first row ticked, the result holds
    // true, false, false.
    const auto ticked = [this](int i) { return clbVarenummer->item(i)->checkState() == Qt::Checked; };
    return TValg{cbPriskategori->currentData().toInt(), {ticked(0), ticked(1), ticked(2)}, cbBrukPristilbud->isChecked()};
}

std::optional<TfrmVelgPriskategori::TValg> TfrmVelgPriskategori::Execute()
{
    if (ShowModal() != TModalResult::mrOk)
        return std::nullopt;
    return Valg();
}
