/*
 * Connects the address widgets on the order form to the address buffer and to the order model.
 * Attach builds the widgets and must have run before PageShown has anything to show; PageShown
 * then reads the setting, picks the order-address box or the plain delivery fields, and loads the
 * address of the shown order. Typing goes from widget to Address, whose OnEdit puts the order into
 * edit, and the order's save calls back to write the address. ShowBuffer carries values the other
 * way. FLoadedFor remembers which order the buffer belongs to.
 */
#include "orderaddressbox.h"

#include "ordermodel.h"
#include "ui_tordreform.h"
#include "ui_tordreformflere.h"

#include "core/dataset.h"
#include "core/datamodul.h"
#include "core/lookups.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/partinterfaces.h"
#include "core/ui/windowregistry.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <memory>

using ostrel::ui::Guarded;

namespace ostrel::orders {

namespace {

// The only country that holds the postcode, for a delivery address without a country.
const TStatement kPostnummerLand{{.Name = "Ordreadresse.PostnummerLand",
                                  .SQL = "select min(Po_La_ID) from Poststed where Po_ID = :Po_Id having count(*) = 1",
                                  .Params = {{"Po_Id", TParamType::Text}}}};

const char* const kNyttPoststedClass = "TfrmNyttpoststed";
const char* const kEndrePoststedClass = "TfrmEndrePoststed";

// A dialog of another area by its class name, owned by the caller; nullptr when this program
// does not have it.
template <typename Interface>
std::pair<std::unique_ptr<QWidget>, Interface*> Dialog(const char* className, QWidget* owner)
{
    // The class is looked up first, so a program without that area gets two null pointers and the
    // caller simply returns.
    if (!TPartRegistry::Contains(QString::fromLatin1(className)))
        return {nullptr, nullptr};
    std::unique_ptr<QWidget> dialog(TPartRegistry::Create(QString::fromLatin1(className), owner));
    // The cast gives null when the widget does not implement the interface, so callers test this
    // pointer and not the dialog. It points into the object held by the unique_ptr and is valid
    // only as long as that is kept; moving the unique_ptr does not move the widget.
    auto* target = dynamic_cast<Interface*>(dialog.get());
    return {std::move(dialog), target};
}

} // namespace

TOrderAddressBox::TOrderAddressBox(QWidget* window, Ui::TOrdreForm& form, TOrderModel* model)
    : QObject(window), FUi(form), FModel(model)
{
    // Any user change to the address puts the order into edit, since the address is written only
    // as part of the order's save.
    Address.OnEdit = [this] { FModel->IntoEdit(); };
    // FUsesOrderAddress is false until PageShown has read the setting, so a save before that
    // leaves the address alone.
    FModel->SaveWithOrder.append([this](int orId) {
        if (FUsesOrderAddress) {
            Address.Save(orId);
            // A new order has no id until it is saved. Recording the id here makes the shown order
            // equal to the loaded one, so follow does not read the address again.
            FLoadedFor = orId;
            // Saving raises the postcode to upper case and drops the new place name, so the
            // widgets are refreshed from the buffer.
            ShowBuffer();
        }
    });

    connect(FUi.pcOrdre, &QTabWidget::currentChanged, this, Guarded([this] { PageShown(); }));
    // Another order shown while the page is: its address.
    const auto follow = [this] {
        // Both signals can come without a change of order. Comparing with FLoadedFor limits the
        // reload to a different order, and FShowing leaves it until the page is opened.
        if (FShowing && ShownOrder() != FLoadedFor)
            PageShown();
    };
    connect(FModel->Ordre, &TDataSet::currentChanged, this, Guarded(follow));
    connect(FModel->Ordre, &TDataSet::dataReset, this, Guarded(follow));
}

// Builds the order-address box, adds buttons to the existing delivery box and connects them all.
// The page is kept by pointer and used by later calls, so it has to outlive them.
void TOrderAddressBox::Attach(Ui::TOrdreFormFlere& page)
{
    FPage = &page;
    gbOrdreAdresse = new QGroupBox(QStringLiteral("Ordreadresse"), FUi.tsFlereDetaljer);
    gbOrdreAdresse->setObjectName(QStringLiteral("gbOrdreAdresse"));
    auto* lay = new QFormLayout(gbOrdreAdresse);
    lcAdresseListe = new QComboBox(gbOrdreAdresse);
    lcAdresseListe->setObjectName(QStringLiteral("lcAdresseListe"));
    lay->addRow(QStringLiteral("Velg fra liste"), lcAdresseListe);
    for (int i = 0; i < 7; ++i) {
        edAdr_Adresse[i] = new QLineEdit(gbOrdreAdresse);
        edAdr_Adresse[i]->setObjectName(QStringLiteral("edAdr_Adresse%1").arg(i + 1));
        edAdr_Adresse[i]->setMaxLength(100);
        lay->addRow(i == 0 ? QStringLiteral("Adresse:") : QString(), edAdr_Adresse[i]);
        // textEdited is sent for typing but not for setText, so ShowBuffer can fill the fields
        // without the values coming back as user edits.
        connect(edAdr_Adresse[i], &QLineEdit::textEdited, this,
                Guarded([this, i](const QString& text) { Address.SetLine(i, text); }));
    }
    lcAdr_Po_La_Id = new QComboBox(gbOrdreAdresse);
    lcAdr_Po_La_Id->setObjectName(QStringLiteral("lcAdr_Po_La_Id"));
    lay->addRow(QStringLiteral("Land:"), lcAdr_Po_La_Id);
    auto* post = new QHBoxLayout;
    edAdr_Po_Id = new QLineEdit(gbOrdreAdresse);
    edAdr_Po_Id->setObjectName(QStringLiteral("edAdr_Po_Id"));
    edAdr_Po_Id->setToolTip(QStringLiteral("Kundens postnummer"));
    edAdr_Po_Id->setMaxLength(10);
    lblAdr_Po_Navn = new QLabel(gbOrdreAdresse);
    lblAdr_Po_Navn->setObjectName(QStringLiteral("lblAdr_Po_Navn"));
    cxtePostCityEdit = new QLineEdit(gbOrdreAdresse);
    cxtePostCityEdit->setObjectName(QStringLiteral("cxtePostCityEdit"));
    cxtePostCityEdit->setPlaceholderText(QStringLiteral("Nytt poststed"));
    cxtePostCityEdit->setMaxLength(50);
    // Stays hidden until ShowPlaceName meets a postcode without a registered place; it then takes
    // the label's position.
    cxtePostCityEdit->setVisible(false);
    post->addWidget(edAdr_Po_Id);
    post->addWidget(lblAdr_Po_Navn, 1);
    post->addWidget(cxtePostCityEdit, 1);
    lay->addRow(QStringLiteral("Postnr:"), post);
    btnRemoveAddress = new QPushButton(QStringLiteral("Fjern adresse..."), gbOrdreAdresse);
    btnRemoveAddress->setObjectName(QStringLiteral("btnRemoveAddress"));
    btnRemoveAddress->setToolTip(QStringLiteral("Fjerner adressen kun fra denne ordren"));
    lay->addRow(QString(), btnRemoveAddress);
    // Hidden from the start, because whether this box or the delivery box is used is decided in
    // PageShown.
    gbOrdreAdresse->setVisible(false);
    page.layFlere->insertWidget(0, gbOrdreAdresse);

    btnRemoveAddress2 = new QPushButton(QStringLiteral("Fjern adresse"), page.gbLevAdresse);
    btnRemoveAddress2->setObjectName(QStringLiteral("btnRemoveAddress2"));
    btnNewPostCode = new QPushButton(QStringLiteral("Nytt poststed..."), page.gbLevAdresse);
    btnNewPostCode->setObjectName(QStringLiteral("btnNewPostCode"));
    auto* levButtons = new QHBoxLayout;
    levButtons->addWidget(btnNewPostCode);
    levButtons->addWidget(btnRemoveAddress2);
    levButtons->addStretch(1);
    page.layLevAdresse->addRow(QString(), levButtons);

    // The new-postcode and rename dialogs belong to the customers' area; without it their
    // commands are not offered.
    const bool nyttPoststed = TPartRegistry::Contains(QString::fromLatin1(kNyttPoststedClass));
    btnNewPostCode->setVisible(nyttPoststed);
    pmNyAdresse = new QMenu(gbOrdreAdresse);
    pmNyAdresse->setObjectName(QStringLiteral("pmNyAdresse"));
    Nypostadresse1 = pmNyAdresse->addAction(QStringLiteral("Nytt poststed"));
    Nypostadresse1->setObjectName(QStringLiteral("Nypostadresse1"));
    Nypostadresse1->setToolTip(QStringLiteral("legg til nytt poststed"));
    // The action exists either way, but without the dialog no context menu is hooked up, so it
    // cannot be reached.
    if (nyttPoststed) {
        gbOrdreAdresse->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(gbOrdreAdresse, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& at) { pmNyAdresse->popup(gbOrdreAdresse->mapToGlobal(at)); });
    }
    pmPoststed = new QMenu(gbOrdreAdresse);
    pmPoststed->setObjectName(QStringLiteral("pmPoststed"));
    pmiEndrepoststed = pmPoststed->addAction(QStringLiteral("Endre poststed..."));
    pmiEndrepoststed->setObjectName(QStringLiteral("pmiEndrepoststed"));
    if (TPartRegistry::Contains(QString::fromLatin1(kEndrePoststedClass)))
        for (QWidget* w : std::initializer_list<QWidget*>{edAdr_Po_Id, lblAdr_Po_Navn}) {
            w->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint& at) {
                // The action's enabled state depends on the current postcode, so it is worked out
                // just before the menu opens.
                pmPoststedPopup();
                pmPoststed->popup(w->mapToGlobal(at));
            });
        }
    connect(btnNewPostCode, &QPushButton::clicked, this, Guarded([this] { btnNewPostCodeClick(); }));
    connect(Nypostadresse1, &QAction::triggered, this, Guarded([this] { Nypostadresse1Click(); }));
    connect(pmiEndrepoststed, &QAction::triggered, this, Guarded([this] { pmiEndrepoststedClick(); }));

    // currentIndexChanged also fires when code changes the index, unlike textEdited. This is why
    // code that fills or resets these two combo boxes blocks their signals first.
    connect(lcAdresseListe, &QComboBox::currentIndexChanged, this, Guarded([this](int index) { lcAdresseListePropertiesCloseUp(index); }));
    connect(lcAdr_Po_La_Id, &QComboBox::currentIndexChanged, this, Guarded([this] {
                Address.SetCountry(lcAdr_Po_La_Id->currentData().toString());
                ShowPlaceName();
            }));
    // Each keystroke goes into the buffer, so a save in the middle of typing has the latest text.
    // The database lookup of the place name waits for editingFinished.
    connect(edAdr_Po_Id, &QLineEdit::textEdited, this, Guarded([this](const QString& text) { Address.SetPostcode(text); }));
    connect(edAdr_Po_Id, &QLineEdit::editingFinished, this, Guarded([this] { edAdr_Po_IdExit(); }));
    connect(cxtePostCityEdit, &QLineEdit::textEdited, this, Guarded([this](const QString& text) { Address.SetNewPlaceName(text); }));
    connect(btnRemoveAddress, &QPushButton::clicked, this, Guarded([this] { btnRemoveAddressClick(); }));
    connect(btnRemoveAddress2, &QPushButton::clicked, this, Guarded([this] { btnRemoveAddress2Click(); }));
    connect(page.Ku_Po_IDDBEdit, &QLineEdit::editingFinished, this, Guarded([this] { Ku_Po_IDDBEditExit(); }));
    connect(page.dblcLand, &QComboBox::currentIndexChanged, this, [this] { ShowDeliveryPlaceName(); });
}

