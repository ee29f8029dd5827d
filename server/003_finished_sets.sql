-- A figure drill's set or a clock's series left before its end is sent as it is, marked
-- unfinished; every result sent before was finished.
ALTER TABLE sansu.results ADD COLUMN IF NOT EXISTS finished boolean NOT NULL DEFAULT true;
