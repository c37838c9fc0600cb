"""The interval label on screen: after the start button, and at the first rung of the ladder.

The label is drawn, not a native control, so its text cannot be copied; it is compared pixel
for pixel with the game's own window drawing the expected caption (e2e_label_reference) on
the same display, with the same font."""

from game import Game, reference_label
from harness import Display, wait_until
from suite import case, check, check_equal

AT_START = "Интервал: "
AFTER_START_BUTTON = "Интервал: 3000 мс "
AT_2600 = "Интервал: 2600 мс"


@case
def start_button_shows_3000_and_ten_hits_from_0_show_2600(display: Display) -> None:
    expected = {caption: reference_label(display, caption)
                for caption in (AT_START, AFTER_START_BUTTON, AT_2600)}
    check_equal(len({frame.rgb for frame in expected.values()}), 3,
                "different looks of the three reference captions")

    game = Game.start(display)
    check(game.label_reads(expected[AT_START]), f"the label does not read {AT_START!r} at start")
    game.press_start()
    wait_until(lambda: game.label_reads(expected[AFTER_START_BUTTON]), 2.0,
               f"the label to read {AFTER_START_BUTTON!r} after the start button")
    # Each hit comes well within the interval, so no tick changes the score meanwhile.
    for _ in range(9):
        game.hit()
    check_equal(game.score(), "9", "score after nine hits")
    check(game.label_reads(expected[AFTER_START_BUTTON]),
          "the label changed before the tenth hit")
    game.hit()
    wait_until(lambda: game.label_reads(expected[AT_2600]), 2.0,
               f"the label to read {AT_2600!r} after the tenth hit")
    check_equal(game.score(), "10", "score after ten hits")
