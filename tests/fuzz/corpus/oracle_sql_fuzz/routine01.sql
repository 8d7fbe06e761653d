DELETE FROM x$order_lines_report
  WHERE guid_service = :PGUID_SERVICE AND name_query = :PNAME_QUERY AND rowid_query = :PROWID_QUERY