// Gives nothing while an order is being inserted, since it has no stored address to read. Load
// then leaves an empty row.
std::optional<int> TOrderAddressBox::ShownOrder() const
{
    if (!FModel->Ordre->Active() || FModel->Inserting() || FModel->Ordre->IsEmpty())
        return std::nullopt;
    return FModel->IntValue("Or_ID");
}

void TOrderAddressBox::PageShown()
{
    QWidget* page = FUi.pcOrdre->currentWidget();
    // The boxes are on "Flere detaljer": until that page is made there is nothing to show.
    FShowing = FPage && (page == FUi.tsFlereDetaljer || page == FUi.tsVektOgMaal);
    if (!FShowing)
        return;
    // Without a data module the setting counts as off, and the plain delivery fields are shown.
    // Exactly one of the two boxes is visible after the next two lines.
    FUsesOrderAddress = dmDataModul && dmDataModul->SettingValue(QStringLiteral("In_BrukOrdreAdresse")).toInt() != 0;
    gbOrdreAdresse->setVisible(FUsesOrderAddress);
    FPage->gbLevAdresse->setVisible(!FUsesOrderAddress);
    if (!FUsesOrderAddress) {
        ShowDeliveryPlaceName();
        return;
    }
    if (lcAdr_Po_La_Id->count() == 0) {
        // Adding the first item to an empty combo box moves its index from -1 to 0. Unblocked,
        // that signal would write the blank country into the buffer and mark the address as
        // changed.
        const QSignalBlocker quiet(lcAdr_Po_La_Id);
        lcAdr_Po_La_Id->addItem(QString(), QString());
        for (const TLookupRow& r : ostrel::lookups::ReadLookup(ostrel::lookups::LookupByName(QStringLiteral("Land"))))
            lcAdr_Po_La_Id->addItem(r.Text, r.Key.toString());
    }
    // Filled again each time the page is shown, because the order's customer may be another one
    // than last time.
    FillCustomerList();
    // An edit not yet saved stays in the buffer while the same order is shown.
    if (!(Address.Modified() && FLoadedFor == ShownOrder())) {
        // Two empty optionals compare equal, so an edited address on an order not yet stored is
        // also kept when the user leaves the page and returns. Otherwise the buffer is read
        // afresh, even for the same order.
        FLoadedFor = ShownOrder();
        Address.Load(FLoadedFor);
    }
    ShowBuffer();
}

