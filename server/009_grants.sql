-- What each class's roles may do, said once: scripts/class-server's init and add-teacher call
-- these for the role they make, and a later step that adds a column or a table says it again
-- here (CREATE OR REPLACE) and applies it to every class's roles at once, so a school need not
-- run init again for every class.
--
-- The pupils' role adds rows for its own class only, and reads nothing, its own rows included;
-- the time a result was received is the server's (the class's rate is counted by it).
CREATE OR REPLACE FUNCTION sansu.grant_pupils(role text, class integer) RETURNS void
    LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    EXECUTE format('GRANT USAGE ON SCHEMA sansu TO %I', role);
    EXECUTE format('REVOKE INSERT ON sansu.results FROM %I', role);
    EXECUTE format('GRANT INSERT (id, class_id, account, name, at, drill, title, exercise, level, '
                   'score, full_score, seconds, finished) ON sansu.results TO %I', role);
    EXECUTE format('GRANT INSERT ON sansu.problems TO %I', role);
    EXECUTE format('DROP POLICY IF EXISTS %I ON sansu.results', role);
    EXECUTE format('CREATE POLICY %I ON sansu.results FOR INSERT TO %I WITH CHECK (class_id = %s)',
                   role, role, class);
    EXECUTE format('DROP POLICY IF EXISTS %I ON sansu.problems', role);
    EXECUTE format('CREATE POLICY %I ON sansu.problems FOR INSERT TO %I WITH CHECK (class_id = %s)',
                   role, role, class);
END
$$;

-- A teacher's role reads its class's results and problems and sets, changes and takes back its
-- class's work; nothing of another class.
CREATE OR REPLACE FUNCTION sansu.grant_teacher(role text, class integer) RETURNS void
    LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    EXECUTE format('GRANT USAGE ON SCHEMA sansu TO %I', role);
    EXECUTE format('GRANT SELECT ON sansu.results, sansu.problems TO %I', role);
    EXECUTE format('DROP POLICY IF EXISTS %I ON sansu.results', role);
    EXECUTE format('CREATE POLICY %I ON sansu.results FOR SELECT TO %I USING (class_id = %s)',
                   role, role, class);
    EXECUTE format('DROP POLICY IF EXISTS %I ON sansu.problems', role);
    EXECUTE format('CREATE POLICY %I ON sansu.problems FOR SELECT TO %I USING (class_id = %s)',
                   role, role, class);
    EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON sansu.assignments TO %I', role);
    EXECUTE format('DROP POLICY IF EXISTS %I ON sansu.assignments', role);
    EXECUTE format('CREATE POLICY %I ON sansu.assignments FOR ALL TO %I USING (class_id = %s) '
                   'WITH CHECK (class_id = %s)', role, role, class, class);
END
$$;
REVOKE ALL ON FUNCTION sansu.grant_pupils(text, integer), sansu.grant_teacher(text, integer)
    FROM PUBLIC;

SELECT sansu.grant_pupils(c.pupils_role, c.id) FROM sansu.classes c
 WHERE EXISTS (SELECT FROM pg_roles r WHERE r.rolname = c.pupils_role);
SELECT sansu.grant_teacher(t.role, t.class_id) FROM sansu.teachers t
 WHERE EXISTS (SELECT FROM pg_roles r WHERE r.rolname = t.role);
