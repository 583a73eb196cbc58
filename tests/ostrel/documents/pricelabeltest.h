// The fixture of the price-label tests: the print-job tests' plain user with one article laid
// out as a label's data, the price files in a folder of the test's and the documents the
// program would open recorded.
#pragma once

#include "printjobtest.h"

#include "core/ui/shellservice.h"
#include "../../support/shellstandin.h"

#include <QStringList>
#include <QTemporaryDir>

class PriceLabelTest : public PrintJobTest {
protected:
    // Articles 100001 and 100002 as the product given, of an attribute group of colour and size;
    // 100001 grey ("Grey" in English), M and "Vaskbar", with an EAN13 alias and the calculation
    // "Neste sesong" of 1234.5 in category 2; the labels' prices from categories 1, 2 and 3.
    // suite (1 to 9) keeps each suite's rows apart: group 99<suite>1, its values 99<suite>101...
    void LabelArticle(int suite, const QString& product)
    {
        Sql(QStringLiteral(R"(
          insert into AttributtGruppe (Agr_ID, Agr_Navn) values (99{s}1, 'Puter');
          insert into Produkt (P_Id, P_Navn, P_Agr_Id) values ('{p}', 'Pute lin', 99{s}1);
          update Vare set Va_P_ID = '{p}' where Va_ID in ('100001', '100002');
          insert into Attributt (A_Id, A_Navn) values (99{s}1, 'Farge'), (99{s}2, 'Str'), (99{s}3, 'Varebeskrivelse');
          insert into AttributtGruppeMedlem (Agm_Agr_Id, Agm_A_Id, Agm_Type) values (99{s}1, 99{s}1, 0), (99{s}1, 99{s}2, 1);
          insert into AttributtVerdi (Av_Id, Av_A_Id, Av_Navn) values
            (99{s}101, 99{s}1, 'Grå'), (99{s}201, 99{s}2, 'M'), (99{s}301, 99{s}3, 'Vaskbar');
          insert into AttributtverdiSpraak (Avs_Av_ID, Avs_Spr_Id, Avs_Navn) values (99{s}101, 'EN', 'Grey');
          insert into VareAttributt (Vat_id, Vat_Va_Id, Vat_Av_ID) values
            (99{s}001, '100001', 99{s}101), (99{s}002, '100001', 99{s}201), (99{s}003, '100001', 99{s}301);
          insert into Varealias (Vr_ID, Vr_Va_ID, Vr_Navn) values ('7012345678915', '100001', 'EAN13');
          insert into VarePrisKalkyle2 (Vpk_Id, Vpk_Va_ID, Vpk_Navn) values (99{s}01, '100001', 'Neste sesong');
          insert into Priskalkyle (Psk_Vpk_Id, Psk_Pi_Id, Psk_KalkylePris) values (99{s}01, 2, 1234.5);
          update Prislappinnstillinger set Pli_Pris1_Pi_ID = 1, Pli_Pris2_PI_ID = 2, Pli_Pris3_Pi_ID = 3;)")
                .replace(QStringLiteral("{s}"), QString::number(suite))
                .replace(QStringLiteral("{p}"), product));
    }
    // The settings given (assignments of Innstillinger's columns) with the price files in the
    // test's folder, read again; the documents the program opens are recorded, not shown.
    void LabelSettings(const QString& settings)
    {
        Sql(QStringLiteral("update Innstillinger set %1, In_PrislappSti = :Sti").arg(settings),
            {{QStringLiteral("Sti"), FFiles.path() + QStringLiteral("/Prislapper")}});
        RefreshSettings();
        ostrel::ui::Shell().OpenDocument = [this](const QString& file) {
            Opened << file;
            return true;
        };
    }

    QTemporaryDir FFiles;
    TShellStandIn FShell;
    QStringList Opened;
};
