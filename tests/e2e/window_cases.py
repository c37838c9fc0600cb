"""The window on the desktop: how it opens, and how closing it ends the game."""

from game import (APPLICATION_TITLE, BOX, ICON_SIZES, PLAY_AREA, START_AT, START_BUTTON,
                  TARGET_START, TITLE, Game)
from harness import Display, Rect, wait_until
from suite import case, check, check_equal, note


@case
def opens_as_form1_at_its_place_with_its_icon_and_the_score_selected(display: Display) -> None:
    game = Game(display)
    window = game.window
    check_equal(window.title(), TITLE, "title")
    outer, inner = window.placed_outer(), window.geometry()
    if display.fits_screen:
        note(f"{display.description}: the screen is smaller than the form, so the window "
             f"opens filling it, scaled by {display.scale:.3f}; checked that it does, that "
             "everything the controls cover shows, and that the box has the focus")
        shot = display.screenshot()
        screen = Rect(0, 0, shot.width, shot.height)
        check(outer.within(screen) and (outer.x, outer.y) == (0, 0),
              f"the window {outer} does not fill the screen {screen}")
        check(game.px(PLAY_AREA).moved(inner.x, inner.y).within(screen) and
              game.px(START_BUTTON).moved(inner.x, inner.y).within(screen),
              f"the play area or the start button lies beyond the screen {screen}")
    elif display.places_windows:
        check_equal((outer.x, outer.y), game.px((START_AT.x, START_AT.y)), "outer top-left corner")
    else:
        note(f"{display.description}: the compositor places windows, so the outer corner "
             f"{START_AT.x}, {START_AT.y} cannot be asked for; checked that all of it shows")
        check(outer.within(Rect(0, 0, *display.size)), f"the window {outer} leaves the screen")
    if not display.fits_screen:
        check_equal((inner.width, inner.height), game.px((START_AT.width, START_AT.height)),
                    "client size")
    if display.window_states:
        check(not any("MAXIMIZED" in state for state in window.states()), "opens maximised")
    if display.x_properties:
        sizes = display.window_icon_sizes or ICON_SIZES
        if display.window_icon_sizes:
            note(f"{display.description}: only the images of {sizes} pixels reach "
                 "_NET_WM_ICON; all six are checked inside the program (exe_icon_check.py)")
        check_equal(sorted(window.icon_sizes()), [(size, size) for size in sizes],
                    "_NET_WM_ICON image sizes")
        check_equal(window.task_bar_name(), APPLICATION_TITLE, "the task bar's name")
    else:
        note(f"{display.description}: {display.identity_note}")
        check_equal(window.app_id(), APPLICATION_TITLE, "app id")
    if display.child_windows:
        # Each control lies above those made before it, so the target is hit where it covers
        # the score box.
        check_equal([(place.x, place.y) for _, place in window.children()],
                    [game.px((place.x, place.y)) for place in (START_BUTTON, TARGET_START, BOX)],
                    "native windows' corners, topmost first")
    if not display.fits_screen:
        # The narrow view shows only the empty play area: the background and nothing drawn on
        # it.
        frame = window.capture()
        colours = {frame.rgb[at:at + 3] for at in range(0, len(frame.rgb), 3)}
        check_equal(len(colours), 1, "colours in the narrow view before the first tick")
    # The box has the focus with its "0" selected, so Ctrl+C alone copies the score.
    check_equal(display.clipboard_after(lambda: display.key("ctrl+c")), "0",
                "text copied from the focused box at start")


def ends_without_a_report(game: Game, timeout: float = 2.0) -> int:
    """Waits for the game to end, failing should an error report show meanwhile."""
    def ended() -> bool:
        check(not game.reports(), "an error report appeared while the window closed")
        return not game.app.running

    wait_until(ended, timeout, "the game to end after its window closed")
    return game.app.wait_exit(0)


@case
def alt_f4_after_a_tick_ends_the_game_with_status_0(display: Display) -> None:
    game = Game.start(display)
    game.press_start()
    game.wait_fill()  # the first tick has come; the next is due
    if display.close_key is None:
        note(f"{display.description}: no key closes a window; closed by its close box")
    game.window.close()
    check_equal(ends_without_a_report(game), 0, "exit status")


@case
def close_box_while_the_timer_runs_ends_the_game_with_status_0(display: Display) -> None:
    game = Game.start(display)
    game.hit()  # starts the clock
    game.window.click_close_box()
    check_equal(ends_without_a_report(game), 0, "exit status")
