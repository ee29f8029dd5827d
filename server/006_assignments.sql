-- かだい: work a teacher sets for the class, or for some of its pupils (by computer account),
-- from a first day to a last: a drill with its exercise and level as the sheet names them, so
-- many sheets (ふくしゅう: so many minutes). A teacher's role adds, changes and deletes its own
-- class's rows and reads no other class's (row-level security: a policy per teacher, made here
-- for the teachers there are and by scripts/class-server for new ones). The pupils' role still
-- reads no table: sansu.my_assignments(account) gives its class's current ones for an account.
CREATE TABLE IF NOT EXISTS sansu.assignments (
    id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    class_id integer NOT NULL REFERENCES sansu.classes (id) ON DELETE CASCADE,
    drill text NOT NULL CHECK (drill IN ('Form2', 'Form3', 'Form4', 'Form5', 'Form6', 'Form7',
        'Form8', 'Form9', 'Form10', 'Form11', 'frmReview')),
    exercise text NOT NULL DEFAULT '' CHECK (length(exercise) <= 64),
    level text NOT NULL DEFAULT '' CHECK (length(level) <= 64),
    times integer NOT NULL CHECK (times BETWEEN 1 AND 60), -- sheets, or ふくしゅう's minutes
    first_day date NOT NULL,
    last_day date NOT NULL,
    accounts text[] NOT NULL DEFAULT '{}', -- none: the whole class
    created timestamptz NOT NULL DEFAULT now(),
    CONSTRAINT assignments_days CHECK (last_day >= first_day AND last_day < first_day + 366),
    CONSTRAINT assignments_accounts CHECK (cardinality(accounts) <= 1000)
);
CREATE INDEX IF NOT EXISTS assignments_by_class ON sansu.assignments (class_id, last_day);
ALTER TABLE sansu.assignments ENABLE ROW LEVEL SECURITY;
REVOKE ALL ON sansu.assignments FROM PUBLIC;

DO $$
DECLARE
    t record;
BEGIN
    FOR t IN SELECT role, class_id FROM sansu.teachers LOOP
        EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON sansu.assignments TO %I', t.role);
        EXECUTE format('DROP POLICY IF EXISTS %I ON sansu.assignments', t.role);
        EXECUTE format('CREATE POLICY %I ON sansu.assignments FOR ALL TO %I USING (class_id = %s) '
                       'WITH CHECK (class_id = %s)', t.role, t.role, t.class_id, t.class_id);
    END LOOP;
END
$$;

-- A pupils' computer asks every minute: one index read of its class's current rows.
CREATE OR REPLACE FUNCTION sansu.my_assignments(account text)
    RETURNS TABLE (id bigint, drill text, exercise text, level text, times integer,
                   first_day date, last_day date)
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
    SELECT a.id, a.drill, a.exercise, a.level, a.times, a.first_day, a.last_day
      FROM sansu.classes c JOIN sansu.assignments a ON a.class_id = c.id
     WHERE c.pupils_role = session_user
       AND a.last_day >= current_date AND a.first_day <= current_date
       AND (cardinality(a.accounts) = 0 OR my_assignments.account = ANY (a.accounts))
     ORDER BY a.last_day, a.id
     LIMIT 100
$$;

-- A change to a class's work is news for its teacher's open class view, on the class's own
-- channel, as a new result is; sent when the change commits. Each trigger names the rows it
-- saw "changed": those added or changed, or those taken back.
CREATE OR REPLACE FUNCTION sansu.tell_work() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    PERFORM pg_notify(k.channel, '') FROM sansu.classes k
      WHERE k.id IN (SELECT class_id FROM changed);
    RETURN NULL;
END
$$;
DROP TRIGGER IF EXISTS work_added ON sansu.assignments;
CREATE TRIGGER work_added AFTER INSERT ON sansu.assignments
    REFERENCING NEW TABLE AS changed FOR EACH STATEMENT EXECUTE FUNCTION sansu.tell_work();
DROP TRIGGER IF EXISTS work_changed ON sansu.assignments;
CREATE TRIGGER work_changed AFTER UPDATE ON sansu.assignments
    REFERENCING NEW TABLE AS changed FOR EACH STATEMENT EXECUTE FUNCTION sansu.tell_work();
DROP TRIGGER IF EXISTS work_gone ON sansu.assignments;
CREATE TRIGGER work_gone AFTER DELETE ON sansu.assignments
    REFERENCING OLD TABLE AS changed FOR EACH STATEMENT EXECUTE FUNCTION sansu.tell_work();
