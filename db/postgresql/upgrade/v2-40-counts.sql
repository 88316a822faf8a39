-- Existing databases: the number of documents of each kind that have lines, kept from here
-- on by triggers and counted once from the history, as in a new database.

-- include: counts.sql
