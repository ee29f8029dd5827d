-- A class's news on a channel only its teacher learns, a bound on how fast a class's results
-- may arrive, bounds on every value a pupils' computer writes, and no way for a pupils' role
-- to store anything beside its rows (temporary tables, objects in schema public, large objects).

-- Anyone may LISTEN on any channel, so the channel's name is the secret: random, from the
-- server's strong random source, never derived from the class's id or name.
ALTER TABLE sansu.classes
    ADD COLUMN IF NOT EXISTS channel text,
    ADD COLUMN IF NOT EXISTS pupils integer NOT NULL DEFAULT 40,     -- computers in the class
    ADD COLUMN IF NOT EXISTS per_minute integer NOT NULL DEFAULT 5000; -- results a minute
UPDATE sansu.classes SET channel = 'sansu_' || replace(gen_random_uuid()::text, '-', '')
 WHERE channel IS NULL;
ALTER TABLE sansu.classes
    ALTER COLUMN channel SET DEFAULT 'sansu_' || replace(gen_random_uuid()::text, '-', ''),
    ALTER COLUMN channel SET NOT NULL,
    ADD CONSTRAINT classes_channel_key UNIQUE (channel),
    ADD CONSTRAINT classes_pupils CHECK (pupils BETWEEN 1 AND 10000),
    ADD CONSTRAINT classes_per_minute CHECK (per_minute >= 1);

-- Its OUT columns change, so it is made anew (EXECUTE stays PUBLIC's, as before: the answer
-- is only ever the caller's own class).
DROP FUNCTION IF EXISTS sansu.my_class();
CREATE FUNCTION sansu.my_class(OUT id integer, OUT name text, OUT teacher boolean,
                               OUT channel text)
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
    SELECT c.id, c.name, false, NULL::text FROM sansu.classes c WHERE c.pupils_role = session_user
    UNION ALL
    SELECT c.id, c.name, true, c.channel
      FROM sansu.teachers t JOIN sansu.classes c ON c.id = t.class_id
     WHERE t.role = session_user
    LIMIT 1
$$;

-- Counting a class's last minute reads the results the pupils' role may not read: the
-- function runs with its owner's rights.
CREATE INDEX IF NOT EXISTS results_by_received ON sansu.results (class_id, received);
CREATE OR REPLACE FUNCTION sansu.tell_classes() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    c record;
BEGIN
    FOR c IN SELECT k.id, k.channel, k.per_minute
               FROM sansu.classes k WHERE k.id IN (SELECT class_id FROM added) LOOP
        -- Counting stops one past the bound: a flood costs no more to refuse than to allow.
        IF (SELECT count(*) FROM (SELECT FROM sansu.results r
                                   WHERE r.class_id = c.id
                                     AND r.received > now() - interval '1 minute'
                                   LIMIT c.per_minute + 1) recent) > c.per_minute THEN
            RAISE EXCEPTION USING ERRCODE = 'program_limit_exceeded',
                MESSAGE = format('more than %s results a minute for this class', c.per_minute);
        END IF;
        PERFORM pg_notify(c.channel, '');
    END LOOP;
    RETURN NULL;
END
$$;

-- Rows written before these bounds keep their values (NOT VALID); every new row meets them.
ALTER TABLE sansu.results
    ADD CONSTRAINT results_texts CHECK (length(account) <= 64 AND length(name) <= 64
        AND length(title) <= 64 AND length(exercise) <= 64 AND length(level) <= 64) NOT VALID,
    ADD CONSTRAINT results_drill CHECK (drill IN ('Form2', 'Form3', 'Form4', 'Form5', 'Form6',
        'Form7', 'Form8', 'Form9', 'Form10', 'Form11')) NOT VALID,
    ADD CONSTRAINT results_score CHECK (score BETWEEN 0 AND full_score
        AND full_score BETWEEN 1 AND 1000) NOT VALID,
    ADD CONSTRAINT results_seconds CHECK (seconds BETWEEN 0 AND 86400) NOT VALID,
    ADD CONSTRAINT results_at CHECK (at >= '2000-01-01' AND at <= now() + interval '1 day')
        NOT VALID;
ALTER TABLE sansu.problems
    ADD CONSTRAINT problems_texts CHECK (length(key) <= 64 AND length(typed) <= 64
        AND length(answer) <= 64) NOT VALID,
    ADD CONSTRAINT problems_position CHECK (position >= 0 AND position < 1000) NOT VALID;

-- Nothing stored beside the rows: no temporary tables in this database, no tables in schema
-- public, no large objects. Each is taken from PUBLIC by whoever may: the database's owner,
-- the schema's owner, and for the large-object functions a superuser alone. What this role
-- may not take is left with a warning; scripts/class-server says which statements remain.
DO $$
DECLARE
    super boolean := (SELECT rolsuper FROM pg_roles WHERE rolname = current_user);
BEGIN
    IF super OR pg_has_role(current_user, (SELECT datdba FROM pg_database
                                            WHERE datname = current_database()), 'USAGE') THEN
        EXECUTE format('REVOKE TEMPORARY ON DATABASE %I FROM PUBLIC', current_database());
        EXECUTE format('GRANT TEMPORARY ON DATABASE %I TO %I', current_database(), current_user);
    ELSE
        RAISE WARNING 'only the database''s owner may run: REVOKE TEMPORARY ON DATABASE % FROM PUBLIC',
            quote_ident(current_database());
    END IF;
    IF NOT EXISTS (SELECT FROM pg_namespace WHERE nspname = 'public') THEN
        NULL;
    ELSIF super OR pg_has_role(current_user, (SELECT nspowner FROM pg_namespace
                                               WHERE nspname = 'public'), 'USAGE') THEN
        REVOKE CREATE ON SCHEMA public FROM PUBLIC;
    ELSE
        RAISE WARNING 'only the owner of schema public may run: REVOKE CREATE ON SCHEMA public FROM PUBLIC';
    END IF;
    IF super THEN
        REVOKE EXECUTE ON FUNCTION lo_create(oid), lo_creat(integer), lo_import(text),
            lo_import(text, oid), lo_from_bytea(oid, bytea) FROM PUBLIC;
    ELSE
        RAISE WARNING 'only a superuser may run: REVOKE EXECUTE ON FUNCTION lo_create(oid), lo_creat(integer), lo_import(text), lo_import(text, oid), lo_from_bytea(oid, bytea) FROM PUBLIC';
    END IF;
END
$$;
