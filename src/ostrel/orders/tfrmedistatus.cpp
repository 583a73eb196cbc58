/*
 * Shows the times an order was sent by EDI and lets the user reset that record. Execute puts the
 * order number in Current_Or_Id, which both FyllListe and the reset button read, so it must be set
 * before either runs. FyllListe rebuilds the list from the query, at opening and again after a
 * reset.
 */
#include "tfrmedistatus.h"

#include "orderdialogrules.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmEdiStatus::TfrmEdiStatus(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmEdiStatus"));
    setWindowTitle(QStringLiteral("Edi status"));
    // Eol_Id settles the order of rows with the same time. FyllListe reads the time by its
    // position in this select.
    qryEdiOrdreliste = BuildDataSet(this, {.Name = "qryEdiOrdreliste",
                                           .SQL = "select Eol_Id, Eol_Or_Id, Eol_SendtTidspunkt from EdiOrdreListe "
                                                  "where Eol_Or_Id = :Or_Id order by Eol_SendtTidspunkt, Eol_Id"});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Tidspunkt denne ordre er overført via EDI:"), this));
    lbInfo = new QListWidget(this);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    layout->addWidget(lbInfo, 1);
    auto* buttons = new QHBoxLayout;
    btnNullstill = ostrel::ui::AddButton(this, buttons, "btnNullstill", QStringLiteral("Nullstill EDI. Muliggjør ny sending"));
    buttons->addStretch();
    btnLukk = ostrel::ui::AddButton(this, buttons, "btnLukk", QStringLiteral("Lukk"));
    layout->addLayout(buttons);
    connect(btnNullstill, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                // Any answer but Yes leaves the order untouched. After a reset the dialog stays
                // open and the list is read again, so the user sees what is now stored.
                if (Dialogs().Ask(TMsgDlgType::mtWarning,
                                  QStringLiteral("Vil du nullstille EDI sendingsinformasjon, slik at du kan sende ordren på nytt?"),
                                  {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
                    return;
                ostrel::orders::NullstillEdi(Current_Or_Id);
                FyllListe();
            }));
    connect(btnLukk, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    resize(380, 280);
}

void TfrmEdiStatus::FyllListe()
{
    lbInfo->clear();
    qryEdiOrdreliste->Close();
    qryEdiOrdreliste->ParamByName(QStringLiteral("Or_Id")).SetValue(Current_Or_Id);
    qryEdiOrdreliste->Open();
    // Column 2 is Eol_SendtTidspunkt, counted from 0; a change to the select's column order must
    // be followed here.
    for (int row = 0; row < qryEdiOrdreliste->RecordCount(); ++row)
        lbInfo->addItem(ostrel::orders::EdiStatusLinje(qryEdiOrdreliste->CellValue(row, 2)));
}

void TfrmEdiStatus::Execute(int orId)
{
    Current_Or_Id = orId;
    FyllListe();
    ShowModal();
}
