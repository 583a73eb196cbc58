-- The demo shop prints shelf labels with the label layout the program carries
-- (src/core/report/layouts/Hylleetikett.orl, the same text), and names its shelf types as
-- the shelf window knows them: type 2 is the pick type "Plukk", type 1 the reserve.
UPDATE ReolType SET Ret_Navn = 'Reserve' WHERE Ret_ID = 1;
UPDATE ReolType SET Ret_Navn = 'Plukk' WHERE Ret_ID = 2;
INSERT INTO Reoler (Ro_ID, Ro_Ik_Ku_ID, Ro_Ret_ID) VALUES ('A02', 1000, 1), ('B02', 1000, 2), ('B03', 1000, 2)
  ON CONFLICT DO NOTHING;

INSERT INTO Rapport (Ra_Navn, Ra_Kategori, Ra_Rapport) VALUES
('Hylleetikett', 'VAREETIKETT', $orl$ostrel-rapport 1
# Hylleetikett: one shelf label per row of VareEtikett of the user who prints: the article's
# number, name, price (the price given with the label, else the article's first price) and
# its barcode (the article's EAN13 alias when it has one, else the article number); the
# layout's name at the foot of each sheet.
report title="Hylleetikett" page=A4 margins="10 10 10 10"
dataset name=qryEtikett
  sql
    select e.Vet_Va_Id::text as Va_ID, v.Va_Navn::text as Va_Navn,
           coalesce(e.Vet_Va_Pris, (select p.Ps_Prisen from Pris p where p.Ps_Va_ID = e.Vet_Va_Id order by p.Ps_Pi_ID limit 1)) as Pris,
           coalesce((select a.Vr_ID::text from Varealias a where a.Vr_Va_ID = e.Vet_Va_Id and a.Vr_Navn = 'EAN13' order by a.Vr_ID limit 1),
                    e.Vet_Va_Id::text) as Strekkode
      from (select * from VareEtikett where Vet_User = dbo.GetCurrentUser()) as e
      left join Vare v on v.Va_ID = e.Vet_Va_Id
     order by e.Vet_Dato, e.Vet_Va_Id
  endsql
end
band kind=detail name=Etikett dataset=qryEtikett height=30
  rect x=0 y=0 w=90 h=28 pen=0.3
  field x=2 y=1 w=60 h=5 field=qryEtikett.Va_ID font="DejaVu Sans 8"
  field x=2 y=6 w=86 h=6 field=qryEtikett.Va_Navn font="DejaVu Sans 10 bold"
  field x=55 y=13 w=33 h=8 field=qryEtikett.Pris format="#,##0.00" align=right font="DejaVu Sans 14 bold"
  barcode x=2 y=13 w=50 h=14 type=code128 field=qryEtikett.Strekkode
end
band kind=pagefooter height=5
  expr x=0 y=0 w=90 h=4 expr="REPORTTITLE" font="DejaVu Sans 6"
end
$orl$)
ON CONFLICT (Ra_Navn) DO NOTHING;
