// The telephone-directory lookup: one HTTP(S) GET to the directory service per search, by
// name or by telephone number, answered with vCards. The service's address, user name and
// password are installation settings; the password travels only to https addresses and
// never into a message or the log. The REST service searches (a job of kind "Katalogsok",
// which alone reads the password) and answers with the hits.
#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>

// TEL type parameters of a vCard telephone entry.
enum TVCardTelType : unsigned {
    ttHome = 1u << 0,
    ttWork = 1u << 1,
    ttCell = 1u << 2,
    ttFax = 1u << 3,
    ttPref = 1u << 4,
    ttVoice = 1u << 5,
    ttMsg = 1u << 6,
    ttVideo = 1u << 7,
    ttPager = 1u << 8,
    ttBbs = 1u << 9,
    ttModem = 1u << 10,
    ttCar = 1u << 11,
    ttIsdn = 1u << 12,
    ttPcs = 1u << 13,
};

struct TVCardAddress {
    QString PostOfficeBox, StreetAddress, Locality, PostalCode;
};

struct TVCardPhone {
    QString Number;
    unsigned Types = 0; // TVCardTelType flags
};

struct TVCard {
    QString FirstName, SurName;
    QList<TVCardAddress> Addresses;
    QList<TVCardPhone> Phones;
};

// One vCard's text read into a card: folded lines joined, escapes and quoted-printable
// values decoded, N, ADR and TEL entries taken; anything else is passed over.
TVCard ParseVCard(const QString& text);

// The cards of a service answer: each from "BEGIN:VCARD" to just after its "END:VCARD" line.
QList<TVCard> SplitVCards(const QString& answer);

// A card as consumers read it: a name or address value that still carries a parameter
// prefix ending in a colon keeps only the text after the first colon.
TVCard CleanVCard(TVCard card);

// One directory hit as the result dialog and the windows that take a hit read it.
struct TEniroHit {
    QString Navn, Adresse1, Adresse2, Postnr, Poststed;
    QString Telefaks, TelefonHjem, TelefonBedrift, TelefonMobil;
};
// The hit of a card: first name and surname (the surname alone without a first name), the
// first address, and the numbers whose type set is exactly fax, home and preferred, work and
// preferred, cellular (the last of a kind wins). Every value trimmed.
TEniroHit HitOfVCard(const TVCard& card);
// The hits of the search's cards in order, as the job's result carries them ("Navn",
// "Adresse1", ...: one object a hit), and read back.
QJsonArray HitsJson(const QList<TEniroHit>& hits);
QList<TEniroHit> HitsOfJson(const QJsonArray& hits);

class TEniroSearch {
public:
    TEniroSearch(const QString& eniroUrl, const QString& userName, const QString& passWord);
    ~TEniroSearch();
    TEniroSearch(const TEniroSearch&) = delete;
    TEniroSearch& operator=(const TEniroSearch&) = delete;

    // Searches, waiting with the message loop running; the cards replace the previous ones.
    // A failed connection raises (without the password in its text); an error page gives no
    // cards.
    void SearchByName(const QString& name);
    void SearchByNumber(const QString& phoneNumber);

    int Count() const { return int(FListOfVCards.size()); }
    // Card index of the last search, cleaned; nullptr outside 0..Count()-1. The search keeps it.
    const TVCard* GetVCard(int index) const;

    // The request addresses of a search, as they go to the service.
    QString NameRequest(const QString& name) const;
    QString NumberRequest(const QString& phoneNumber) const;

    void SetTimeoutMs(int ms) { FTimeoutMs = ms; }

private:
    QString Credentials() const;
    void Search(const QString& address);

    QString FeniroUrl;
    QString FuserName;
    QString FpassWord;
    int FTimeoutMs = 30000;
    QList<TVCard> FListOfVCards; // cleaned as they are read
};
