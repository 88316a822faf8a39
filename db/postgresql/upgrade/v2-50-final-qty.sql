-- Version 1 to 2: GetFinalQty reads the settings once per statement instead of at every
-- call, and writes the quantity without nested calls (the stock lists call it for every row).
-- Runs inside orvella-newdb --upgrade's transaction.
CREATE OR REPLACE FUNCTION orv_qty_text(q numeric, unit integer, sep text, decimals integer) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  a numeric;
  s numeric;
  f numeric;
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
  -- Each rounding half to even as orv_round_half_even, written out: this runs for every row
  -- of a stock list.
  s := abs(q) * 10000000000::numeric;
  f := floor(s);
  IF s - f > 0.5 OR (s - f = 0.5 AND mod(f, 2) = 1) THEN
    f := f + 1;
  END IF;
  a := f / 10000000000::numeric;
  IF unit = 5 THEN
    w := trunc(a);
    s := (a - w) * 16 * power(10::numeric, decimals);
    f := floor(s);
    IF s - f > 0.5 OR (s - f = 0.5 AND mod(f, 2) = 1) THEN
      f := f + 1;
    END IF;
    t := f / power(10::numeric, decimals);
    IF t >= 16 THEN
      w := w + 1;
      t := 0;
    END IF;
    IF w > 2147483647 THEN
      RAISE EXCEPTION 'GetFinalQty: quantity out of range';
    END IF;
    txt := trim_scale(w)::text;
    IF t > 0 THEN
      txt := txt || sep || trim_scale(t)::text;
    END IF;
  ELSE
    s := a * power(10::numeric, decimals);
    f := floor(s);
    IF s - f > 0.5 OR (s - f = 0.5 AND mod(f, 2) = 1) THEN
      f := f + 1;
    END IF;
    txt := trim_scale(f / power(10::numeric, decimals))::text;
  END IF;
  IF q < 0 AND txt <> '0' THEN
    txt := '-' || txt;
  END IF;
  RETURN txt;
END
$$;

-- The separator stored on unit 5 ("/" when none of "/", "\", "@" is stored) and the
-- settings row's RoundLengthQty. A statement sees one state of the settings, so they are read
-- once per statement of the session and kept in the session's own settings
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
  k := statement_timestamp()::text || '/' || COALESCE(txid_current_if_assigned()::text, '');
  IF current_setting('orvella.final_qty_key', true) IS DISTINCT FROM k THEN
    SELECT (SELECT UnitSeparateString FROM BC_MeasurementUnit WHERE MeasurementUnitID = 5),
           (SELECT RoundLengthQty FROM SS_SystemSetting WHERE ID = 1)
      INTO sep, r;
    IF sep IS NULL OR sep NOT IN ('/', '\', '@') THEN
      sep := '/';
    END IF;
    r := LEAST(GREATEST(COALESCE(r, 0), 0), 8);
    PERFORM set_config('orvella.final_qty_sep', sep, false),
            set_config('orvella.final_qty_round', r::text, false),
            set_config('orvella.final_qty_key', k, false);
  ELSE
    sep := current_setting('orvella.final_qty_sep');
    r := current_setting('orvella.final_qty_round')::integer;
  END IF;
  RETURN orv_qty_text(q, unit, sep, r);
END
$$;
