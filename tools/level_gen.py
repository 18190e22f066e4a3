#!/usr/bin/env python3
"""Rowbreaker level generator.

Writes the shipped level content under assets/levels/ from seeds and design rules:
  levelShape/levelShape1..99.txt   normal levels (9 x 9 cells, ball count, bonus-row count)
  bonusShape/bonus1..99.txt        the bonus rows waiting above each normal level
  specialLevel/specialLevel01..33.txt  special levels (a grid of their own size, never moving)

Design rules
  * Every level draws a recognisable figure (pyramid, diamond, heart, arrow, rings, letters,
    checkers, waves...) from a pattern library; triangles round off the figure's slanted edges.
  * Difficulty rises smoothly with the level number; every fourth level is a spike and the level
    after it a breather.
  * Hit counts and ball counts follow the difficulty; the ball count is set from the total hits
    so that a level can be cleared in the turns the field leaves (the lowest row may step down
    9 - row times before it reaches the game-over line).
  * Boom kinds 1..6 and the board items appear from early levels on, each used somewhere:
    extra balls '1', lasers '2' '3' '4', rotating bars '5' '6', a black-hole pair '7' '8',
    cannon '9', spread shooter 'a', metal 'b', thunder 'c'.
  * The fifth normal level is the boss level: the middle columns stay free for the boss.

Usage: tools/level_gen.py [--seed N] [--out assets/levels]
The same seed always writes the same files.
"""
import argparse
import math
import os
import random

COLS = 9

# ---------------------------------------------------------------------------------------------
# Patterns: functions (r, c, h) -> True where the figure has a cell; h = rows of the figure.


def p_pyramid(r, c, h):
    half = r * 4 // max(h - 1, 1)
    return abs(c - 4) <= half


def p_inverted(r, c, h):
    return p_pyramid(h - 1 - r, c, h)


def p_diamond(r, c, h):
    mid = (h - 1) / 2
    reach = 4 * (1 - abs(r - mid) / max(mid, 0.5))
    return abs(c - 4) <= round(reach)


def p_heart(r, c, h):
    rows = ["011101110", "111111111", "111111111", "011111110", "001111100", "000111000",
            "000010000"]
    rr = int(r * len(rows) / h)
    return rows[min(rr, len(rows) - 1)][c] == "1"


def p_checker(r, c, h):
    return (r + c) % 2 == 0


def p_stripes(r, c, h):
    return r % 2 == 0


def p_columns(r, c, h):
    return c % 2 == 0


def p_frame(r, c, h):
    return r == 0 or r == h - 1 or c == 0 or c == 8


def p_rings(r, c, h):
    return r in (0, h - 1) or c in (0, 8) or (r in (2, h - 3) and 2 <= c <= 6) or (c in (2, 6) and 2 <= r <= h - 3)


def p_x(r, c, h):
    t = r * 8 / max(h - 1, 1)
    return abs(c - t) < 1.1 or abs(c - (8 - t)) < 1.1


def p_arrow(r, c, h):
    if r < h // 2 + 1:
        return abs(c - 4) <= r
    return 3 <= c <= 5


def p_wave(r, c, h):
    return abs(r - (h - 1) / 2 * (1 + math.sin(c * math.pi / 4))) < 0.9


def p_zigzag(r, c, h):
    return (c + r) % 4 in (0, 1)


def p_smile(r, c, h):
    rows = ["001111100", "011000110", "110101011", "110000011", "101000101", "110111011",
            "011000110", "001111100"]
    rr = int(r * len(rows) / h)
    return rows[min(rr, len(rows) - 1)][c] == "1"


def p_cross(r, c, h):
    return c == 4 or r == h // 2 or c in (3, 5) and r % 2 == 0


def p_bars(r, c, h):
    return c not in (2, 6)


def p_full(r, c, h):
    return True


