"""The error report for text that is not a number, and the two ways out of it."""

from typing import Callable

from game import REPORT_TITLE, Game
from harness import Display, Window
from suite import case, check, check_equal, note

REPORT_TAIL = "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program."
# Cancel answers at once; a second is plenty for the process to be gone.
EXIT_WAIT = 1.0


def report_text(box_text: str) -> str:
    return f'"{box_text}" is an invalid integer.' + REPORT_TAIL


def type_into_the_box_and_see_the_report(game: Game, key: str, box_text: str) -> Window:
    game.display.type(key)
    report = game.wait_report()
    display = game.display
    if display.window_states:
        check("_NET_WM_STATE_MODAL" in report.states(), "the report is not modal")
    if display.x_properties:
        check_equal(report.transient_for(), game.window.wid, "the window the report belongs to")
    if not (display.window_states and display.x_properties):
        note(f"{display.description}: modality or parent cannot be read; the report shows, is "
             "checked by its title and text, and takes the focus")
    check_equal(game.copy_report(), (REPORT_TITLE, report_text(box_text), "OK   Cancel"),
                "the report's title, text and buttons copied with Ctrl+C")
    return report


def ok_goes_on_then_the_second_report_ends_the_game(display: Display,
                                                    end: Callable[[Game, Window], None]) -> None:
    game = Game.start(display)
    # The box has the focus with "0" selected, so the typed letter replaces it.
    type_into_the_box_and_see_the_report(game, "a", "a")
    game.answer_ok()
    check(game.app.running, "OK ended the game")
    if not display.refocuses_after_dialog:
        note(f"{display.description}: the focus does not return from a closed dialog; the "
             "window is activated by a click on its title bar")
        game.window.activate()
    display.key("End")  # after the text the failed edit left in the box
    report = type_into_the_box_and_see_the_report(game, "b", "ab")
    end(game, report)
    check_equal(game.app.wait_exit(EXIT_WAIT), 0, "exit status")


@case
def escape_on_the_second_report_ends_the_game_with_status_0(display: Display) -> None:
    ok_goes_on_then_the_second_report_ends_the_game(
        display, lambda game, _: game.display.key("Escape"))


@case
def cancel_on_the_second_report_ends_the_game_with_status_0(display: Display) -> None:
    # The focus starts on OK; Tab takes it to Cancel and Space presses it.
    ok_goes_on_then_the_second_report_ends_the_game(
        display, lambda game, _: game.display.key("Tab", "space"))


@case
def closing_the_second_report_ends_the_game_with_status_0(display: Display) -> None:
    ok_goes_on_then_the_second_report_ends_the_game(display, lambda _, report: report.close())
