// The client of the shipping service: the caller fills it with consignments, the client
// writes them as one XML document; bookings and the look-ups (transport agreements, pick-up
// points, label printers) are jobs of the REST service ("Fraktbooking"), which alone holds the
// service's key, posts to the configured service, stores a booking's packages and has its
// labels printed on a printer of the service. The HTTP status is not examined: the answer's
// XML is handed to the caller, which reads it; a failed job, or an answer that is not XML,
// raises with the job's Norwegian reason.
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

// What a booking's job answered.
struct TCargonizerBooking {
    QDomDocument Answer;     // the service's answer
    QStringList Ids;         // the consignment ids it names
    QString Error;           // why its packages could not be read (none stored then)
    QString LabelError;      // why the labels were not printed; the booking stands
};

class TCargonizer {
public:
    TCargonizer();
    ~TCargonizer();
    TCargonizer(const TCargonizer&) = delete;
    TCargonizer& operator=(const TCargonizer&) = delete;

    int PrinterId = 0;  // the service's printer of a booking's labels

    // A new consignment of this client, at the end of Consignments.
    TConsignment& AddConsignment();
    const std::vector<std::unique_ptr<TConsignment>>& Consignments() const { return FConsignments; }
    // The document built last (UTF-8 XML); empty before the first build.
    const QByteArray& Document() const { return FDocument; }

    // Builds the document and writes it to the file (replaced at once) or into the text.
    void SaveToFile(const QString& fileName);
    void SaveToStream(QString& stream);

    // Books the consignments of the file (the document SaveToFile wrote) for the order, and
    // has their labels printed on PrinterId.
    TCargonizerBooking Book(const QString& fileName, int orderId);
    // The service's transport agreements.
    QDomDocument GetTransportAgreements();
    // The service's pick-up points by country, postcode, carrier and number.
    QDomDocument GetPickUpPoints(const QString& country, const QString& postcode, const QString& carrier,
                                 const QString& locationNumber);
    // The entries of the service's "printers"; none without that element.
    std::shared_ptr<ICargonizerPrinterList> GetPrinters();

private:
    void BuildDocument();

    std::vector<std::unique_ptr<TConsignment>> FConsignments;
    QByteArray FDocument;
};
