#include "tfraordretekstil2.h"

#include "core/dialogs.h"
#include "core/exception.h"
#include "core/formatfloat.h"
#include "core/ui/eventguard.h"

#include <QFont>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ostrel::orders {

namespace {

constexpr int kFaste = 4; // Produktnr, Produktnavn, Fritekst, Farge
const QColor kHode(0xFE, 0xD5, 0x47);
const QColor kLesbar(0xE8, 0xE8, 0xE8);

QString Antall(TCurrency c) { return c == TCurrency() ? QString() : FormatFloat(QStringLiteral("0.##"), c); }

} // namespace

TfraOrdreTekstil2::TfraOrdreTekstil2(QWidget* parent, const QString& connection) : TfraGeneric(parent), FMatrise(connection)
{
    setObjectName(QStringLiteral("FrameOrdreTekstil2"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    viewData = new QTableWidget(this);
    viewData->setObjectName(QStringLiteral("viewData"));
    viewData->setColumnCount(kFaste + kMatriseStorrelser);
    QStringList titler{QStringLiteral("Produktnr"), QStringLiteral("Produktnavn"), QStringLiteral("Fritekst"), QStringLiteral("Farge")};
    for (int n = 1; n <= kMatriseStorrelser; ++n)
        titler << QStringLiteral("Bestilt");
    viewData->setHorizontalHeaderLabels(titler);
    viewData->verticalHeader()->hide();
    layout->addWidget(viewData);
    connect(viewData, &QTableWidget::itemChanged, this, ostrel::ui::Guarded([this](QTableWidgetItem* item) { CellChanged(item); }));
}

void TfraOrdreTekstil2::LoadOrder(int orId)
{
    FMatrise.LoadOrder(orId);
    Rebuild();
}

void TfraOrdreTekstil2::Rebuild()
{
    bLoading = true;
    viewData->clearContents();
    FRadAv.clear();
    QList<int> grupper;
    for (const TMatriseRad& r : FMatrise.Rader)
        if (!grupper.contains(r.Agr_Id))
            grupper << r.Agr_Id;
    const auto sett = [this](int rad, int kol, const QString& tekst, bool redigerbar, const QColor& farge = {}) {
        auto* item = new QTableWidgetItem(tekst);
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (redigerbar && FEnableEdit)
            f |= Qt::ItemIsEditable;
        item->setFlags(f);
        if (farge.isValid())
            item->setBackground(farge);
        viewData->setItem(rad, kol, item);
        return item;
    };
    int antall = 1;
    for (int g : grupper)
        antall += 1 + int(std::count_if(FMatrise.Rader.begin(), FMatrise.Rader.end(), [g](const TMatriseRad& r) { return r.Agr_Id == g; }));
    viewData->setRowCount(antall);
    int rad = 0;
    for (int g : grupper) {
        // The group's row shows its sizes, bold on the header colour.
        std::array<QString, kMatriseStorrelser> storrelser;
        for (const TMatriseRad& r : FMatrise.Rader)
            if (r.Agr_Id == g)
                for (int n = 0; n < kMatriseStorrelser; ++n)
                    if (!r.Celler[std::size_t(n)].Size_Caption.isEmpty())
                        storrelser[std::size_t(n)] = r.Celler[std::size_t(n)].Size_Caption;
        sett(rad, 0, QStringLiteral("*"), false, kHode);
        for (int k = 1; k < kFaste; ++k)
            sett(rad, k, QString(), false, kHode);
        for (int n = 0; n < kMatriseStorrelser; ++n)
            sett(rad, kFaste + n, storrelser[std::size_t(n)], false, kHode)->setFont([] { QFont f; f.setBold(true); return f; }());
        FRadAv << -1;
        ++rad;
        for (int i = 0; i < FMatrise.Rader.size(); ++i) {
            const TMatriseRad& r = FMatrise.Rader[i];
            if (r.Agr_Id != g)
                continue;
            sett(rad, 0, r.P_Id, false);
            sett(rad, 1, r.P_Navn, false);
            sett(rad, 2, r.Opi_Tekst, true);
            sett(rad, 3, r.Avs_Av_Navn, false);
            for (int n = 0; n < kMatriseStorrelser; ++n) {
                const TMatriseCelle& c = r.Celler[std::size_t(n)];
                const bool har = !c.Va_Id.trimmed().isEmpty();
                sett(rad, kFaste + n, har ? Antall(c.Ol_Bestilt) : QString(), har, har ? QColor() : kLesbar);
            }
            FRadAv << i;
            ++rad;
        }
    }
    sett(rad, 0, QString(), true);
    for (int k = 1; k < kFaste + kMatriseStorrelser; ++k)
        sett(rad, k, QString(), false, kLesbar);
    FRadAv << -2;
    bLoading = false;
}

void TfraOrdreTekstil2::CellChanged(QTableWidgetItem* item)
{
    if (bLoading || !FEnableEdit)
        return;
    const int rad = FRadAv.value(item->row(), -1);
    const int kol = item->column();
    if (rad == -2 && kol == 0) {
        const QString pId = item->text().trimmed();
        if (pId.isEmpty())
            return;
        try {
            FMatrise.AddProduct(pId);
        } catch (...) {
            Rebuild();
            throw;
        }
        Rebuild();
    } else if (rad >= 0 && kol == 2) {
        FMatrise.Rader[rad].Opi_Tekst = item->text().left(50);
        FMatrise.Modified = true;
    } else if (rad >= 0 && kol >= kFaste) {
        TMatriseCelle& c = FMatrise.Rader[rad].Celler[std::size_t(kol - kFaste)];
        TCurrency antall;
        const QString tekst = item->text().trimmed().remove(QChar(0xa0)).remove(QLatin1Char(' '));
        if (!tekst.isEmpty() && !TCurrency::TryParse(tekst, antall)) {
            bLoading = true;
            item->setText(Antall(c.Ol_Bestilt));
            bLoading = false;
            throw Exception(QStringLiteral("«%1» er ikke et gyldig antall").arg(item->text()));
        }
        c.Ol_Bestilt = antall;
        c.Modified = true;
        FMatrise.Modified = true;
        if (fWarningOnInsufficentStock && c.Bh_Antall < antall)
            ShowWarning(QStringLiteral("Varens beholdning er %1").arg(FormatFloat(QStringLiteral("0.00"), c.Bh_Antall)));
    } else {
        return;
    }
    if (OnChange)
        OnChange();
}

void TfraOrdreTekstil2::DeleteCurrentRow()
{
    const int rad = FRadAv.value(viewData->currentRow(), -1);
    if (rad < 0 || !Confirm(QStringLiteral("Vil du slette den valgte linjen (slettar alle varianter )?")))
        return;
    FMatrise.RemoveRow(rad);
    Rebuild();
    if (OnChange)
        OnChange();
}

bool TfraOrdreTekstil2::Save(bool reloadAfterSave)
{
    if (OnBeforeSave && !OnBeforeSave())
        return false;
    FMatrise.Save();
    if (reloadAfterSave)
        Rebuild();
    return true;
}

void TfraOrdreTekstil2::SetEnableEdit(bool enable)
{
    FEnableEdit = enable;
    Rebuild();
}

} // namespace ostrel::orders