def p_letter(letter):
    font = {
        "H": ["1000001", "1000001", "1111111", "1000001", "1000001"],
        "T": ["1111111", "0001000", "0001000", "0001000", "0001000"],
        "O": ["0111110", "1000001", "1000001", "1000001", "0111110"],
        "L": ["1000000", "1000000", "1000000", "1000000", "1111111"],
        "E": ["1111111", "1000000", "1111100", "1000000", "1111111"],
        "V": ["1000001", "1000001", "0100010", "0010100", "0001000"],
        "W": ["1000001", "1000001", "1001001", "1010101", "0100010"],
        "Z": ["1111111", "0000010", "0001000", "0100000", "1111111"],
        "U": ["1000001", "1000001", "1000001", "1000001", "0111110"],
        "S": ["0111111", "1000000", "0111110", "0000001", "1111110"],
    }[letter]

    def f(r, c, h):
        rr = int(r * len(font) / h)
        cc = c - 1
        return 0 <= cc < 7 and font[min(rr, len(font) - 1)][cc] == "1"
    f.__name__ = "p_letter_" + letter
    return f


PATTERNS = [p_pyramid, p_diamond, p_heart, p_checker, p_arrow, p_rings, p_x, p_wave,
            p_inverted, p_smile, p_zigzag, p_frame, p_stripes, p_cross, p_columns, p_bars,
            p_letter("H"), p_letter("T"), p_letter("O"), p_letter("V"), p_letter("Z"),
            p_letter("U"), p_letter("S"), p_letter("W"), p_letter("E"), p_letter("L"),
            p_full]

# ---------------------------------------------------------------------------------------------
# Cells


def cell(occupied=False, shape=0, boom=0, kind="0", hits=0):
    if not occupied:
        return "0000-0"
    return "1%d%d%s-%d" % (shape, boom, kind, hits)


def edge_shape(grid, r, c):
    """A triangle where the figure's edge slants (the free corner faces the empty side)."""
    rows = len(grid)

    def filled(rr, cc):
        return 0 <= rr < rows and 0 <= cc < COLS and grid[rr][cc]
    left, right = filled(r, c - 1), filled(r, c + 1)
    up, down = filled(r - 1, c), filled(r + 1, c)
    # Shapes: 1 full top-left, 2 full bottom-right, 3 full top-right, 4 full bottom-left.
    if not left and not down and up and right:
        return 3
    if not right and not down and up and left:
        return 1
    if not left and not up and down and right:
        return 2
    if not right and not up and down and left:
        return 4
    return 0


def difficulty(n, total):
    """Rises from 0 to 1 over the catalogue; every fourth level a spike, the next a breather."""
    base = (n - 1) / max(total - 1, 1)
    if n % 4 == 0:
        base += 0.12
    elif n % 4 == 1 and n > 1:
        base -= 0.10
    return max(0.0, min(1.1, base))


ITEM_CYCLE = ["2", "c", "5", "3", "9", "a", "4", "b", "6", "78", "c", "a", "9", "2", "b"]


def figure(rng, pattern, rows):
    return [[bool(pattern(r, c, rows)) for c in range(COLS)] for r in range(rows)]


# Items that leave the board at the end of the first turn (black holes, rotating bars,
# cannons, spread shooters, thunder) or never show from a hidden row (metal) stand in the
# rows the player sees from the start.
IN_VIEW_ONLY = set("5678 9abc".replace(" ", ""))


def place_items(rng, n, grid_cells, free_cells, d, items_wanted, boss, first_visible_row):
    """Chooses free cells for the level's items; returns {(r, c): kind}."""
    items = {}
    rng.shuffle(free_cells)
    for kind in items_wanted:
        parts = list(kind)  # "78" is the black-hole pair
        for part in parts:
            pool = [rc for rc in free_cells if rc[0] >= first_visible_row or part not in IN_VIEW_ONLY]
            pool = [rc for rc in pool if not (boss and 3 <= rc[1] <= 5)]
            if not pool:
                break
            rc = pool[-1]
            free_cells.remove(rc)
            items[rc] = part
    return items


