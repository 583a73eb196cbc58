-- Stored reports of the demo shop: the article list by article group and the customer list.
INSERT INTO Rapport (Ra_Navn, Ra_Kategori, Ra_Rapport) VALUES
('Vareliste', 'LISTER', $orl$ostrel-rapport 1
report title="Vareliste" margins="10 12.7 10 12.7"
dataset name=qryVarer
  param name=FraVaregruppe type=integer prompt=yes value=0
  sql
    select v.Va_ID, v.Va_Navn, v.Va_Enhet, v.Va_PrisInn, v.Va_Vg_ID, g.Vg_Navn
      from Vare v
      left join Varegruppe g on g.Vg_ID = v.Va_Vg_ID
     where coalesce(v.Va_Vg_ID, 0) >= :FraVaregruppe
     order by v.Va_Vg_ID, v.Va_ID
  endsql
end
band kind=pageheader name=qrbPageHeader height=12
  expr name=qrlblTitle x=0 y=0 w=120 h=7 expr="REPORTTITLE" font="DejaVu Sans 14 bold"
  expr name=sdPageNumber x=120 y=0 w=64 h=6 expr="'Side ' + STR(PAGENUMBER) + ' av ' + TOTALPAGECOUNT" align=right font="DejaVu Sans 9"
  line x=0 y=10 w=184 h=0 pen=0.4
end
band kind=columnheader height=6
  label x=0 y=0 w=25 h=5 text="Varenr." font="DejaVu Sans 9 bold"
  label x=25 y=0 w=100 h=5 text="Navn" font="DejaVu Sans 9 bold"
  label x=125 y=0 w=20 h=5 text="Enhet" font="DejaVu Sans 9 bold"
  label x=145 y=0 w=39 h=5 text="Innpris" align=right font="DejaVu Sans 9 bold"
end
band kind=groupheader name=GrpVaregruppe expr=qryVarer.Va_Vg_ID height=7
  expr x=0 y=1 w=140 h=5 expr="STR(qryVarer.Va_Vg_ID) + ' ' + qryVarer.Vg_Navn" font="DejaVu Sans 10 bold"
end
band kind=detail name=Master dataset=qryVarer height=5
  field x=0 y=0 w=25 h=5 field=qryVarer.Va_ID font="DejaVu Sans 9"
  field x=25 y=0 w=100 h=5 field=qryVarer.Va_Navn font="DejaVu Sans 9"
  field x=125 y=0 w=20 h=5 field=qryVarer.Va_Enhet font="DejaVu Sans 9"
  field x=145 y=0 w=39 h=5 field=qryVarer.Va_PrisInn format="#,##0.00" align=right font="DejaVu Sans 9"
end
band kind=groupfooter name=GrpVaregruppeFot group=GrpVaregruppe height=7
  expr x=25 y=0 w=100 h=5 expr="'Antall varer: ' + STR(COUNT)" font="DejaVu Sans 9 italic"
end
band kind=summary height=8
  expr x=0 y=2 w=120 h=5 expr="'Totalt ' + STR(COUNT) + ' varer'" font="DejaVu Sans 10 bold"
end
band kind=pagefooter height=10
  image x=0 y=1 w=16 h=8 source=company
  expr x=110 y=3 w=74 h=5 expr="'Utskrevet den ' + FORMATDATETIME('dd.mm.yyyy hh:nn', NOW)" align=right font="DejaVu Sans 8"
end
$orl$),
('Kundeliste', 'LISTER', $orl$ostrel-rapport 1
report title="Kundeliste" margins="10 12.7 10 12.7"
dataset name=qryKunder
  sql
    select Ku_ID, Ku_Navn, Ku_Adresse1, Ku_Po_ID, Ku_Epost from Kunde order by Ku_Navn, Ku_ID
  endsql
end
band kind=pageheader height=12
  expr x=0 y=0 w=120 h=7 expr="REPORTTITLE" font="DejaVu Sans 14 bold"
  expr x=120 y=0 w=64 h=6 expr="'Side ' + STR(PAGENUMBER) + ' av ' + TOTALPAGECOUNT" align=right font="DejaVu Sans 9"
  line x=0 y=10 w=184 h=0 pen=0.4
end
band kind=columnheader height=6
  label x=0 y=0 w=20 h=5 text="Kundenr." font="DejaVu Sans 9 bold"
  label x=20 y=0 w=70 h=5 text="Navn" font="DejaVu Sans 9 bold"
  label x=90 y=0 w=50 h=5 text="Adresse" font="DejaVu Sans 9 bold"
  label x=140 y=0 w=44 h=5 text="E-post" font="DejaVu Sans 9 bold"
end
band kind=detail name=Master dataset=qryKunder height=5
  field x=0 y=0 w=20 h=5 field=Ku_ID font="DejaVu Sans 9"
  field x=20 y=0 w=70 h=5 field=Ku_Navn font="DejaVu Sans 9"
  expr x=90 y=0 w=50 h=5 expr="Ku_Adresse1 + ' ' + Ku_Po_ID" font="DejaVu Sans 9"
  field x=140 y=0 w=44 h=5 field=Ku_Epost font="DejaVu Sans 8"
end
band kind=summary height=8
  expr x=0 y=2 w=120 h=5 expr="'Totalt ' + STR(COUNT) + ' kunder'" font="DejaVu Sans 10 bold"
end
$orl$);
