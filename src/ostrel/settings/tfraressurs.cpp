/*
 * Declares the resource register for TfraRegister and adds a colour row, which the declared field
 * list does not contain. The button handler edits Res_Farge in the current row, and ShowColour
 * paints the swatch from that same field, after a pick and when the dataset moves or resets.
 * Colours are kept as 0xRRGGBB integers, with null for no colour.
 */
#include "tfraressurs.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/ui/eventguard.h"

#include <QColorDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>


namespace {
TRegisterDecl ressurs()
{
    return {.DataSet = QStringLiteral("tblRessurs"),
            .Own = {{.Name = QStringLiteral("tblRessurs"), .SQL = QStringLiteral("select * from dbo.Ressurs order by Res_ID"),
                     .UpdatingTable = QStringLiteral("dbo.Ressurs"), .KeyFields = {QStringLiteral("Res_ID")},
                     .Events = {.BeforePost = [](TDataSet& d) {
                         // Blanks are trimmed first, so a name of three spaces is refused like an
                         // empty one.
                         if (d.FieldByName(QStringLiteral("Res_Navn"))->AsString().trimmed().isEmpty())
                             throw Exception(QStringLiteral("Navn må fylles ut."));
                     }}}},
            .Columns = {{QStringLiteral("Res_ID"), QStringLiteral("Id")}, {QStringLiteral("Res_Navn"), QStringLiteral("Navn")}},
            .Fields = {{.Field = QStringLiteral("Res_ID"), .Caption = QStringLiteral("Id")},
                       {.Field = QStringLiteral("Res_Navn"), .Caption = QStringLiteral("Navn"), .MaxLength = 255},
                       {.Field = QStringLiteral("Res_An_ID"), .Caption = QStringLiteral("Ansatt"), .Editor = TFieldEditor::Lookup,
                        .Lookup = QStringLiteral("AnsattNavnNr")}}};
}
} // namespace

TfraRessurs::TfraRessurs(QWidget* parent) : TfraRegister(ressurs(), QStringLiteral("fraRessurs"), parent)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    lblFarge = new QLabel(row);
    lblFarge->setObjectName(QStringLiteral("lblFarge"));
    // A QLabel does not paint its Window colour unless it fills its background.
    lblFarge->setAutoFillBackground(true);
    btnFarge = new QPushButton(QStringLiteral("Velg..."), row);
    btnFarge->setObjectName(QStringLiteral("btnFarge"));
    layout->addWidget(lblFarge, 1);
    layout->addWidget(btnFarge);
    FieldsLayout()->addRow(QStringLiteral("Farge"), row);
    connect(btnFarge, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                TField* f = DataSet()->FieldByName(QStringLiteral("Res_Farge"));
                const QColor start = f->IsNull() ? QColor(Qt::white) : QColor::fromRgb(QRgb(f->AsInteger()));
                const QColor chosen = QColorDialog::getColor(start, this, QStringLiteral("Farge"));
                // A cancelled dialog returns an invalid colour; leaving before Edit keeps the row
                // out of editing.
                if (!chosen.isValid())
                    return;
                if (DataSet()->State() == TDataSetState::dsBrowse)
                    DataSet()->Edit();
                // rgb() carries the alpha in the top byte, so red is 0xFFFF0000. The mask leaves
                // 0xFF0000, stored as 16711680, which also keeps the int from going negative.
                f->SetValue(int(chosen.rgb() & 0xFFFFFF));
                ShowColour();
            }));
    connect(DataSet(), &TDataSet::currentChanged, this, [this] { ShowColour(); });
    connect(DataSet(), &TDataSet::dataReset, this, [this] { ShowColour(); });
}

void TfraRessurs::ShowColour()
{
    // A closed or empty dataset, or one without the field, gives null here and ends in the same
    // branch as a null colour.
    const TField* f = DataSet()->Active() && !DataSet()->IsEmpty() ? DataSet()->FindField(QStringLiteral("Res_Farge")) : nullptr;
    QPalette palette = lblFarge->palette();
    if (!f || f->IsNull()) {
        lblFarge->setText(QStringLiteral("Ingen farge valgt"));
        // The frame's own background replaces the previous row's colour; this-> is needed because
        // the local variable hides the palette() method.
        palette.setColor(QPalette::Window, this->palette().color(QPalette::Window));
    } else {
        lblFarge->clear();
        palette.setColor(QPalette::Window, QColor::fromRgb(QRgb(f->AsInteger())));
    }
    lblFarge->setPalette(palette);
}
