// The suite of the purchase-order tools: one copy of the demo shop, a plain user of
// r_OstrelUser, the purchasing parts registered, a purchase-order window stand-in the tools
// work on, and helpers that lay down sales orders and purchase orders as the superuser.
#pragma once

#include "ostrel/purchasing/registerwindows.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/ui/purchaseorderinterfaces.h"

#include "../../support/plainuserwindowtest.h"

#include <QWidget>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// The purchase-order window as its tools see it: the order, its lines as the plain user reads
// them, the current line, and what the tools asked of it.
class TFakePurchaseOrderHost : public QWidget, public IPurchaseOrderHost {
public:
    explicit TFakePurchaseOrderHost(int beId) : FBe_ID(beId)
    {
        Lines = std::make_unique<TDataSet>(nullptr, QStringLiteral("Bestillingslinje"));
        Lines->SetConnectionName(ostrel::db::kMainConnection);
        Lines->SetSQL(QStringLiteral("select * from Bestillingslinje where Bl_Be_Id = :Be order by Bl_Id"));
        Read();
    }
    int Be_ID() const override { return FBe_ID; }
    int CurrentBl_ID() const override
    {
        return Lines->Active() && !Lines->IsEmpty() ? Lines->FieldByName(QStringLiteral("BL_ID"))->AsInteger() : 0;
    }
    TDataSet* BestillingslinjeDataSet() const override { return Lines.get(); }
    QString LeverandorEPost() const override { return {}; }
    void ReloadPurchaseOrder() override
    {
        ++Reloads;
        Read();
    }
    bool ShowPurchaseOrder(int beId) override
    {
        Shown << beId;
        FBe_ID = beId;
        Read();
        return true;
    }
    void Read()
    {
        Lines->Close();
        Lines->ParamByName(QStringLiteral("Be")).SetValue(FBe_ID);
        Lines->Open();
    }

    std::unique_ptr<TDataSet> Lines;
    int Reloads = 0;
    QList<int> Shown;

private:
    int FBe_ID;
};

class PurchasingToolsTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        ostrel::purchasing::registerWindows();
        Sql(QStringLiteral("insert into Bestillingstype (Bet_Id, Bet_Navn) values (2, 'Fra ordre') on conflict do nothing"));
    }

    // A sales order from warehouse 1000 with lines (line id, article, ordered, delivered).
    void SalesOrder(int orId, const QList<std::tuple<int, const char*, double, double>>& lines)
    {
        Sql(QStringLiteral("insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Status, Or_Lb_ID, Or_Bb_ID, "
                           "Or_Pi_ID, Or_Vu_ID) values (:Or, 10002, 1001, 1000, 0, 1, 2, 1, 'NOK')"),
            {{QStringLiteral("Or"), orId}});
        for (const auto& [olId, va, bestilt, levert] : lines)
            Sql(QStringLiteral("insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris) "
                               "values (:Ol, :Or, :Va, :B, :L, 100)"),
                {{QStringLiteral("Ol"), olId}, {QStringLiteral("Or"), orId}, {QStringLiteral("Va"), QString::fromLatin1(va)},
                 {QStringLiteral("B"), bestilt}, {QStringLiteral("L"), levert}});
    }
    // A purchase order being registered (or in another status) of a supplier for warehouse 1000.
    void PurchaseOrder(int beId, int leId, const char* vuId, int status = 0, const char* insDato = "2026-01-01")
    {
        Sql(QStringLiteral("insert into Bestilling (Be_ID, Be_Le_ID, Be_Vu_ID, Be_Ik_Ku_Id, Be_Eier_Ik_Ku_Id, Be_Status, Be_InsDato) "
                           "values (:Be, :Le, :Vu, 1000, 1000, :St, cast(:Ins as timestamp))"),
            {{QStringLiteral("Be"), beId}, {QStringLiteral("Le"), leId}, {QStringLiteral("Vu"), QString::fromLatin1(vuId)},
             {QStringLiteral("St"), status}, {QStringLiteral("Ins"), QString::fromLatin1(insDato)}});
    }
    void PurchaseLine(int blId, int beId, const char* vaId, double bestilt, int status = 0)
    {
        Sql(QStringLiteral("insert into Bestillingslinje (Bl_Id, Bl_Be_Id, Bl_Va_Id, Bl_Bestilt, Bl_Antall, Bl_Levert, Bl_Status, "
                           "Bl_Pris, Bl_ForventetInnDato) values (:Bl, :Be, :Va, :B, :B, 0, :St, 50, timestamp '2026-03-01')"),
            {{QStringLiteral("Bl"), blId}, {QStringLiteral("Be"), beId}, {QStringLiteral("Va"), QString::fromLatin1(vaId)},
             {QStringLiteral("B"), bestilt}, {QStringLiteral("St"), status}});
    }
    // A value read, or a statement run, as the plain user; the error text when it fails.
    static QVariant Mine(const QString& sql, const QVariantHash& params = {})
    {
        return TDataSet::SelectValue(ostrel::db::kMainConnection, sql, params);
    }
    static QString MineFails(const QString& sql, const QVariantHash& params = {})
    {
        try {
            TDataSet::SelectValue(ostrel::db::kMainConnection, sql, params);
        } catch (const std::exception& e) {
            return ExceptionLogText(e);
        }
        return {};
    }
    QString Text(const QString& sql, const QVariantHash& params = {}) { return Value(sql, params).toString(); }
};
