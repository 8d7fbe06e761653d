SELECT DISTINCT name_query AS NAME_QUERY FROM x$order_lines_report
  WHERE guid_service = :PGUID_SERVICE ORDER BY name_query