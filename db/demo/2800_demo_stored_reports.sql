-- A stored report of the demo shop that asks for a period: the till settlements of the period
-- with what was paid at each, and the total. The end of the period is compared with "<": the
-- window hands the day after the end day when the end is shown as 23:59:59.
INSERT INTO Rapport (Ra_Navn, Ra_Kategori, Ra_Rapport, Ra_Rapport_Sdac) VALUES
('Kasseoppgjør i perioden', 'KASSE', NULL, $orl$ostrel-rapport 1
report title="Kasseoppgjør i perioden" page=A4 margins="10 12.7 10 12.7"
dataset name=qryOppgjor
  param name=FraDato type=datetime prompt=yes
  param name=TilDato type=datetime prompt=yes
  sql
    select o.Pos_Op_Ik_Ku_ID as Avdeling, o.Pos_Op_KasseNr::text as Kasse,
           to_char(o.Pos_Op_Tidspunkt, 'DD.MM.YYYY HH24:MI') as Tid,
           coalesce((select sum(b.Pos_Ob_Belop) from PosOppgjorBetaling b
                      where b.Pos_Ob_Op_Id = o.Pos_Op_Id and b.Pos_Ob_Op_Ik_Ku_ID = o.Pos_Op_Ik_Ku_ID
                        and b.Pos_Ob_Op_KasseNr = o.Pos_Op_KasseNr), 0) as Belop
      from PosOppgjor o
     where o.Pos_Op_Type = 'NORMAL' and o.Pos_Op_Tidspunkt >= :FraDato and o.Pos_Op_Tidspunkt < :TilDato
     order by o.Pos_Op_Tidspunkt, 1, 2
  endsql
end
band kind=pageheader name=qrbPageHeader height=12
  expr name=qrlblTitle x=0 y=0 w=120 h=7 expr="REPORTTITLE" font="DejaVu Sans 14 bold"
  expr name=sdPageNumber x=120 y=0 w=64 h=6 expr="'Side ' + STR(PAGENUMBER)" align=right font="DejaVu Sans 9"
end
band kind=columnheader height=6
  label x=0 y=0 w=25 h=5 text="Avdeling" font="DejaVu Sans 9 bold"
  label x=25 y=0 w=20 h=5 text="Kasse" font="DejaVu Sans 9 bold"
  label x=45 y=0 w=40 h=5 text="Tidspunkt" font="DejaVu Sans 9 bold"
  label x=140 y=0 w=44 h=5 text="Betalt" align=right font="DejaVu Sans 9 bold"
end
band kind=detail name=Oppgjor dataset=qryOppgjor height=5
  field x=0 y=0 w=25 h=5 field=qryOppgjor.Avdeling font="DejaVu Sans 9"
  field x=25 y=0 w=20 h=5 field=qryOppgjor.Kasse font="DejaVu Sans 9"
  field x=45 y=0 w=40 h=5 field=qryOppgjor.Tid font="DejaVu Sans 9"
  field x=140 y=0 w=44 h=5 field=qryOppgjor.Belop format="#,##0.00" align=right font="DejaVu Sans 9"
end
band kind=summary height=8
  label x=0 y=1 w=60 h=5 text="Sum betalt" font="DejaVu Sans 10 bold"
  expr x=120 y=1 w=64 h=5 expr="SUM(Belop)" format="#,##0.00" align=right font="DejaVu Sans 10 bold"
end
$orl$)
ON CONFLICT (Ra_Navn) DO NOTHING;
