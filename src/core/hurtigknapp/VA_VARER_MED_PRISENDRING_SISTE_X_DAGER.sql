/*
VA_
Varer med prisendring siste x dager
*/
select va_id,va_navn,va_fritekst1 as PREVIEW, va_fritekst1,va_fritekst2,vg_navn, ( select min(vr_id) from varealias where vr_va_id=va_id and vr_navn='LEVNR') as LeverandorVarenr
 from vare join varegruppe on va_vg_id=vg_id
where va_medpaalister=1 and exists ( select 1 from pris where ps_va_id=va_id and ps_upddato >= current_date - cast(:AntallDagerSiden as integer))
limit 10000
/*
TParam=TEdit
*/
