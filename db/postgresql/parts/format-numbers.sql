-- FORMAT of numbers. The amounts of the stock report, the delivery and the print rows are
-- written as '###,##0', the documents' unit values as '0.######': those patterns are written by
-- round and to_char or the number's own text (the same text as the general writer: the value
-- settled to ten decimals, then rounded half away from zero), up to 19 whole digits; every
-- other pattern and value takes the general writer. STABLE, as to_char is, so that the planner
-- puts the expression into the statement.
CREATE OR REPLACE FUNCTION FORMAT(v numeric, pattern text) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN pattern = '###,##0' AND abs(v) < 1e19
              THEN to_char(round(round(v, 10)), 'FM99,999,999,999,999,999,990')
              WHEN pattern = '0.######' AND abs(v) < 1e19
              THEN rtrim(rtrim(round(round(v, 10), 6)::text, '0'), '.')
              ELSE orv_format_number(v, pattern) END
$$;