void TOrderAddressBox::FillCustomerList()
{
    const QSignalBlocker quiet(lcAdresseListe);
    lcAdresseListe->clear();
    const std::optional<int> kuId = FModel->IntValue("Or_Ku_ID");
    FCustomerAddresses = kuId ? TOrderAddress::CustomerAddresses(*kuId) : QList<TKundeAdresse>{};
    // The blank item at index 0 stands for no choice, so the customer's addresses start at index
    // 1.
    lcAdresseListe->addItem(QString());
    for (const TKundeAdresse& a : FCustomerAddresses) {
        QStringList parts;
        for (int i = 0; i < 4; ++i)
            if (!a.Linjer[i].isEmpty())
                parts << a.Linjer[i];
        // The address id goes last, so two addresses with the same text can still be told apart.
        // Blank address lines are skipped above, but these four parts are added even when empty.
        parts << a.La_Id << a.Po_Id << a.Po_Navn << QString::number(a.Adr_ID);
        lcAdresseListe->addItem(parts.join(QStringLiteral(", ")), a.Adr_ID);
    }
}

void TOrderAddressBox::ShowBuffer()
{
    const TAdresseBuffer& b = Address.Buffer();
    // Fields that already agree are left alone, because setText moves the cursor to the end and
    // would disturb a user who is typing.
    for (int i = 0; i < 7; ++i)
        if (edAdr_Adresse[i]->text() != b.Linjer[i])
            edAdr_Adresse[i]->setText(b.Linjer[i]);
    const QSignalBlocker quiet(lcAdr_Po_La_Id);
    // The match ignores case. A country that is missing from the list gives -1, which becomes 0,
    // the blank item; the signal is blocked, so the buffer keeps its own code.
    const int country = lcAdr_Po_La_Id->findData(b.Adr_Po_La_Id, Qt::UserRole, Qt::MatchFixedString);
    lcAdr_Po_La_Id->setCurrentIndex(std::max(country, 0));
    edAdr_Po_Id->setText(b.Adr_Po_Id);
    // Must come before ShowPlaceName, which looks at this field's text to decide whether a typed
    // name has to be discarded.
    cxtePostCityEdit->setText(Address.NewPlaceName());
    ShowPlaceName();
}

