-- The firm's database on SQLite (the embedded default).
-- Statements end with ";" at the end of a line.

CREATE TABLE SS_SystemSetting (
  ID                    INTEGER NOT NULL PRIMARY KEY,
  RoundLengthQty        SMALLINT,
  RoundLengthAmount     SMALLINT,
  FixedLengthCustomerID SMALLINT,
  FixedLengthProductID  SMALLINT,
  FixedLengthSupplierID SMALLINT
);

CREATE TABLE BC_MeasurementUnit (
  MeasurementUnitID   INTEGER PRIMARY KEY AUTOINCREMENT,
  MeasurementUnitName VARCHAR(20) NOT NULL,
  SystemWeightUnit    SMALLINT NOT NULL DEFAULT 0,
  SystemDefaultUnit   SMALLINT NOT NULL DEFAULT 0,
  UnitSeparateString  VARCHAR(1),
  SortOrder           INTEGER,
  InActive            SMALLINT NOT NULL DEFAULT 0,
  Note                VARCHAR(200)
);

INSERT INTO SS_SystemSetting (ID, RoundLengthQty, RoundLengthAmount, FixedLengthCustomerID, FixedLengthProductID, FixedLengthSupplierID)
VALUES (1, 2, 0, 4, 4, 4);

INSERT INTO BC_MeasurementUnit (MeasurementUnitID, MeasurementUnitName, SystemWeightUnit, SystemDefaultUnit, UnitSeparateString, SortOrder) VALUES
  (1, '公噸', 1, 0, NULL, 1),
  (2, '公斤', 1, 0, NULL, 2),
  (3, '公克', 1, 0, NULL, 3),
  (4, '市斤', 1, 0, NULL, 4),
  (5, '台斤', 1, 1, '/', 5),
  (6, '台兩', 1, 0, NULL, 6),
  (7, '磅', 1, 0, NULL, 7),
  (8, '盎司', 1, 0, NULL, 8),
  (9, '公擔', 1, 0, NULL, 9);
-- Units the firm adds are numbered from 10 up.
INSERT INTO sqlite_sequence (name, seq) VALUES ('BC_MeasurementUnit', 9);
