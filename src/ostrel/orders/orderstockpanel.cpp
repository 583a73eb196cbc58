/*
 * Shows stock figures for the article of the current order line. LineChanged notes the line and
 * article and starts a timer; when it fires, Read has the model fetch the stock and fills the
 * labels from VareInfo. Until Enable is called, or while the box is unticked, the labels are kept
 * blank. The labels in FFigures and the entries of kVareInfo run in parallel, so both must keep
 * the same order.
 */
#include "orderstockpanel.h"

#include "ordermodel.h"

#include "core/dataset.h"
#include "core/formatfloat.h"
#include "core/ui/eventguard.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>

namespace ostrel::orders {

namespace {

// The panel's figures: the column of VareInfo, its caption, and whether it is a date.
struct TVareInfoTall {
    // Names the VareInfo field and also ends the label's object name.
    const char* Kolonne;
    const char* Tekst;
    bool Dato = false;
};
const TVareInfoTall kVareInfo[] = {
    {"va_prisinn", "Innpris"},
    {"bh_antall", "Beholdning"},
    {"bh_i_ordre", "I ordre"},
    {"Disponibelt", "Disponibelt"},
    {"ForventetInnDato", "Forventet inn", true},
    {"AntIBestilling", "I bestilling"},
    {"TilBeholdning", "Beholdning til-lager"},
    {"FaktiskIOrdre", "Faktisk i ordre"},
    {"FaktiskDisponibelt", "Faktisk disponibelt"},
    {"Reservert", "Reservert"},
};

} // namespace

TOrderStockPanel::TOrderStockPanel(TOrderModel* model, QWidget* parent) : QWidget(parent), FModel(model)
{
    setObjectName(QStringLiteral("pnlVareInfo"));
    // Two figures a row: in one column the panel was taller than the lines beside it and
    // pushed the totals out of a 1000-pixel screen.
    auto* form = new QGridLayout(this);
    form->setContentsMargins(4, 0, 0, 0);
    form->setVerticalSpacing(2);
    form->setColumnMinimumWidth(2, 12);
    VisBildeCheckBox = new QCheckBox(QStringLiteral("Vis"), this);
    VisBildeCheckBox->setObjectName(QStringLiteral("VisBildeCheckBox"));
    VisBildeCheckBox->setChecked(true);
    form->addWidget(VisBildeCheckBox, 0, 0, 1, 5);
    for (const TVareInfoTall& t : kVareInfo) {
        // Entry 0 goes to row 1, column 0, entry 1 to row 1, column 3, and entry 2 to row 2,
        // column 0. Each value stands right of its caption, which leaves column 2 as the gap.
        const int row = 1 + int(FFigures.size()) / 2;
        const int column = int(FFigures.size()) % 2 * 3;
        auto* verdi = new QLabel(this);
        verdi->setObjectName(QStringLiteral("dbtVareInfo_") + QString::fromLatin1(t.Kolonne));
        verdi->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        form->addWidget(new QLabel(QString::fromUtf8(t.Tekst) + QLatin1Char(':'), this), row, column);
        form->addWidget(verdi, row, column + 1);
        FFigures.append(verdi);
    }
    // An empty last row takes the spare height and keeps the figures together at the top.
    form->setRowStretch(form->rowCount(), 1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    FTimer = new QTimer(this);
    FTimer->setSingleShot(true);
    // With no delay the read waits for the event loop, and starting again restarts the timer, so a
    // burst of line changes ends in one read.
    FTimer->setInterval(0);
    connect(FTimer, &QTimer::timeout, this, ostrel::ui::Guarded([this] { Read(); }));
    connect(VisBildeCheckBox, &QCheckBox::toggled, this, [this] {
        // The line hasn't changed, so its id is forgotten; otherwise LineChanged would return
        // without reading.
        FLineId.reset();
        LineChanged();
    });
}

void TOrderStockPanel::Enable()
{
    Enabled = true;
    FLineId.reset();
    LineChanged();
}

void TOrderStockPanel::LineChanged()
{
    TDataSet* lines = FModel->Ordrelinje;
    const bool har = lines->Active() && !lines->IsEmpty();
    const QVariant olId = har ? lines->FieldByName(QStringLiteral("Ol_ID"))->Value() : QVariant();
    const QString vaId = har ? lines->FieldByName(QStringLiteral("Ol_Va_ID"))->AsString().trimmed() : QString();
    // The article is compared too, since it can be changed on the same line. An unset FLineId
    // differs even from the empty id of an order without lines, so the first call gets through.
    if (FLineId && *FLineId == olId && FArticle == vaId)
        return;
    FLineId = olId;
    FArticle = vaId;
    FTimer->start();
}

// An article passed in goes before that of the current line. The timer passes none, so the line is
// the one current when it fires.
void TOrderStockPanel::Read(const QString& vaId)
{
    QString vare = vaId;
    if (vare.isEmpty() && FModel->Ordrelinje->Active() && !FModel->Ordrelinje->IsEmpty())
        vare = FModel->Ordrelinje->FieldByName(QStringLiteral("Ol_Va_ID"))->AsString().trimmed();
    const bool vis = VisBildeCheckBox->isChecked() && Enabled && !vare.isEmpty() && FModel->Ordre->Active() &&
                     !FModel->Ordre->IsEmpty();
    // An empty article closes the stock dataset, so no old figures linger when nothing is to be
    // shown.
    FModel->ReadArticleStock(vis ? vare : QString());
    for (int i = 0; i < FFigures.size(); ++i) {
        const TVareInfoTall& t = kVareInfo[i];
        const TField* f = vis ? FModel->VareInfo->FindField(QString::fromLatin1(t.Kolonne)) : nullptr;
        QString tekst;
        // A missing column or a null value leaves the label blank, while a stock of zero is shown
        // as 0.
        if (f && !f->IsNull())
            tekst = t.Dato ? ostrel::FormatDateTime(QStringLiteral("dd.mm.yyyy"), f->Value().toDateTime())
                           : ostrel::FormatFloat(QStringLiteral("#,##0.##"), f->AsCurrency());
        FFigures[i]->setText(tekst);
    }
}

} // namespace ostrel::orders
