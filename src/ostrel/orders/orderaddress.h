// The order's own delivery address (installations with In_BrukOrdreAdresse): an edit buffer
// of one address that is loaded with the order, filled from the customer's addresses, edited
// or removed, and saved with the order in one statement (LagreOrdreadresse). The buffer
// keeps its own id: an address chosen from the customer's is copied, never shared.
#pragma once

#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace ostrel::orders {

// The buffer's row (memAdresse).
struct TAdresseBuffer {
    int Adr_ID = -1; // -1: not stored yet
    std::array<QString, 7> Linjer;
    QString Adr_Po_Id;
    QString Adr_Po_La_Id;
    int Adr_Adrt_ID = 2;
    bool Modified = false;
    bool Delete = false;
};

// One of the customer's addresses ("Velg fra liste").
struct TKundeAdresse {
    int Adr_ID = 0;
    std::array<QString, 7> Linjer;
    QString Po_Id, La_Id, Po_Navn, La_Navn, Adrt_Navn;
    int Adrt_ID = 0;
};

class TOrderAddress {
public:
    // Told when the user changes the buffer, unless a load or a save is running: the order
    // goes into edit so that its save carries the address.
    std::function<void()> OnEdit;

    const TAdresseBuffer& Buffer() const { return FBuffer; }
    bool Modified() const { return FModified; } // fAddressModified

    // An empty row of type 2, then the order's address of type 4, else of type 2.
    void Load(std::optional<int> orId);
    // The customer's addresses of types 2 and 4.
    static QList<TKundeAdresse> CustomerAddresses(int kuId);
    // Copies the customer's address into the buffer (its lines, postcode, country and type);
    // the buffer keeps its own id.
    void Choose(const TKundeAdresse& address);
    // Edits of the buffer by the user.
    void SetLine(int index, const QString& text); // 0..6
    void SetPostcode(const QString& poId);
    void SetCountry(const QString& laId);
    // "Fjern adresse...": asks, then clears the address and marks it for removal.
    bool Remove();
    // The place name of a postcode typed that Poststed does not hold for the country; saved
    // with the address.
    void SetNewPlaceName(const QString& name);
    const QString& NewPlaceName() const { return FNewPlaceName; }

    // The postcode's place name for the country; nothing when Poststed does not hold it.
    static std::optional<QString> PlaceName(const QString& poId, const QString& laId);
    // True when the buffer's postcode needs a place name (typed, and unknown for its country).
    bool NeedsPlaceName() const;

    // Saves the buffer with the order when it was changed (in the order's transaction, when
    // one is open). On a failure the buffer keeps its values and stays changed.
    void Save(int orId);

private:
    void Edited();
    TAdresseBuffer FBuffer;
    QString FNewPlaceName;
    bool FModified = false;
    bool FLoading = false;
    bool FSaving = false;
};

} // namespace ostrel::orders
