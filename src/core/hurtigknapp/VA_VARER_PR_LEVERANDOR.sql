/*
VA_
Varer pr. leverandør
*/
select va_id,va_navn,va_fritekst1 as PREVIEW, va_fritekst1,va_fritekst2,vgA.vg_navn as Hovedgruppe, vgB.vg_navn as Undergruppe,
  le_navn as Leverandør
 from vare  join varegruppe vgB on va_vg_id=vgB.vg_id left outer join varegruppe vgA on (vgB.vg_hoved_vg_id=vgA.vg_id)
 join Leverandor on (va_le_id=le_id)
WHERE le_navn LIKE rtrim(cast(:Leverandør as text)) || '%' and va_prislapp=1
ORDER BY le_navn, ( select MIN(vr_id) from varealias where vr_va_id=va_id and vr_navn='LEVNR'), va_navn
/*
GROUP= Leverandør
*/
