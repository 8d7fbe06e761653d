INSERT OR IGNORE INTO x$order_lines_report (guid_service, name_query, rowid_query)
  VALUES (:PGUID_SERVICE, :PNAME_QUERY, :PROWID_QUERY)