void TOrderAddressBox::lcAdresseListePropertiesCloseUp(int index)
{
    // Index 0 is the blank item and -1 means an empty list; neither is an address.
    if (index <= 0)
        return;
    const int adrId = lcAdresseListe->itemData(index).toInt();
    for (const TKundeAdresse& a : FCustomerAddresses)
        if (a.Adr_ID == adrId) {
            Address.Choose(a);
            ShowBuffer();
        }
    const QSignalBlocker quiet(lcAdresseListe);
    // Back to the blank item, so that picking the same address again counts as a change and copies
    // it once more.
    lcAdresseListe->setCurrentIndex(0);
}

// A postcode that Poststed does not hold for the country asks for its place name.
void TOrderAddressBox::edAdr_Po_IdExit()
{
    ShowPlaceName();
    // isVisibleTo asks whether the field would show if the group box did, so the answer does not
    // depend on the window being on screen.
    if (cxtePostCityEdit->isVisibleTo(gbOrdreAdresse))
        cxtePostCityEdit->setFocus();
}

void TOrderAddressBox::ShowPlaceName()
{
    const TAdresseBuffer& b = Address.Buffer();
    const std::optional<QString> name = TOrderAddress::PlaceName(b.Adr_Po_Id, b.Adr_Po_La_Id);
    // A blank postcode is not unknown: it shows an empty label and asks for nothing. A postcode
    // with no registered place swaps the label for the input field, so the two are never shown
    // together.
    const bool unknown = !b.Adr_Po_Id.trimmed().isEmpty() && !name;
    lblAdr_Po_Navn->setText(name.value_or(QString()));
    lblAdr_Po_Navn->setVisible(!unknown);
    cxtePostCityEdit->setVisible(unknown);
    // Once the postcode is known or blank, a name typed for an earlier one no longer applies.
    // clear() does not send textEdited, so the buffer has to be told separately, or Save would
    // still send the old name.
    if (!unknown && !cxtePostCityEdit->text().isEmpty()) {
        cxtePostCityEdit->clear();
        Address.SetNewPlaceName(QString());
    }
}

