/*
 * Offers three label quantities through the shared dialog base and turns the base's choice number
 * into a TAntall, with choice 1, Levert, set from the start.
 */
#include "tfrmetikettfraordre.h"

TfrmEtikettFraOrdre::TfrmEtikettFraOrdre(QWidget* parent)
    : TEtikettAntallDlg(parent, "frmEtikettFraOrdre", QStringLiteral("Utskrift av etiketter fra ordre"),
                        {{"rbBestilt", QStringLiteral("Bestilt antall")},
                         {"rbLevert", QStringLiteral("Levert antall")},
                         {"rbManuelt", QStringLiteral("Oppgi manuelt før utskrift")}},
                        1),
      rbBestilt(Choices[0]), rbLevert(Choices[1]), rbManuelt(Choices[2])
{
}

TfrmEtikettFraOrdre::TAntall TfrmEtikettFraOrdre::Valgt() const
{
    // The cast holds only while the captions and TAntall keep the same order: choice 2 is Manuelt.
    return TAntall(Chosen());
}

std::optional<TfrmEtikettFraOrdre::TAntall> TfrmEtikettFraOrdre::Execute()
{
    const std::optional<int> valg = ExecuteChoice();
    if (!valg)
        return std::nullopt;
    return TAntall(*valg);
}
