// The faults a check finds, as plain values: a window's rules return them, the window shows
// them all at once (TFaultCollector of core/ui, under "Følgende er feil:") and puts the focus
// on the widget of the first. A fault names the data field it is about, so rules need no
// widgets; the window finds the widget bound to that field.
//
//   TFaultList KundeRules::Check(const TKunde& k)
//   {
//       TFaultList faults;
//       faults.Check(!k.Navn.trimmed().isEmpty(), "Navn må fylles ut.", "Ku_Navn");
//       faults.Check(IsValidEmail(k.Epost), "Ugyldig e-postadresse.", "Ku_Epost");
//       return faults;
//   }
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct TFault {
    QString Message;
    QString FieldName; // the data field it is about; empty when none
    bool operator==(const TFault&) const = default;
};

class TFaultList : public QList<TFault> {
public:
    using QList<TFault>::QList;
    void Add(const QString& message, const QString& fieldName = QString()) { append({message, fieldName}); }
    // Adds the fault when ok is false; returns ok.
    bool Check(bool ok, const QString& message, const QString& fieldName = QString())
    {
        if (!ok)
            Add(message, fieldName);
        return ok;
    }
    QStringList Messages() const
    {
        QStringList out;
        for (const TFault& f : *this)
            out << f.Message;
        return out;
    }
};
