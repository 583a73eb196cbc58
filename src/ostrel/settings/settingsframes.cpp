#include "settingsframes.h"

#include "articlegroups.h"
#include "plainregisters.h"
#include "priceregisters.h"
#include "shippingregisters.h"
#include "tfraposgrunn.h"
#include "tframenusettingsframe.h"
#include "tfrabetalingstilbyder.h"
#include "tfraregnskapsenhet.h"
#include "tfrasertifisering.h"
#include "tfrasymbol.h"
#include "tfrageneraledit.h"
#include "tfraressurs.h"
#include "tfravaluta.h"

namespace ostrel::settings {

const QList<TSettingsFrame>& SettingsFrames()
{
    // The generic table editor on the pages of a register table.
    const auto tableEditor = [](const char* page, const char* name, const char* table) {
        return TSettingsFrame{.Page = QString::fromLatin1(page),
                              .Name = QString::fromLatin1(name),
                              .Create = [](TInnstillForm&, QWidget* parent) -> QWidget* { return CreateFrame<TfraGeneralEdit>(parent); },
                              .Execute = [table](TInnstillForm&, QWidget* frame) {
                                  static_cast<TfraGeneralEdit*>(frame)->Execute(QString::fromLatin1(table));
                              },
                              .MainDataSet = [](QWidget* frame) -> TDataSet* { return static_cast<TfraGeneralEdit*>(frame)->tblTable; }};
    };
    static const QList<TSettingsFrame> frames = {
        SettingsFrame<TfraValuta>("tsCurrency", ""),
        SettingsFrame<TfraLand>("tsLand", "fraLand"),
        tableEditor("tsSpraak", "fraSpraak", "SPRAAK"),
        SettingsFrame<TfraProfil>("tsProfil", "fraProfil"),
        tableEditor("tsVareRelasjonType", "fraVareRelasjonType", "VARERELASJONTYPE"),
        SettingsFrame<TfraRessurs>("tsPlanlegger", "fraRessurs"),
        SettingsFrame<TfraMarked>("tsMarked", "fraMarked"),
        SettingsFrame<TfraSesong>("tsSesong", "fraSesong"),
        SettingsFrame<TfraVarestil>("tsVareStil", "fraVarestil"),
        SettingsFrame<TfraTransportoer>("tsTransportoer", "fraTransportoer"),
        SettingsFrame<TfraPrisrolle>("tsPrisrolle", "fraPrisrolle"),
        SettingsFrame<TfraButikKonsept>("tsButikKonsept", "fraButikKonsept"),
        SettingsFrame<TfraVareForpakningType>("tsForpakningType", "fraVareforpakningtype"),
        SettingsFrame<TfraSalgskanal>("tsSalgskanal", "fraSalgskanal"),
        SettingsFrame<TfraBank>("tsBank", "fraBank"),
        SettingsFrame<TfraFraktOgGebyr>("tsFraktOgGebyr", ""),
        SettingsFrame<TfraPriskategori>("tsPriceCategory", "fraPriskategori"),
        SettingsFrame<TfraVaregruppe>("tsCommodity", "fraVaregruppe"),
        SettingsFrame<TfraPosGrunn>("tsPosGrunn", "fraPosGrunn"),
        SettingsFrame<TfraSkipningssted>("tsSkipningssted", "fraSkipningssted"),
        SettingsFrame<TfraTollOgKvote>("tsTollOgKvoter", "fraTollOgKvote"),
        SettingsFrame<TfraKostprisType>("tsKostpristype", "fraKostpristype"),
        SettingsFrame<TfraValutaForhold>("tsValutaforhold", "fraValutaForhold"),
        SettingsFrame<TfraInternkundeKalkylePriskategori>("tsInternkundeKalkylePriskategori", "fraInternkundeKalkylePriskategori"),
        SettingsFrame<TfraSertifisering>("tsSertifisering", "fraSertifisering"),
        SettingsFrame<TfraBetalingstilbyder>("tsBetalingstilbyder", ""),
        SettingsFrame<TfraRegnskapsenhet>("tsRegnskapsenhet", "fraRegnskapsenhet"),
        SettingsFrame<TfraSymbol>("tsSymbol", "fraSymbol"),
        SettingsFrame<TfraMenuSettingsFrame>("tsMenuConfiguration", "fraMenuSettingsFrame"),
        tableEditor("tsMottakskontrollAvvik", "MottakskontrollAvvik", "MottakskontrollAvvik"),
        tableEditor("tsMottakskontrollAvvik", "BestillingslinjedetaljAvvik", "BestillingslinjedetaljAvvik"),
    };
    return frames;
}

const TSettingsFrame* SettingsFrameOfPage(const QString& page)
{
    for (const TSettingsFrame& f : SettingsFrames())
        if (f.Page == page)
            return &f;
    return nullptr;
}

} // namespace ostrel::settings
