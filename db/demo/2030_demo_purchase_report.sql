-- The demo shop prints its purchase orders with the standard report the program carries
-- (src/core/report/layouts/Bestilling norsk.orl, the same text).
INSERT INTO Rapport (Ra_Navn, Ra_Kategori, Ra_Rapport) VALUES
('Bestilling norsk', 'BESTILLING', $orl$ostrel-rapport 1
# Bestilling norsk: the purchase order as the supplier gets it: the order's header, the
# supplier and the receiving warehouse, its lines (cancelled lines left out) and the total.
# Reads the order by its number (parameter Be_ID, given by the window that prints it). Items
# whose name holds "Pris" are hidden under "Ikke vis pris", those holding "SendesDato" under
# the choice that hides the send date.
report title="Bestilling norsk" page=A4 margins="10 12 10 12"
dataset name=qryBestilling
  param name=Be_ID type=integer value=0
  sql
    select b.Be_ID, b.Be_Dato, b.Be_Vu_ID::text as Be_Vu_ID, b.Be_Brevtekst::text as Be_Brevtekst,
           b.Be_SalgskontraktNr::text as Be_SalgskontraktNr, b.Be_An_Id::text as Be_An_Id,
           a.An_Navn::text as An_Navn, b.Be_Lb_ID::text as Be_Lb_ID, b.Be_Bb_ID::text as Be_Bb_ID,
           l.Le_ID, l.Le_Navn::text as Le_Navn, l.Le_Adr1_1::text as Le_Adr1_1, l.Le_Telefon::text as Le_Telefon,
           l.Le_Email::text as Le_Email,
           k.Ku_Navn::text as Lager_Navn, k.Ku_Adresse1::text as Lager_Adresse1, k.Ku_Adresse2::text as Lager_Adresse2,
           (select i.In_Firmanavn::text from Innstillinger i limit 1) as Firmanavn
      from Bestilling b
      left join Leverandor l on l.Le_ID = b.Be_Le_ID
      left join Kunde k on k.Ku_ID = b.Be_Ik_Ku_ID
      left join Ansatt a on a.An_ID = b.Be_An_Id
     where b.Be_ID = :Be_ID
  endsql
end
dataset name=qryBestillingslinje
  param name=Be_ID type=integer value=0
  sql
    select bl.BL_ID, bl.BL_Va_ID::text as BL_Va_ID, v.Va_Navn::text as Va_Navn, bl.BL_Bestilt,
           bl.Bl_Enhet::text as Bl_Enhet, bl.BL_Pris, bl.Bl_RabattSats, bl.BL_SendesDato,
           round(coalesce(bl.BL_Bestilt, 0) * coalesce(bl.BL_Pris, 0) * (1 - coalesce(bl.Bl_RabattSats, 0) / 100), 2) as Belop
      from Bestillingslinje bl
      left join Vare v on v.Va_ID = bl.BL_Va_ID
     where bl.BL_Be_ID = :Be_ID and coalesce(bl.BL_Status, 0) <> 4
     order by bl.BL_ID
  endsql
end
band kind=title name=Tittel height=58
  expr name=qrlFirmanavn x=0 y=0 w=110 h=7 expr="qryBestilling.Firmanavn" font="DejaVu Sans 12 bold"
  image x=135 y=0 w=50 h=14 source=company
  label x=0 y=10 w=80 h=9 text="Bestilling" font="DejaVu Sans 18 bold"
  label x=110 y=12 w=30 h=5 text="Bestillingsnr.:" font="DejaVu Sans 9"
  field x=140 y=12 w=45 h=5 field=qryBestilling.Be_ID align=right font="DejaVu Sans 9 bold"
  label x=110 y=17 w=30 h=5 text="Dato:" font="DejaVu Sans 9"
  field x=140 y=17 w=45 h=5 field=qryBestilling.Be_Dato format="dd.mm.yyyy" align=right font="DejaVu Sans 9"
  label x=110 y=22 w=30 h=5 text="Valuta:" font="DejaVu Sans 9"
  field x=140 y=22 w=45 h=5 field=qryBestilling.Be_Vu_ID align=right font="DejaVu Sans 9"
  label x=110 y=27 w=30 h=5 text="Vår ref.:" font="DejaVu Sans 9"
  field x=140 y=27 w=45 h=5 field=qryBestilling.An_Navn align=right font="DejaVu Sans 9"
  label x=110 y=32 w=30 h=5 text="S/C:" font="DejaVu Sans 9"
  field x=140 y=32 w=45 h=5 field=qryBestilling.Be_SalgskontraktNr align=right font="DejaVu Sans 9"
  label x=0 y=22 w=60 h=5 text="Leverandør" font="DejaVu Sans 8 bold"
  expr x=0 y=27 w=100 h=5 expr="STR(qryBestilling.Le_ID) + ' ' + qryBestilling.Le_Navn" font="DejaVu Sans 10 bold"
  field x=0 y=32 w=100 h=5 field=qryBestilling.Le_Adr1_1 font="DejaVu Sans 9"
  field x=0 y=37 w=100 h=5 field=qryBestilling.Le_Email font="DejaVu Sans 9"
  label x=0 y=44 w=60 h=5 text="Leveres til" font="DejaVu Sans 8 bold"
  field x=0 y=49 w=100 h=5 field=qryBestilling.Lager_Navn font="DejaVu Sans 9"
  expr x=100 y=49 w=85 h=5 expr="IF(ISNULL(qryBestilling.Lager_Adresse1), '', qryBestilling.Lager_Adresse1) + ' ' + IF(ISNULL(qryBestilling.Lager_Adresse2), '', qryBestilling.Lager_Adresse2)" font="DejaVu Sans 9"
end
band kind=columnheader height=7
  label x=0 y=0 w=28 h=5 text="Varenr." font="DejaVu Sans 8 bold"
  label x=28 y=0 w=62 h=5 text="Varenavn" font="DejaVu Sans 8 bold"
  label x=90 y=0 w=16 h=5 text="Antall" align=right font="DejaVu Sans 8 bold"
  label x=107 y=0 w=10 h=5 text="Enh." font="DejaVu Sans 8 bold"
  label name=qrlSendesDato x=117 y=0 w=18 h=5 text="Sendes" align=right font="DejaVu Sans 8 bold"
  label name=qrlPris x=135 y=0 w=18 h=5 text="Pris" align=right font="DejaVu Sans 8 bold"
  label name=qrlPrisRabatt x=153 y=0 w=10 h=5 text="Rab.%" align=right font="DejaVu Sans 8 bold"
  label name=qrlPrisBelop x=163 y=0 w=22 h=5 text="Beløp" align=right font="DejaVu Sans 8 bold"
  line x=0 y=6 w=185 h=0 pen=0.3
end
band kind=detail name=Linjer dataset=qryBestillingslinje height=5
  field x=0 y=0 w=28 h=5 field=qryBestillingslinje.BL_Va_ID font="DejaVu Sans 8"
  field x=28 y=0 w=62 h=5 field=qryBestillingslinje.Va_Navn font="DejaVu Sans 8"
  field x=90 y=0 w=16 h=5 field=qryBestillingslinje.BL_Bestilt format="#,##0.##" align=right font="DejaVu Sans 8"
  field x=107 y=0 w=10 h=5 field=qryBestillingslinje.Bl_Enhet font="DejaVu Sans 8"
  field name=qrdbSendesDato x=117 y=0 w=18 h=5 field=qryBestillingslinje.BL_SendesDato format="dd.mm.yy" align=right font="DejaVu Sans 8"
  field name=qrdbPris x=135 y=0 w=18 h=5 field=qryBestillingslinje.BL_Pris format="#,##0.00" align=right font="DejaVu Sans 8"
  field name=qrdbPrisRabatt x=153 y=0 w=10 h=5 field=qryBestillingslinje.Bl_RabattSats format="#,##0.#" align=right font="DejaVu Sans 8"
  field name=qrdbPrisBelop x=163 y=0 w=22 h=5 field=qryBestillingslinje.Belop format="#,##0.00" align=right font="DejaVu Sans 8"
end
band kind=summary name=Sum height=24
  line x=0 y=1 w=185 h=0 pen=0.3
  label x=0 y=3 w=40 h=5 text="Antall linjer:" font="DejaVu Sans 8"
  expr x=40 y=3 w=20 h=5 expr="COUNT" font="DejaVu Sans 8"
  label x=60 y=3 w=30 h=5 text="Sum antall:" font="DejaVu Sans 8"
  expr x=90 y=3 w=16 h=5 expr="SUM(qryBestillingslinje.BL_Bestilt)" format="#,##0.##" align=right font="DejaVu Sans 8"
  label name=qrlPrisTotal x=120 y=3 w=33 h=5 text="Totalt:" align=right font="DejaVu Sans 9 bold"
  expr name=qrePrisTotal x=153 y=3 w=32 h=5 expr="SUM(qryBestillingslinje.Belop)" format="#,##0.00" align=right font="DejaVu Sans 9 bold"
  field x=0 y=11 w=185 h=12 field=qryBestilling.Be_Brevtekst wrap=yes font="DejaVu Sans 8"
end
band kind=pagefooter height=6
  expr name=qreRapport x=0 y=0 w=90 h=5 expr="REPORTTITLE" font="DejaVu Sans 7"
  expr x=95 y=0 w=90 h=5 expr="'Side ' + STR(PAGENUMBER) + ' av ' + TOTALPAGECOUNT" align=right font="DejaVu Sans 8"
end
$orl$)
ON CONFLICT (Ra_Navn) DO NOTHING;
