/*
 * Builds the list that ties each page name to the functions that create a frame, load it and
 * answer its current dataset. Rows made by SettingsFrame call the frame class's own Execute and
 * MainDataSet, while register tables without a class of their own share TfraGeneralEdit through a
 * local lambda that carries the table name. Building the list creates no widget: a row holds only
 * names and functions, so a frame comes into being when a caller runs Create and is filled when it
 * runs Load.
 */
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

const QList<TRecordPage>& SettingsFrames()
{
    // The generic table editor on the pages of a register table.
    const auto tableEditor = [](const char* page, const char* name, const char* table) {
        // Load and DataSet cast without a check, so they must be handed the widget that Create of
        // the same row returned.
        return TRecordPage{.Page = QString::fromLatin1(page),
                           .FrameName = QString::fromLatin1(name),
                           .Create = [](QWidget* parent) -> QWidget* { return CreateFrame<TfraGeneralEdit>(parent); },
                           .Load = [table](QWidget* frame, const QVariant&) {
                               // The row keeps the bare pointer to the table name, not a copy, so
                               // a caller has to pass text that lasts as long as the program, as
                               // the literals below do. For the page tsSpraak this becomes
                               // Execute("SPRAAK").
                               static_cast<TfraGeneralEdit*>(frame)->Execute(QString::fromLatin1(table));
                           },
                           .DataSet = [](QWidget* frame) -> TDataSet* { return static_cast<TfraGeneralEdit*>(frame)->tblTable; }};
    };
    // Built on the first call and kept for the rest of the run. A page name is not a unique key
    // here: tsMottakskontrollAvvik has two rows, told apart by their frame names, so a lookup that
    // stops at the first match would miss the second frame.
    static const QList<TRecordPage> frames = {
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

} // namespace ostrel::settings
