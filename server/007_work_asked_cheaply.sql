-- Every pupils' computer of a board asks for its class's work once a minute: about 170 asks a
-- second, nearly all of them answered "nothing has changed". Each class now counts the changes
-- to its work, and sansu.my_work(account, known) answers a computer that names the version it
-- has with one index read of its class's row; only a new version (a change, or a new day,
-- which may begin or end some work) reads the work itself. Both functions are PL/pgSQL, whose
-- plans the connections PgBouncer pools keep all day (a SQL function with its own search_path
-- is planned anew on every call).
ALTER TABLE sansu.classes ADD COLUMN IF NOT EXISTS work_version bigint NOT NULL DEFAULT 0;

-- A change to a class's work: its count goes up, and it is news on the class's channel. Work
-- moved to another class changes both.
CREATE OR REPLACE FUNCTION sansu.tell_work() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    UPDATE sansu.classes k SET work_version = k.work_version + 1
     WHERE k.id IN (SELECT class_id FROM changed);
    PERFORM pg_notify(k.channel, '') FROM sansu.classes k
      WHERE k.id IN (SELECT class_id FROM changed);
    RETURN NULL;
END
$$;
DROP TRIGGER IF EXISTS work_moved ON sansu.assignments;
CREATE TRIGGER work_moved AFTER UPDATE ON sansu.assignments
    REFERENCING OLD TABLE AS changed FOR EACH STATEMENT EXECUTE FUNCTION sansu.tell_work();

-- The version a computer keeps: the class's count of changes with today's date, so that a new
-- day reads the work again.
-- Rows: none when the role is no class's pupils'; one with `same` when `known` is the
-- version; otherwise one per current assignment for the account (at most a hundred), or one
-- with no assignment (id NULL) when there is none.
CREATE OR REPLACE FUNCTION sansu.my_work(account text, known bigint)
    RETURNS TABLE (version bigint, same boolean, id bigint, drill text, exercise text,
                   level text, times integer, first_day date, last_day date)
    LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    class_of integer;
BEGIN
    SELECT c.id, c.work_version * 1048576 + (current_date - date '2000-01-01')
      INTO class_of, version
      FROM sansu.classes c WHERE c.pupils_role = session_user::text;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    same := version = known;
    IF same THEN
        RETURN NEXT;
        RETURN;
    END IF;
    RETURN QUERY
    SELECT version, false, a.id, a.drill, a.exercise, a.level, a.times, a.first_day, a.last_day
      FROM sansu.assignments a
     WHERE a.class_id = class_of
       AND a.last_day >= current_date AND a.first_day <= current_date
       AND (cardinality(a.accounts) = 0 OR my_work.account = ANY (a.accounts))
     ORDER BY a.last_day, a.id
     LIMIT 100;
    IF NOT FOUND THEN
        RETURN NEXT;
    END IF;
END
$$;

-- The same rows as before, for a computer of before.
CREATE OR REPLACE FUNCTION sansu.my_assignments(account text)
    RETURNS TABLE (id bigint, drill text, exercise text, level text, times integer,
                   first_day date, last_day date)
    LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    RETURN QUERY
    SELECT w.id, w.drill, w.exercise, w.level, w.times, w.first_day, w.last_day
      FROM sansu.my_work(my_assignments.account, NULL) w
     WHERE w.id IS NOT NULL;
END
$$;
