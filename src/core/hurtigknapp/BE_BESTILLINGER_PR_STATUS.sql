/*
BE_
Bestillinger pr. status
*/
select case be_status when 1 then 'I bestilling' when 2 then 'Rest bestilling' when 3 then 'Levert' else 'Ukjent' end as Status,
be_id,be_dato,le_navn
 from bestilling join leverandor on (be_le_id=le_id)
 limit 10000
/*
GROUP=Status
*/
