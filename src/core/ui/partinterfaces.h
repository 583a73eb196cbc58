// What a window, frame or dialog made by class name (TWindowRegistry, TPartRegistry) offers
// the code that made it. The caller knows the class only by its name, so it reaches these
// through dynamic_cast on what the registry made; a class that lacks one is not offered the
// call. A method named in a string would fail only when the call is made; these fail to compile.
//
//   if (auto* target = dynamic_cast<IExecuteByKey*>(TPartRegistry::Create("TfraKundeVare", page)))
//       target->Execute(vaId);
#pragma once

#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <functional>

class QObject;
class QProgressBar;
class QString;
class TDataSet;

// A dialog that makes or picks a record: shown modally, the key of the record after OK, null
// when cancelled.
class IChooseKey {
public:
    virtual ~IChooseKey() = default;
    virtual QVariant ChooseKey() = 0;
};

// Loads itself for the caller's record key.
class IExecuteByKey {
public:
    virtual ~IExecuteByKey() = default;
    virtual void Execute(const QVariant& key) = 0;
};

// A window that works on one article in one department (the shelves of an article in a
// warehouse, labels of lines): shown modally.
class IArticleInDepartment {
public:
    virtual ~IArticleInDepartment() = default;
    virtual void ShowMe(const QString& vaId, int ikKuId) = 0;
};

// Price labels of the articles listed in a grid view: the article column, the quantity
// column (empty: typed before printing) and the supplier's-number column, by field name.
class IArticleLabelsFromGrid {
public:
    virtual ~IArticleLabelsFromGrid() = default;
    virtual void PrintFromGrid(QObject* view, const QString& articleField, const QString& quantityField,
                               const QString& supplierNumberField) = 0;
};

// A frame with several lists that says which one the host's record commands (new, delete,
// first, last) act on, whenever that changes.
class IDetailListSource {
public:
    virtual ~IDetailListSource() = default;
    // Calls changed, for as long as receiver lives, with the list the commands act on.
    virtual void ConnectDetailListChanged(QObject* receiver, std::function<void(TDataSet*)> changed) = 0;
};

// Sends an article's or product's document to the web shops (the web-shop area).
class IDocumentPublisher {
public:
    virtual ~IDocumentPublisher() = default;
    // Progress is reported in the caller's bar from now on.
    virtual void LinkProgressBar(QProgressBar* bar) = 0;
    // True when every active shop got the document.
    virtual bool FtpDocument(int documentId, int categoryId, const QString& relativePath, const QString& vaId, int mode) = 0;
};

// A record window that can list the company's own departments as its records.
class IOwnDepartmentsList {
public:
    virtual ~IOwnDepartmentsList() = default;
    virtual void ListOwnDepartments() = 0;
};

// The planner window as the main window's calendar commands and the order window reach it.
class IPlannerWindow {
public:
    enum class TView { Day, WorkWeek, Week, Month };
    virtual ~IPlannerWindow() = default;
    // Shows the view holding date.
    virtual void ShowView(TView view, const QDate& date) = 0;
    // New events belong to the order (-1: none).
    virtual void SetOr_Id(int orId) = 0;
    // The day and week views' grouping: 0 standard, 1 none, 2 by date, 3 by resource.
    virtual void SetGrouping(int grouping) = 0;
    // Shows the event and selects it; false when it is not found.
    virtual bool FindEventById(int plaId) = 0;
    // The exchange with other calendar programs through iCalendar files: imported events get
    // the user's own resource; the user's events are written. Each returns how many.
    virtual int ImportCalendar(const QString& fileName) = 0;
    virtual int ExportCalendar(const QString& fileName) = 0;
};

// The order print dialog's rendering of one order's confirmation to PDF without showing
// anything: the files it wrote, first the confirmation.
class IOrderConfirmationPdf {
public:
    virtual ~IOrderConfirmationPdf() = default;
    virtual QList<QString> PrintOrdrebekreftelse2(int orId) = 0;
};

// New products and variants (the new-products area) as the article window starts them.
// The product wizard: an empty product number builds a new product, whose articles copy the
// template article (templateVaId, may be empty); a product's number adds variants to it, new
// ones copying copyVaId. Returns the product number after a save, else empty text.
class IProductWizard {
public:
    virtual ~IProductWizard() = default;
    virtual QString ExecuteWizard(const QString& productNumber, const QString& templateVaId, const QString& copyVaId) = 0;
    // The articles of the variant matrix in its order (memVare's Va_Id).
    virtual QStringList MatrixArticles() const = 0;
};
// The new-product window ("Nytt produkt og varianter"): shown modally, true when the product
// was created; then the article number of its first variant row.
class INewProductForm {
public:
    virtual ~INewProductForm() = default;
    virtual bool ExecuteNewProduct() = 0;
    virtual QString FirstVa_Id() const = 0;
};
// The attribute register limited to one attribute group (1 or more), as the wizard opens it.
class IAttributeGroupLimit {
public:
    virtual ~IAttributeGroupLimit() = default;
    virtual void SetAttributtGruppe(int groupId) = 0;
};
// A dialog that hands back the text the user chose (the free product numbers).
class ITextChoice {
public:
    virtual ~ITextChoice() = default;
    virtual QString ChosenText() const = 0;
};
// The article's customs tariff numbers from the integrated catalogue: the article, then its
// country of origin, then shown modally; true when saved.
class ICustomsTariffDialog {
public:
    virtual ~ICustomsTariffDialog() = default;
    virtual void SetVa_ID(const QString& va_Id) = 0;
    virtual void SetOriginatingCountry(const QString& la_Id) = 0;
    virtual bool ShowDialog() = 0;
};
// "Endring av varianter": chosen data of the shown article copied to other variants of its
// product; true when the user confirmed and the copy ran.
class IVariantCopy {
public:
    virtual ~IVariantCopy() = default;
    virtual bool ExecuteVariantCopy(const QString& va_Id, const QString& p_Id) = 0;
};

// The order print dialog (the documents area) as an order window runs it: the order it is
// opened for, read from the window, and the packing slip printed without the dialog.
struct TOrderPrintFacts {
    int Or_ID = 0;
    int Or_Ku_ID = 0;
    QString Or_Fakturanummer; // empty when the order has no invoice
    int Or_Status = 0;
    int Or_Ordretype = 0;
    int Or_Eier_Ik_Ku_ID = 0;
    int Ku_Type = 0;         // the order's customer's type
    bool Inserting = false;  // the order is not saved yet
};
class IOrderPrintDialog {
public:
    virtual ~IOrderPrintDialog() = default;
    // Preselects from the order (none: no calling order) and shows the dialog when display is set.
    virtual void Execute(const TOrderPrintFacts* order, bool display) = 0;
    // Prints the packing slip of one order and gives it status bit 2.
    virtual void PrintPakkseddel(int orId) = 0;
};

// "Nytt poststed" as another area runs it: shown modally from the country; true when the
// postcode was made, whose country and postcode it then gives.
class INewPostcode {
public:
    virtual ~INewPostcode() = default;
    virtual bool ExecuteNewPostcode(const QString& laId) = 0;
    virtual QString NewPostcodeCountry() const = 0;
    virtual QString NewPostcode() const = 0;
};
// The place name of a postcode renamed for everyone who has it; true when it was changed.
class IPostcodeRename {
public:
    virtual ~IPostcodeRename() = default;
    virtual bool ExecuteRename(const QString& laId, const QString& poId, const QString& poNavn) = 0;
};
