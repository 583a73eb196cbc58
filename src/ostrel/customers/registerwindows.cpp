/*
 * Enters the windows, dialogs and frames of the customers area in three registries: record windows
 * in TWindowRegistry, dialogs in TDialogRegistry and embeddable parts in TPartRegistry. Most
 * entries pass just the class as a template argument. Two pass a name and a lambda instead, and
 * the lambda's body runs when the registry calls it, with the owner it is given then.
 */
#include "registerwindows.h"

#include "taapningstidform.h"
#include "tfrmetikettutskrift.h"
#include "tkampanjeform.h"
#include "tkampanjekundeform.h"
#include "tkundeavtaleform.h"
#include "tfrakundeavtalekunde.h"
#include "tfrakundeavtaleoversikt.h"
#include "tfraposordreoversikt.h"
#include "tfrabutikkdata.h"
#include "tfrakundegeolokasjonframe.h"
#include "tfrmkundedialog.h"
#include "tfrmsladrerullqr.h"
#include "tkunderapportform.h"
#include "tendrekundenrform.h"
#include "tfrakundealiasframe.h"
#include "tfrakundeordre.h"
#include "tfrakunderabatt.h"
#include "tfrakunderelasjon.h"
#include "tfrakundestatistikk.h"
#include "tfrakundevare.h"
#include "tfrainternkunde.h"
#include "tfrmendrepoststed.h"
#include "tfrminternkundemarked.h"
#include "tfrmostrelposteknisk.h"
#include "tfrmkopiavregel.h"
#include "tfrmkredittvurderingdlg.h"
#include "tfrmnyttpoststed.h"
#include "tfrmsmsmal.h"
#include "tfrmvedlikeholdepersondata.h"
#include "tkundeform.h"
#include "tkundegruppeform.h"
#include "tnypokundeform.h"
#include "tqrkundegruppeetiketterform.h"

#include "core/ui/statistikkgridcontainer.h"

#include "core/ui/windowregistry.h"

#include <memory>

namespace ostrel::customers {

void registerWindows()
{
    // The class is the entire entry in this form, so its header has to be among the includes
    // above.
    TWindowRegistry::Register<TKundeForm>();
    TWindowRegistry::Register<TfrmVedlikeholdePersondata>();
    TWindowRegistry::Register<TfrmSmsMal>();
    TWindowRegistry::Register<TKampanjeForm>();
    TWindowRegistry::Register<TKundeAvtaleForm>();
    TWindowRegistry::Register<TfrmKundeDialog>();
    // "Kunde statistikk": the customer statistics in the statistics window.
    TDialogRegistry::Register(QStringLiteral("TfraKundeStatistikk"), [](QWidget* owner) {
        // The window belongs to this call: the unique_ptr deletes it when Execute returns, and
        // also when Execute throws.
        std::unique_ptr<TfrmStatistikkGridContainer> window(CreateForm<TfrmStatistikkGridContainer>(owner));
        // The statistics window is a general container; it gets the means to make its frame, not a
        // finished frame, so that the frame can be created with the owner the container passes in.
        window->Execute([](QWidget* frameOwner) { return CreateFrame<TfraKundeStatistikk>(frameOwner); });
    });
    // "Regler" on the article window: the department rules of one article.
    // "Endring av kundenummer" and "Kundegruppefunksjoner", from the main window's menu.
    TDialogRegistry::RegisterModal<TEndreKundenrForm>();
    // The modal dialogs need no lambda, since there is no frame to put into a container first.
    TDialogRegistry::RegisterModal<TKundeGruppeForm>();
    TDialogRegistry::RegisterModal<TKundeRapportForm>();
    // The name is a plain string here, so renaming the class does not change it; whoever asks the
    // registry for this part must use exactly this text.
    TPartRegistry::Register(QStringLiteral("TfraKundeVare"), [](QWidget* owner) { return CreateFrame<TfraKundeVare>(owner); });
    // "Kundeavtaler" on the price-offer window.
    TPartRegistry::Register<TfraKundeavtaleOversikt>();

    // Every frame and dialog class of the area, so that the self-check makes each one.
    TPartRegistry::Register<TAapningstidForm>();
    // A new frame or dialog of the area needs its own line in this list, or the self-check does
    // not reach it.
    TPartRegistry::Register<TfraKundeAliasFrame>();
    TPartRegistry::Register<TfraKundeOrdre>();
    TPartRegistry::Register<TfraKundeRelasjon>();
    // This class also stands behind the dialog entry of the same name above. That entry opens the
    // statistics window around the frame, while this one registers the frame class itself.
    TPartRegistry::Register<TfraKundeStatistikk>();
    TPartRegistry::Register<TfrmInternkundeMarked>();
    TPartRegistry::Register<TfrmKopiAvRegel>();
    TPartRegistry::Register<TfrmKredittvurderingDlg>();
    TPartRegistry::Register<TfrmNyttpoststed>();
    TPartRegistry::Register<TQRKundeGruppeEtiketterForm>();
    TPartRegistry::Register<TfraInternkunde>();
    TPartRegistry::Register<TfrmOstrelPosTeknisk>();
    TPartRegistry::Register<TfraKundeRabatt>();
    TPartRegistry::Register<TfrmEndrePoststed>();
    TPartRegistry::Register<TKampanjeKundeForm>();
    TPartRegistry::Register<TfrmEtikettUtskrift>();
    TPartRegistry::Register<TfraKundeavtaleKunde>();
    TPartRegistry::Register<TfraPosOrdreOversikt>();
    TPartRegistry::Register<TfraButikkdata>();
    TPartRegistry::Register<TfraKundeGeoLokasjonFrame>();
    TPartRegistry::Register<TfrmSladrerullQR>();
    // "Opprett ny postordre kunde" of the order window.
    TPartRegistry::Register<TNyPoKundeForm>();
}

} // namespace ostrel::customers
