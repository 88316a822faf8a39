-- v rounded half to even to the decimals given, as one expression the callers take in (a
-- half is a tie when the part cut off is exactly half of the last place kept; the kept
-- quantity is even when it halves exactly at the same places).
CREATE OR REPLACE FUNCTION orv_qty_half_even(v numeric, decimals integer) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN round(v, decimals) <> trunc(v, decimals)
                   AND (v - trunc(v, decimals)) * 2 = round(v, decimals) - trunc(v, decimals)
                   AND trunc(trunc(v, decimals) / 2, decimals) * 2 = trunc(v, decimals)
              THEN trunc(v, decimals) ELSE round(v, decimals) END
$$;

-- The text of a quantity (never Null in): runs for every row of a stock list, so in as few
-- steps as the rules allow.
CREATE OR REPLACE FUNCTION orv_qty_text(q numeric, unit integer, sep text, decimals integer) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  a numeric;
  w numeric;
  t numeric;
  txt text;
BEGIN
  IF q IS NULL THEN
    RETURN NULL;
  END IF;
  IF abs(q) >= 1e27 THEN
    RAISE EXCEPTION 'GetFinalQty: quantity out of range';
  END IF;
  a := orv_qty_half_even(abs(q), 10);
  IF unit = 5 THEN
    w := trunc(a);
    t := orv_qty_half_even((a - w) * 16, decimals);
    IF t >= 16 THEN
      w := w + 1;
      t := 0;
    END IF;
    IF w > 2147483647 THEN
      RAISE EXCEPTION 'GetFinalQty: quantity out of range';
    END IF;
    txt := CASE WHEN t > 0 THEN trim_scale(w)::text || sep || trim_scale(t)::text ELSE trim_scale(w)::text END;
  ELSE
    txt := trim_scale(orv_qty_half_even(a, decimals))::text;
  END IF;
  RETURN CASE WHEN q < 0 AND txt <> '0' THEN '-' || txt ELSE txt END;
END
$$;

-- The separator stored on unit 5 ("/" when none of "/", "\", "@" is stored) and the
-- settings row's RoundLengthQty (0 to 8), read from the tables: one row of one statement,
-- which the server takes into the statement that reads it.
CREATE OR REPLACE FUNCTION orv_qty_settings() RETURNS TABLE (sep text, decimals integer)
LANGUAGE sql STABLE ROWS 1 AS $$
  SELECT CASE WHEN S.sep IN ('/', '\', '@') THEN S.sep ELSE '/' END,
         LEAST(GREATEST(COALESCE(S.decimals, 0), 0), 8)
  FROM (SELECT (SELECT UnitSeparateString FROM BC_MeasurementUnit WHERE MeasurementUnitID = 5)::text AS sep,
               (SELECT RoundLengthQty FROM SS_SystemSetting WHERE ID = 1)::integer AS decimals) AS S
$$;

-- The text of a quantity under orv_qty_settings. A statement sees one state of the settings,
-- so they are read once per statement of the session and kept in the session's own settings
-- (orvella.final_qty_*) under the statement's start time and the transaction's id: the next
-- statement reads them afresh, so a change of the settings shows at once.
CREATE OR REPLACE FUNCTION GetFinalQty(q numeric, unit integer) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  k text;
  sep text;
  r integer;
BEGIN
  IF q IS NULL THEN
    RETURN NULL;
  END IF;
  IF current_setting('orvella.final_qty_key', true) IS DISTINCT FROM
     statement_timestamp()::text || '/' || COALESCE(txid_current_if_assigned()::text, '') THEN
    k := statement_timestamp()::text || '/' || COALESCE(txid_current_if_assigned()::text, '');
    SELECT S.sep, S.decimals INTO sep, r FROM orv_qty_settings() AS S;
    PERFORM set_config('orvella.final_qty_sep', sep, false),
            set_config('orvella.final_qty_round', r::text, false),
            set_config('orvella.final_qty_key', k, false);
    RETURN orv_qty_text(q, unit, sep, r);
  END IF;
  RETURN orv_qty_text(q, unit, current_setting('orvella.final_qty_sep'),
                      current_setting('orvella.final_qty_round')::integer);
END
$$;
