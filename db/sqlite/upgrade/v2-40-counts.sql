-- Existing databases: the number of documents of each kind that have lines, counted once
-- from the history and kept from here on by triggers, as in a new database.

-- include: counts.sql
