// Collects every fault of a save or check and shows them together: one error box captioned
// "Følgende er feil:" (as every error box is) with one line per fault, and the focus on the
// first faulty widget (its tab made current first). Faults that name a data field (TFaultList
// from a window's rules) find their widget among the form's bound editors.
//
//   TFaultCollector faults(this);
//   faults.Add(KundeRules::Check(kunde));             // plain faults from the rules
//   faults.Check(edtEpost->text().contains('@'), "Ugyldig e-postadresse.", edtEpost);
//   faults.ShowAndAbort();                             // nothing happens when there were none
#pragma once

#include "core/faults.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class TFaultCollector {
public:
    static const QString Heading; // "Følgende er feil:"

    explicit TFaultCollector(QWidget* form);

    void Add(const QString& message, QWidget* widget = nullptr);
    void Add(const TFault& fault);
    void Add(const TFaultList& faults);
    // Adds the fault when ok is false; returns ok.
    bool Check(bool ok, const QString& message, QWidget* widget = nullptr);

    bool IsEmpty() const { return FFaults.isEmpty(); }
    QStringList Messages() const;
    // The widget the focus goes to: that of the first fault that has one.
    QWidget* FirstFaultyWidget() const;

    // Shows the faults and focuses the first faulty widget. True when there were none.
    bool Show();
    // Shows the faults and cancels the running operation silently (EAbort) when there were any.
    void ShowAndAbort();

    // The editor of the form bound to a data field (case-insensitive), nullptr when none.
    static QWidget* WidgetOfField(QWidget* form, const QString& fieldName);

private:
    struct Entry {
        QString Message;
        QPointer<QWidget> Widget;
    };
    QPointer<QWidget> FForm;
    QList<Entry> FFaults;
};
