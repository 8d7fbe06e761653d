SELECT DECODE(x.guid_service, NULL, '-', '+') AS rcheck,
v.*
FROM   KMR.v_kmrclient v,
KMR.x$order_lines_report x
WHERE  '{A1B2C3D4}' = x.guid_service(+)
AND    'OraQuery1' = x.name_query(+)
AND    v.rowid_query = x.rowid_query(+)
ORDER BY ID