void TOrderAddressBox::btnRemoveAddressClick()
{
    if (Address.Remove())
        ShowBuffer();
}

void TOrderAddressBox::btnRemoveAddress2Click()
{
    // The order must be in edit before its fields are written. These four are the order's own
    // delivery fields; the address buffer is not touched.
    FModel->IntoEdit();
    for (const char* field : {"Or_LevAdr1", "Or_LevAdr2", "Or_Lev_Po_ID", "Or_Lev_Po_La_Id"})
        FModel->Ordre->FieldByName(QString::fromLatin1(field))->SetValue(QVariant());
}

// A postcode typed without a country takes the country of the one place that has it.
void TOrderAddressBox::Ku_Po_IDDBEditExit()
{
    const QString poId = FModel->Value("Or_Lev_Po_ID").toString().trimmed();
    // A country already filled in is left as it is, even when the postcode belongs to another one.
    if (!poId.isEmpty() && FModel->Value("Or_Lev_Po_La_Id").toString().trimmed().isEmpty()) {
        const QVariant la = kPostnummerLand.Value({{QStringLiteral("Po_Id"), poId}});
        // The query returns a country only if exactly one place has the postcode. With one match
        // that country is filled in; with none or two the value is null and the user has to
        // choose.
        if (!la.isNull()) {
            FModel->IntoEdit();
            FModel->Ordre->FieldByName(QStringLiteral("Or_Lev_Po_La_Id"))->SetValue(la.toString());
        }
    }
    ShowDeliveryPlaceName();
}

