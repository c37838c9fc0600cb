"""The short session the checks of the real program watch: an error report answered OK, hits,
a miss, and a close."""

INTERVAL_SECONDS = 3

def play(game, exit_seconds):
    """Plays the session and returns the game's exit status."""
    # The report first, while the clock is stopped, so that no tick brings up another.
    game.type_into_box("a")
    game.answer_report_ok()
    game.type_into_box("0")
    for _ in range(3):
        game.hit()
    # A whole interval without a hit: the tick charges a miss and moves the target.
    game.wait_for_tick(INTERVAL_SECONDS)
    game.request_close()
    return game.wait_for_exit(exit_seconds)
