/*
BE_
Ikke leverte bestillinger pr. leverandør
*/
SELECT be_id,be_dato,le_navn
FROM bestilling JOIN leverandor ON (be_le_id=le_id)
WHERE be_status<3
ORDER BY be_dato
LIMIT 10000
/*
GROUP=le_navn
*/
