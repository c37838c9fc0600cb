"""The short session the checks of the real program watch: an error report answered OK, hits,
a miss, and a close."""

from game import Game
from harness import Display


def play(display: Display, argv: list[str], timeout: float) -> int:
    """Starts the game with `argv` (the executable, maybe under a tool), plays the session and
    returns the game's exit status. `timeout` bounds each wait, the start-up's included."""
    game = Game.start(display, argv, startup_timeout=timeout)
    # The report first, while the clock is stopped, so that no tick brings up another.
    game.type_into_box("a")
    game.answer_ok(timeout)
    game.type_into_box("0")
    for _ in range(3):
        game.hit(timeout)
    # A whole interval without a hit: the tick charges a miss and moves the target.
    game.wait_jump(game.target(), timeout)
    game.window.close()
    return game.app.wait_exit(timeout)