void TOrderAddressBox::ShowDeliveryPlaceName()
{
    // Several signals lead here, and the page may not have been made or the order not opened yet.
    if (!FPage || !FModel->Ordre->Active())
        return;
    const std::optional<QString> name = TOrderAddress::PlaceName(FModel->Value("Or_Lev_Po_ID").toString(),
                                                                 FModel->Value("Or_Lev_Po_La_Id").toString());
    // An unknown postcode clears the text, so the name of the previous one does not stay beside
    // it.
    FPage->dblcPoststed->setText(name.value_or(QString()));
}

// A postcode made for the delivery address becomes the order's, with its country.
void TOrderAddressBox::btnNewPostCodeClick()
{
    // The dialog has to stay alive to the end of the function, because the new postcode and
    // country are read from it after it has closed. The order's present country is handed over as
    // the starting value.
    auto [dialog, nytt] = Dialog<INewPostcode>(kNyttPoststedClass, FPage->gbLevAdresse->window());
    if (!nytt || !nytt->ExecuteNewPostcode(FModel->Value("Or_Lev_Po_La_Id").toString().trimmed()))
        return;
    FModel->IntoEdit();
    FModel->Ordre->FieldByName(QStringLiteral("Or_Lev_Po_La_Id"))->SetValue(nytt->NewPostcodeCountry().trimmed());
    FModel->Ordre->FieldByName(QStringLiteral("Or_Lev_Po_ID"))->SetValue(nytt->NewPostcode().trimmed());
    ShowDeliveryPlaceName();
}

// A postcode made from the order-address box: the order goes into edit and the box's place
// name is looked up again.
void TOrderAddressBox::Nypostadresse1Click()
{
    auto [dialog, nytt] = Dialog<INewPostcode>(kNyttPoststedClass, gbOrdreAdresse->window());
    if (!nytt || !nytt->ExecuteNewPostcode(Address.Buffer().Adr_Po_La_Id.trimmed()))
        return;
    FModel->IntoEdit();
    // The buffer itself is unchanged. If the postcode in it has just been registered, the lookup
    // now finds it, the label returns and a typed place name is dropped.
    ShowPlaceName();
}

// The rename is offered only for a postcode the country has.
void TOrderAddressBox::pmPoststedPopup()
{
    const TAdresseBuffer& b = Address.Buffer();
    pmiEndrepoststed->setEnabled(!b.Adr_Po_Id.trimmed().isEmpty() &&
                                 TOrderAddress::PlaceName(b.Adr_Po_Id, b.Adr_Po_La_Id).has_value());
}

void TOrderAddressBox::pmiEndrepoststedClick()
{
    // Checks again at the moment of the click, since the enabled state was set when the menu
    // opened.
    pmPoststedPopup();
    if (!pmiEndrepoststed->isEnabled())
        return;
    const TAdresseBuffer& b = Address.Buffer();
    auto [dialog, rename] = Dialog<IPostcodeRename>(kEndrePoststedClass, gbOrdreAdresse->window());
    // The label holds the registered name at this point, because the check above requires a known
    // postcode. After a rename the name is read again from the database.
    if (rename && rename->ExecuteRename(b.Adr_Po_La_Id.trimmed(), b.Adr_Po_Id.trimmed(), lblAdr_Po_Navn->text()))
        ShowPlaceName();
}

} // namespace ostrel::orders
