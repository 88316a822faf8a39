-- One statement on a kind's headers (arguments: the kind and its partner column, '' for a
-- kind whose headers all count under ''): the headers it wrote count for their partners, the
-- ones it took away no longer do; an update that keeps the partner changes nothing. Its
-- statements are written once for every kind, the partner read from the row by its column's
-- name, so that the server plans them once per session and table, not at every save.
CREATE OR REPLACE FUNCTION orv_partner_count_heads() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  kind smallint := TG_ARGV[0];
  col text := TG_ARGV[1];
BEGIN
  IF TG_OP = 'INSERT' THEN
    INSERT INTO SM_PartnerDocumentCountChange (OrderType, PartnerID, Delta)
    SELECT kind, x.p, COUNT(*)
    FROM (SELECT CASE WHEN col = '' THEN '' ELSE to_jsonb(n) ->> col END AS p FROM n) AS x
    WHERE x.p IS NOT NULL GROUP BY x.p;
  ELSIF TG_OP = 'DELETE' THEN
    INSERT INTO SM_PartnerDocumentCountChange (OrderType, PartnerID, Delta)
    SELECT kind, x.p, -COUNT(*)
    FROM (SELECT CASE WHEN col = '' THEN '' ELSE to_jsonb(o) ->> col END AS p FROM o) AS x
    WHERE x.p IS NOT NULL GROUP BY x.p;
  ELSE
    INSERT INTO SM_PartnerDocumentCountChange (OrderType, PartnerID, Delta)
    SELECT kind, x.p, SUM(x.s)
    FROM (SELECT CASE WHEN col = '' THEN '' ELSE to_jsonb(n) ->> col END AS p, 1 AS s FROM n
          UNION ALL
          SELECT CASE WHEN col = '' THEN '' ELSE to_jsonb(o) ->> col END, -1 FROM o) AS x
    WHERE x.p IS NOT NULL GROUP BY x.p HAVING SUM(x.s) <> 0;
  END IF;
  RETURN NULL;
END
$$;
