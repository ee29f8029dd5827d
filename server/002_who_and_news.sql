-- Who is who without reading rows, and news of every result for the teacher's open view.
--
-- A pupils' computer may not read anything, so it cannot look up its class's id; a teacher's
-- computer needs its class's id and name for its view. sansu.my_class() answers both, for
-- the role that logged in and nothing else, with the schema owner's rights.
CREATE TABLE IF NOT EXISTS sansu.teachers (
    role text PRIMARY KEY,
    class_id integer NOT NULL REFERENCES sansu.classes (id),
    name text NOT NULL
);
ALTER TABLE sansu.teachers ENABLE ROW LEVEL SECURITY;
REVOKE ALL ON sansu.teachers FROM PUBLIC;

CREATE OR REPLACE FUNCTION sansu.my_class(OUT id integer, OUT name text, OUT teacher boolean)
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
    SELECT c.id, c.name, false FROM sansu.classes c WHERE c.pupils_role = session_user
    UNION ALL
    SELECT c.id, c.name, true FROM sansu.teachers t JOIN sansu.classes c ON c.id = t.class_id
     WHERE t.role = session_user
    LIMIT 1
$$;

-- A statement that adds results tells each class it added to, on the channel
-- sansu_class_<id>; a teacher's view listens on its class's channel. The news is sent when
-- the transaction commits, so the view reads the results with their problems.
CREATE OR REPLACE FUNCTION sansu.tell_classes() RETURNS trigger
    LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    PERFORM pg_notify('sansu_class_' || c.class_id, '')
       FROM (SELECT DISTINCT class_id FROM added) c;
    RETURN NULL;
END
$$;
DROP TRIGGER IF EXISTS results_added ON sansu.results;
CREATE TRIGGER results_added AFTER INSERT ON sansu.results
    REFERENCING NEW TABLE AS added FOR EACH STATEMENT EXECUTE FUNCTION sansu.tell_classes();

-- The class view reads a class's problems with their results' time and drill.
CREATE INDEX IF NOT EXISTS problems_by_result ON sansu.problems (class_id, result_id);
