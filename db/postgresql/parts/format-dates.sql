-- FORMAT of dates. The document lists write every row's date as 'yyyy/mm/dd', the settlement
-- inquiries as 'yyyy/m/d': those patterns, for a year of four digits, are written by to_char (a
-- fraction of the general writer's cost, with the same text); every other pattern and date takes
-- the general writer. STABLE, as to_char is, so that the planner puts the expression into the
-- statement.
CREATE OR REPLACE FUNCTION FORMAT(v date, pattern text) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN pattern = 'yyyy/mm/dd' AND v >= DATE '0001-01-01' AND v < DATE '10000-01-01'
              THEN to_char(v::timestamp, 'YYYY/MM/DD')
              WHEN pattern = 'yyyy/m/d' AND v >= DATE '0001-01-01' AND v < DATE '10000-01-01'
              THEN to_char(v::timestamp, 'YYYY/FMMM/FMDD')
              ELSE orv_format_datetime(v::timestamp, pattern) END
$$;

CREATE OR REPLACE FUNCTION FORMAT(v timestamp, pattern text) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN pattern = 'yyyy/mm/dd' AND v >= TIMESTAMP '0001-01-01' AND v < TIMESTAMP '10000-01-01'
              THEN to_char(v, 'YYYY/MM/DD')
              WHEN pattern = 'yyyy/m/d' AND v >= TIMESTAMP '0001-01-01' AND v < TIMESTAMP '10000-01-01'
              THEN to_char(v, 'YYYY/FMMM/FMDD')
              ELSE orv_format_datetime(v, pattern) END
$$;

CREATE OR REPLACE FUNCTION FORMAT(v timestamptz, pattern text) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT FORMAT(v::timestamp, pattern)
$$;
