/*
OR_
Ordre pr. status
*/
select or_id,or_dato,or_ku_id,rtrim(substring(ku_navn,1,20)) || ', ' || rtrim(substring(ku_adresse1,1,20)) as PREVIEW,substring(ku_navn,1,20) as ku_navn,ku_adresse1,ku_po_id,ku_la_id,po_navn,or_fakturanummer,or_status, Or_DeresRef,
( select min(Reo_Rest_Or_ID) from restordre where reo_or_id=or_id) as Reo_Rest_Or_ID,
case when or_status<4 then 'Ikke effektuert'
                   when or_status>=4 and or_status<8 then 'Effektuert'
                   when or_status>=8 and or_status<16 then 'Fakturert'
                   when or_status>=16 and or_status<32 then 'Journalført'
                   when or_status>=32 and or_status<64 then 'Overført til regnskap'
                   when or_status>=64 then 'Tilbud' end as Ordrestatus
 from ordre,kunde,poststed
 where or_ku_id=ku_id and ku_po_id=po_id and ku_la_id=po_la_id
order by or_dato desc
limit 10000
/*
GROUP=Ordrestatus
*/