def make_normal(n, total, seed, tuning=None):
    rng = random.Random(seed * 1000 + n)
    d = difficulty(n, total)
    boss = n == 5
    # Every figure comes round in turn, in an order that mixes them.
    pattern = PATTERNS[(n * 7) % len(PATTERNS)]
    if boss:
        pattern = p_columns
    # Rows of the figure in the field, and bonus rows above it.
    field_rows = 3 + int(round(d * 2.4)) + rng.randrange(2)  # 3..6
    field_rows = min(field_rows, 6)
    bonus_rows = 0 if n <= 2 else min(1 + int(d * 4) + rng.randrange(2), 5)
    total_rows = bonus_rows + field_rows
    grid = figure(rng, pattern, total_rows)
    if sum(map(sum, grid)) < 12:
        grid = figure(rng, p_full, total_rows)
    if boss:
        for r in range(total_rows):
            for c in (3, 4, 5):
                grid[r][c] = False

    # Hits per brick: grow with difficulty, lower rows (near the floor) a little softer.
    top_hits = 2 + int(d * 38)
    cells = {}
    boom_budget = 1 + int(d * 4)
    boom_kinds = [1, 2, 3, 4, 5, 6]
    rng.shuffle(boom_kinds)
    total_hits = 0
    bricks = 0
    free = []
    for r in range(total_rows):
        for c in range(COLS):
            if not grid[r][c]:
                if (not boss or not 3 <= c <= 5) and r < total_rows:
                    free.append((r, c))
                continue
            depth = r / max(total_rows - 1, 1)
            hits = max(1, int(top_hits * (1.1 - 0.45 * depth) * rng.uniform(0.75, 1.2)))
            shape = edge_shape(grid, r, c)
            boom = 0
            if boom_budget > 0 and rng.random() < 0.12:
                boom = boom_kinds[boom_budget % len(boom_kinds)]
                boom_budget -= 1
            cells[(r, c)] = (shape, boom, hits)
            total_hits += hits
            bricks += 1
    # Two triangles whose numbers sit in the facing corners would print them into one another:
    # the right-hand one stays square.
    for (r, c), (shape, boom, hits) in sorted(cells.items()):
        left = cells.get((r, c - 1))
        if left and ((left[0] == 3 and shape == 1) or (left[0] == 2 and shape == 4)):
            cells[(r, c)] = (0, boom, hits)
    # A few bricks always carry a blast in the first levels that show them.
    if n in (3, 6, 7, 9, 11, 13) and cells:
        key = sorted(cells)[len(cells) // 2]
        s, b, h = cells[key]
        cells[key] = (s, (n // 2) % 6 + 1, h)

    items_wanted = []
    if n >= 2:
        items_wanted.append("1")
    if n >= 4:
        items_wanted.append(ITEM_CYCLE[n % len(ITEM_CYCLE)])
    if n >= 20 and n % 3 == 0:
        items_wanted.append(ITEM_CYCLE[(n // 3) % len(ITEM_CYCLE)])
    if n >= 8 and n % 2 == 0:
        items_wanted.append("1")
    items = place_items(rng, n, cells, free, d, items_wanted, boss, bonus_rows)

    # Balls: enough to clear the figure in the turns the field gives.
    turns = max(9 - (total_rows - bonus_rows), 3) + bonus_rows // 2
    hits_per_ball = 3.6 + 1.6 * (1 - d)  # hits a ball lands on average in a turn
    balls = int(math.ceil(total_hits / (hits_per_ball * turns))) + 2
    if boss:
        balls = max(balls, 40)
    # Levels the checker's bot could not clear get more balls (tools/tune_levels.py).
    balls = int(math.ceil(balls * (tuning or {}).get("normal%d" % n, 1.0)))
    balls = max(4, min(balls, 150))

    # Tokens: rows -bonus..-1 go to the bonus file, rows 0.. to the level file.
    def token(r, c):
        if (r, c) in cells:
            s, b, h = cells[(r, c)]
            return cell(True, s, b, "0", h)
        if (r, c) in items:
            return cell(True, 0, 0, items[(r, c)], 1)
        return cell()

    level = []
    for fr in range(9):
        for c in range(COLS):
            r = fr + bonus_rows
            if fr == 8 and c >= 6:
                level.append(cell())  # never read
            elif r < total_rows:
                level.append(token(r, c))
            else:
                level.append(cell())
    level.append(str(balls))
    level.append(str(bonus_rows))

    bonus = []
    for r in range(bonus_rows):  # highest first
        for c in reversed(range(COLS)):
            bonus.append(token(r, c))
    if not bonus:
        bonus = [cell() for _ in range(COLS)]
    return level, bonus, {"n": n, "pattern": pattern.__name__, "bricks": bricks,
                          "hits": total_hits, "balls": balls, "bonusRows": bonus_rows,
                          "items": sorted(items.values())}


def make_special(k, total, seed, tuning=None):
    rng = random.Random(seed * 7919 + k)
    d = (k - 1) / max(total - 1, 1)
    per_row = [5, 6, 7, 8, 9][k % 5]
    per_col = 10 + k % 4
    # Only the upper part of the tall grid is used: the bricks stay well above the warning line.
    used = 5 + int(d * 2) + rng.randrange(2)
    pattern = PATTERNS[(k * 5 + 3) % len(PATTERNS)]

    def pat(r, c):
        cc = round(c * 8 / max(per_row - 1, 1))
        return pattern(r, cc, used)
    top_hits = 3 + int(d * 30)
    cells = []
    total_hits = 0
    kinds = ["1", "2", "3", "4", "5", "6", "9", "a", "b", "c", "78"]
    item_at = {}
    free = [(r, c) for r in range(used) for c in range(per_row) if not pat(r, c)]
    rng.shuffle(free)
    for kind in [kinds[k % len(kinds)], "1"]:
        for part in kind:
            if free:
                item_at[free.pop()] = part
    for r in range(per_col):
        for c in range(per_row):
            i = r * per_row + c
            if r < used and pat(r, c):
                hits = max(1, int(top_hits * rng.uniform(0.7, 1.2)))
                boom = rng.choice([0, 0, 0, 0, 1, 2, 3, 4, 6]) if rng.random() < 0.2 else 0
                cells.append(cell(True, 0, boom, "0", hits))
                total_hits += hits
            elif (r, c) in item_at:
                cells.append(cell(True, 0, 0, item_at[(r, c)], 1))
            else:
                cells.append(cell())
    if total_hits == 0:
        cells[0] = cell(True, 0, 0, "0", top_hits)
        total_hits = top_hits
    balls = max(5, min(int(total_hits / 14) + 4, 120))
    balls = int(math.ceil(balls * (tuning or {}).get("special%d" % k, 1.0)))
    tokens = cells + [str(balls), "0", str(per_row), str(per_col)]
    return tokens, {"k": k, "pattern": pattern.__name__, "grid": "%dx%d" % (per_row, per_col),
                    "hits": total_hits, "balls": balls}


def write(path, tokens):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    lines = []
    # Nine tokens a line for the eye; the last token ends the file with no separator after it.
    for i in range(0, len(tokens), COLS):
        lines.append(" ".join(tokens[i:i + COLS]))
    with open(path, "w") as f:
        f.write("\n".join(lines))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--seed", type=int, default=8)
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "assets", "levels"))
    ap.add_argument("--normal", type=int, default=99)
    ap.add_argument("--special", type=int, default=33)
    ap.add_argument("--tuning", default=os.path.join(os.path.dirname(__file__), "level_tuning.json"),
                    help="ball-count factors per level (written by tools/tune_levels.py)")
    ap.add_argument("--stats", action="store_true", help="print what the content uses")
    args = ap.parse_args()
    tuning = {}
    if os.path.exists(args.tuning):
        import json
        with open(args.tuning) as f:
            tuning = json.load(f)
    stats = {"shapes": {}, "booms": {}, "items": {}}

    def count(tokens):
        for t in tokens:
            if len(t) >= 4 and t[0] == "1" and "-" in t:
                kind = t[3]
                if kind == "0":
                    stats["shapes"][t[1]] = stats["shapes"].get(t[1], 0) + 1
                    if t[2] != "0":
                        stats["booms"][t[2]] = stats["booms"].get(t[2], 0) + 1
                else:
                    stats["items"][kind] = stats["items"].get(kind, 0) + 1
    for n in range(1, args.normal + 1):
        level, bonus, info = make_normal(n, args.normal, args.seed, tuning)
        count(level[:78])
        count(bonus[:9 * info["bonusRows"]])
        write(os.path.join(args.out, "levelShape", "levelShape%d.txt" % n), level)
        write(os.path.join(args.out, "bonusShape", "bonus%d.txt" % n), bonus)
    for k in range(1, args.special + 1):
        tokens, info = make_special(k, args.special, args.seed, tuning)
        count(tokens[:-4])
        write(os.path.join(args.out, "specialLevel", "specialLevel%02d.txt" % k), tokens)
    if args.stats:
        for key in ("shapes", "booms", "items"):
            print(key, dict(sorted(stats[key].items())))


if __name__ == "__main__":
    main()
