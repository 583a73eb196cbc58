/*
 * Turns a pasted map link into the two coordinate fields of the customer dataset handed to
 * Execute. Each change of the link text is parsed by KoordinaterFraLenke; a hit puts the customer
 * into edit and writes both fields, a miss leaves the record alone. The link itself is not stored,
 * and nothing is posted here, so saving is left to the owner of the dataset.
 */
#include "tfrakundegeolokasjonframe.h"

#include "tfrakundegeolokasjonframerules.h"

#include "core/dataset.h"
#include "core/ui/eventguard.h"
#include "core/ui/formbinding.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

TfraKundeGeoLokasjonFrame::TfraKundeGeoLokasjonFrame(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraKundeGeoLokasjon"));
    auto* layout = new QVBoxLayout(this);
    edtLenke = new QLineEdit(this);
    edtLenke->setObjectName(QStringLiteral("edtLenke"));
    edtLenke->setPlaceholderText(QStringLiteral("Lim inn Google Maps URL. Ostrel vil hente ut lengde- og breddegrad fra denne."));
    edtLenke->setToolTip(edtLenke->placeholderText());
    edtLenke->installEventFilter(this);
    layout->addWidget(edtLenke);
    gbKoordinater = new QGroupBox(QStringLiteral("Lengde og breddegrad"), this);
    gbKoordinater->setObjectName(QStringLiteral("gbKoordinater"));
    new QFormLayout(gbKoordinater);
    layout->addWidget(gbKoordinater);
    layout->addStretch();
    connect(edtLenke, &QLineEdit::textChanged, this, ostrel::ui::Guarded([this](const QString&) { LenkeEndret(); }));
}

void TfraKundeGeoLokasjonFrame::Execute(TDataSet* KundeDatasource)
{
    FKunde = KundeDatasource;
    // The editors are made and bound on the first call only. Later calls just replace the pointer
    // that LenkeEndret writes through, so callers must keep passing the same dataset.
    if (edtKu_Lengdegrad)
        return;
    // The editors are bound to the card's customer the first time: the frame has no dataset
    // of its own to name.
    auto* form = static_cast<QFormLayout*>(gbKoordinater->layout());
    const auto edit = [this](const char* name, const char* field) {
        auto* e = new QLineEdit(gbKoordinater);
        e->setObjectName(QLatin1String(name));
        e->setProperty(ostrel::ui::kDataFieldProperty, QLatin1String(field));
        return e;
    };
    edtKu_Lengdegrad = edit("edtKu_Lengdegrad", "Ku_Lengdegrad");
    edtKu_Breddegrad = edit("edtKu_Breddegrad", "Ku_Breddegrad");
    form->addRow(QStringLiteral("Lengdegrad"), edtKu_Lengdegrad);
    form->addRow(QStringLiteral("Breddegrad"), edtKu_Breddegrad);
    ostrel::ui::BindForm(gbKoordinater, KundeDatasource);
}

void TfraKundeGeoLokasjonFrame::LenkeEndret()
{
    const auto koordinater = ostrel::customers::KoordinaterFraLenke(edtLenke->text());
    // FKunde is null until Execute has run, and there must be a record to write to.
    if (!koordinater || !FKunde || !FKunde->Active() || FKunde->IsEmpty())
        return;
    // A customer already in edit or insert keeps that state, and with it the unsaved changes.
    if (FKunde->State() == TDataSetState::dsBrowse)
        FKunde->Edit();
    // The pair holds latitude first: "/@59.9,10.7,15z" puts 59.9 in Ku_Breddegrad and 10.7 in
    // Ku_Lengdegrad.
    FKunde->FieldByName(QStringLiteral("Ku_Breddegrad"))->SetValue(koordinater->first);
    FKunde->FieldByName(QStringLiteral("Ku_Lengdegrad"))->SetValue(koordinater->second);
}

// Entering the link field selects its text, so a new link replaces the old.
bool TfraKundeGeoLokasjonFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Selecting waits for the next turn of the event loop, since the mouse press that gave the
    // focus would otherwise place the cursor and clear the selection.
    if (watched == edtLenke && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, edtLenke, [e = edtLenke] { e->selectAll(); });
    return TfraGeneric::eventFilter(watched, event);
}
