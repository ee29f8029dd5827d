// Replays a table of review histories through ts-fsrs and prints one line per answer, for
// tests/learning/fsrs_test.cpp to hold learning/fsrs.cpp to. Run by scripts/fsrs-fixture, which
// installs the pinned ts-fsrs next to a copy of this file.
import { createEmptyCard, fsrs, FSRSVersion, Rating, State } from "ts-fsrs";

const Pinned = "5.4.2";
if (!FSRSVersion.startsWith(`v${Pinned} `)) {
    throw new Error(`expected ts-fsrs ${Pinned}, got "${FSRSVersion}"`);
}

// The scheduler the workbook mirrors: no fuzz, same-day answers through the short-term formula,
// and no learning steps, so every answer is scheduled in whole days by the memory model alone.
const f = fsrs({
    request_retention: 0.9,
    maximum_interval: 36500,
    enable_fuzz: false,
    enable_short_term: true,
    learning_steps: [],
    relearning_steps: [],
});

// A step is [days since the answer before, rating]; "due" waits exactly the interval the answer
// before was given. The first step of a history is a new fact's first answer.
const A = "Again", H = "Hard", G = "Good", E = "Easy";
const times = (n, step) => Array.from({ length: n }, () => step);

const histories = {
    "first-again": [[0, A], [1, G], ["due", G]],
    "first-hard": [[0, H], ["due", G], ["due", G]],
    "first-good": [[0, G], ["due", G]],
    "first-easy": [[0, E], ["due", E]],
    "good-on-due": [[0, G], ...times(12, ["due", G])],
    "lapse-after-long": [[0, G], ...times(6, ["due", G]), ["due", A], [1, G], ...times(3, ["due", G])],
    "lapse-late": [[0, G], ...times(4, ["due", G]), [400, A], [2, G], ["due", G]],
    "missed-in-session": [[0, A], [0, A], [0, A], [0, G], [0, G], [1, G], ["due", G]],
    "session-after-lapse": [[0, G], ...times(4, ["due", G]), ["due", A], [0, A], [0, G], [0, G], [0, E], [1, G]],
    "same-day-on-strong": [[0, E], ...times(5, ["due", E]), [0, G], [0, H], [0, G], [0, E], ["due", G]],
    "hard-easy-mix": [[0, H], [3, E], [5, H], [10, E], ["due", H], ["due", E], ["due", H], [7, G], ["due", E]],
    "long-gaps": [[0, G], [300, G], [500, H], [800, G], [1000, A], [700, E]],
    "early-reviews": [[0, G], [1, G], [1, G], [2, H], [1, E], [3, G]],
    // Forgotten after a year while still weak: the lapse's cap, not its formula, sets stability.
    "weak-and-forgotten": [[0, A], [365, A], [365, A], [1, G]],
    // Difficulty pushed to 10 and stability towards its floor; then to 1 and stability to its
    // ceiling, where Good and Easy are scheduled past the maximum interval to stay apart.
    "many-again": [[0, A], ...times(10, [1, A]), [0, A], [0, A], [1, G]],
    "many-easy": [[0, E], ...times(8, ["due", E]), [0, E], ["due", H]],
    "again-good-alternating": [[0, G], ...times(5, [["due", A], ["due", G]]).flat(), ["due", G]],
};

const Day = 24 * 60 * 60 * 1000;
// Every history starts at 09:00 UTC; an answer on the same day comes five minutes after the one
// before, so a session never crosses midnight and ts-fsrs counts its days as 0.
const Start = Date.UTC(2024, 2, 1, 9, 0, 0);

const lines = [
    `# ts-fsrs ${Pinned} (${FSRSVersion}), made ${new Date().toISOString().slice(0, 10)} by scripts/fsrs-fixture.`,
    "# Options: request_retention 0.9, maximum_interval 36500, enable_fuzz false, enable_short_term true,",
    "# learning_steps [], relearning_steps [], default weights.",
    "# One line per answer. elapsed: days since the answer before (0: the same day). retrievability: the",
    "# forgetting curve at that answer, before it (0 on a fact's first answer). interval: ts-fsrs's",
    "# next_interval of the new stability. scheduled: the days ts-fsrs's scheduler gave the card.",
    "# history step elapsed rating stability difficulty retrievability interval scheduled",
];

for (const [name, steps] of Object.entries(histories)) {
    let card = createEmptyCard(new Date(Start));
    let now = Start;
    steps.forEach(([wait, ratingName], index) => {
        const days = wait === "due" ? card.scheduled_days : wait;
        if (days > 0) now = Start + (Math.floor((now - Start) / Day) + days) * Day;
        else if (index > 0) now += 5 * 60 * 1000;
        const retrievability = card.state === State.New ? 0 : f.forgetting_curve(days, card.stability);
        const { card: next, log } = f.next(card, new Date(now), Rating[ratingName]);
        if (log.elapsed_days !== days) {
            throw new Error(`${name} step ${index + 1}: ts-fsrs counted ${log.elapsed_days} days`);
        }
        lines.push([
            name, index + 1, days, ratingName, next.stability, next.difficulty, retrievability,
            f.next_interval(next.stability, days), next.scheduled_days,
        ].join(" "));
        card = next;
    });
}

process.stdout.write(lines.join("\n") + "\n");
