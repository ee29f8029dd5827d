-- ふくしゅう: its results are a drill of their own, and each of its answers says how long it
-- took, in milliseconds from the problem shown to the answer. A sheet's answers are not timed
-- one by one and have none.
ALTER TABLE sansu.results
    DROP CONSTRAINT IF EXISTS results_drill,
    ADD CONSTRAINT results_drill CHECK (drill IN ('Form2', 'Form3', 'Form4', 'Form5', 'Form6',
        'Form7', 'Form8', 'Form9', 'Form10', 'Form11', 'frmReview')) NOT VALID;
ALTER TABLE sansu.problems
    ADD COLUMN IF NOT EXISTS ms integer,
    ADD CONSTRAINT problems_ms CHECK (ms IS NULL OR ms BETWEEN 0 AND 600000) NOT VALID;
