// The client of the shipping service: the caller fills it with consignments, the client
// writes them as one XML document, posts it to the service and returns the answer; it also
// lists the sender's transport agreements, pick-up points (service partners) and label
// printers, and has labels of booked consignments printed on a printer of the service.
//
// Every request carries the API key and the sender id as headers over HTTPS with the server's
// certificate checked; the key is never logged and is not part of the document. The HTTP
// status is not examined: the answer's XML is handed to the caller, which reads it; a failed
// connection, or an answer that is not XML, raises.
#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

struct TProduct {
    QString name;
};
struct Tconsignee {
    bool freight_payer = false;
    QString number, name, address1, address2, postcode, city, country, email, mobile, phone, fax, contact_person,
        customer_number;
};
struct Tfreight_payer_address {
    QString agent_number, customer_number, name, address1, address2, postcode, city, country, email, mobile, phone, fax,
        contact_person;
};
struct Tservice_partner {
    QString number, name, address1, postcode, city, country;
};
struct Treturn_address {
    QString name, address1, address2, postcode, city, country, mobile;
};
struct TParcelItem {
    QString type_;
    int amount = 0;
    QString weight, volume, length, height, width, load_meter, description;
};
struct TService {
    QString id;
};
struct TReference {
    QString name, value;
};

class TCargonizer;

class TConsignment {
public:
    QString Transport_agreement;
    TProduct Product;
    bool Transfer = false;
    bool Email_label_to_consignee = false;
    int OrderNumber = 0;
    Tconsignee Consignee;
    Tfreight_payer_address Freight_payer_address;
    Tservice_partner Service_partner;
    Treturn_address Return_address;
    QList<TService> Services;
    QList<TReference> References;

    const QList<TParcelItem>& Items() const { return FItems; }
    // A new empty parcel item at the end of Items.
    TParcelItem& AddItem();
    TCargonizer& Client() const { return *FClient; }

private:
    friend class TCargonizer;
    explicit TConsignment(TCargonizer* client) : FClient(client) {}
    TCargonizer* FClient;
    QList<TParcelItem> FItems;
};

// A label printer of the service.
class ICargonizerPrinter {
public:
    virtual ~ICargonizerPrinter() = default;
    virtual int Id() const = 0;
    virtual QString Name() const = 0;
};
class TCargonizerPrinter : public ICargonizerPrinter {
public:
    TCargonizerPrinter(int id, QString name) : FId(id), FName(std::move(name)) {}
    int Id() const override { return FId; }
    QString Name() const override { return FName; }

private:
    int FId;
    QString FName;
};
// The printers of the service; Items raises for an index outside the list.
class ICargonizerPrinterList {
public:
    virtual ~ICargonizerPrinterList() = default;
    virtual int Count() const = 0;
    virtual std::shared_ptr<ICargonizerPrinter> Items(int index) const = 0;
    virtual int Add(std::shared_ptr<ICargonizerPrinter> printer) = 0;
    virtual int Remove(const std::shared_ptr<ICargonizerPrinter>& printer) = 0; // the former index, -1 when absent
    virtual void Clear() = 0;
};
class TCargonizerPrinterList : public ICargonizerPrinterList {
public:
    int Count() const override { return int(FItems.size()); }
    std::shared_ptr<ICargonizerPrinter> Items(int index) const override;
    int Add(std::shared_ptr<ICargonizerPrinter> printer) override;
    int Remove(const std::shared_ptr<ICargonizerPrinter>& printer) override;
    void Clear() override { FItems.clear(); }

private:
    QList<std::shared_ptr<ICargonizerPrinter>> FItems;
};

class TCargonizer {
public:
    TCargonizer();
    ~TCargonizer();
    TCargonizer(const TCargonizer&) = delete;
    TCargonizer& operator=(const TCargonizer&) = delete;

    QString Endpoint;   // https base address; each request appends its path
    QString Key;        // header X-Cargonizer-Key
    QString SenderID;   // header X-Cargonizer-Sender
    int PrinterId = 0;  // the printer of PrintLabels
    int TimeoutMs = 60000; // a request still unanswered then fails, so a hanging service ends the booking

    // A new consignment of this client, at the end of Consignments.
    TConsignment& AddConsignment();
    const std::vector<std::unique_ptr<TConsignment>>& Consignments() const { return FConsignments; }
    // The document built last (UTF-8 XML); empty before the first build.
    const QByteArray& Document() const { return FDocument; }

    // Builds the document and writes it to the file (replaced at once) or into the text.
    void SaveToFile(const QString& fileName);
    void SaveToStream(QString& stream);

    // POST <Endpoint>/consignments.xml with the file's bytes or the text; the answer's XML.
    QDomDocument Send(const QString& fileName);
    QDomDocument SendText(const QString& stream);
    // GET <Endpoint>/transport_agreements.xml.
    QDomDocument GetTransportAgreements();
    // GET <Endpoint>/service_partners.xml with country, postcode, carrier and number.
    QDomDocument GetPickUpPoints(const QString& country, const QString& postcode, const QString& carrier,
                                 const QString& locationNumber);
    // GET <Endpoint>/printers.xml: the entries of "printers"; none without that element.
    std::shared_ptr<ICargonizerPrinterList> GetPrinters();
    // POST <Endpoint>/consignments/label_direct: printer_id and one consignment_ids[] per id.
    void PrintLabels(const QStringList& consignmentIds);

private:
    void BuildDocument();
    QByteArray Request(const QByteArray& method, const QString& path, const QByteArray* body, const QByteArray& contentType);

    std::vector<std::unique_ptr<TConsignment>> FConsignments;
    QByteArray FDocument;
};

// Endpoint, sender and key of the client from the settings.
void ConfigureCargonizer(TCargonizer& client);
