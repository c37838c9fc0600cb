"""The error report for text that is not a number, the two ways out of it, and the timer
that keeps ticking behind it."""

import os
import tempfile
import time
from typing import Callable

from game import EXECUTABLE, ICON_SIZES, REPORT_TITLE, Game
from harness import Display, Window, wait_until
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
        check(report.modal_over(game.window), "the report is no modal dialog of the window")
    if display.x_properties:
        check_equal(report.transient_for(), game.window.wid, "the window the report belongs to")
        if display.windows_programs:
            note(f"{display.description}: a Windows dialog has no icon of its own")
        else:
            check_equal(sorted(report.icon_sizes()), [(size, size) for size in ICON_SIZES],
                        "the report's _NET_WM_ICON image sizes")
    if not (display.window_states and display.x_properties):
        note(f"{display.description}: modality, parent or icon cannot be read; the report "
             "shows, is checked by its title and text, and takes the focus")
    check_equal(game.read_report(report), (REPORT_TITLE, report_text(box_text), "OK   Cancel"),
                "the report's title, text and buttons")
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


@case
def enter_answers_ok_after_a_click_beside_the_report(display: Display) -> None:
    # A player clicking at the target as a report comes up clicks beside it: the report keeps
    # the focus, and Enter still answers OK.
    game = Game.start(display)
    report = type_into_the_box_and_see_the_report(game, "a", "a")
    inner, covered = game.window.geometry(), report.outer()
    beside = next((x, y) for x, y in ((inner.x + 4, inner.y + 4), (inner.right - 5, inner.y + 4),
                                      (inner.x + 4, inner.bottom - 5),
                                      (inner.right - 5, inner.bottom - 5))
                  if not (covered.x <= x < covered.right and covered.y <= y < covered.bottom))
    game.window.click(beside[0] - inner.x, beside[1] - inner.y)
    time.sleep(0.2)  # for a click that would take the focus to have done so
    check_equal([shown.wid for shown in game.reports()], [report.wid],
                "the reports open after the click")
    game.display.key("Return")
    wait_until(lambda: not game.reports(), 5, "the report to close after Enter")
    check(game.app.running, "Enter after the click ended the game")


@case
def a_report_raised_by_a_paste_leaves_the_clipboard_free(display: Display) -> None:
    # A box may hold the clipboard open while it pastes: the report that the pasted text
    # brings up must not keep it so, or its own Ctrl+C (and every other program's copy) would
    # fail until it is answered.
    game = Game.start(display)
    with display.offer_clipboard("x"):
        game.select_box()
        display.key("ctrl+v")
        report = game.wait_report()
    check_equal(game.read_report(report), (REPORT_TITLE, report_text("x"), "OK   Cancel"),
                "the report's title, text and buttons, as Ctrl+C copies them")
    game.answer_ok()
    check(game.app.running, "OK ended the game")


def a_report_raised_by_a_tick(game: Game, first_tick: Callable[[], object]) -> Window:
    """Takes the game down the ladder to 600 ms, starts the clock, waits for the first tick,
    then has a tick raise the report; returns the report."""
    for score in ("10", "20", "30", "40", "50", "60"):
        game.type_into_box(score)
    game.press_start()
    first_tick()
    # A letter brings up the report from the edit; once it is answered, the next tick
    # fails on the same letter and raises the report itself.
    game.type_into_box("q")
    game.answer_ok()
    return game.wait_report()  # nothing but a tick fails now


# What the probe writes into the box behind the report: no multiple of 3, so unlike any score
# the game stored before (60 and the misses below it), and nine misses above the next multiple
# of ten, so the interval stays at 600 ms.
WRITTEN_BEHIND_THE_REPORT = 7


@case
def ticks_go_on_while_a_report_raised_by_a_tick_is_open(display: Display) -> None:
    if not display.traces_handlers:
        # No gdb reads a Windows program's symbols, nor a page's. Behind the report a probe
        # writes a number into the box, as another program may; from then on every tick runs
        # to its end, the first storing the number and each further one charging a miss, which
        # the box shows.
        game = Game.start(display)
        a_report_raised_by_a_tick(game, game.wait_fill)
        box = next(control for control, _ in game.window.children()
                   if control.kind.lower() == "edit")
        box.set_text(str(WRITTEN_BEHIND_THE_REPORT))
        time.sleep(3.0)
        check(game.reports(), "the report closed")
        score = int(box.text())
        misses, rest = divmod(WRITTEN_BEHIND_THE_REPORT - score, 3)
        check(rest == 0 and misses >= 2,
              f"the box went from {WRITTEN_BEHIND_THE_REPORT} to {score} in 3 s at 600 ms while "
              "the tick's report was open: not three ticks, a store and two misses")
        return
    # Counted from outside: the game runs under gdb, which prints a line for every call of the
    # tick handler, whether the handler then fails or not.
    with tempfile.TemporaryDirectory(prefix="aimclick-ticks-") as folder:
        log = os.path.join(folder, "gdb.log")
        gdb = ["gdb", "-q", "-nx", "-batch", "-iex", "set debuginfod enabled off",
               "-ex", "set pagination off", "-ex", 'dprintf TForm1::Timer1Timer,"TICK\\n"',
               "-ex", "run", "--args", str(EXECUTABLE)]
        game = Game.start(display, ["sh", "-c", 'exec "$@" >"$0" 2>&1', log, *gdb],
                          startup_timeout=60.0)

        def ticks() -> int:
            with open(log) as lines:
                return sum(line.strip() == "TICK" for line in lines)

        a_report_raised_by_a_tick(game, lambda: wait_until(ticks, 5.0, "the first tick"))
        raised_by = ticks()
        time.sleep(3.0)
        check(ticks() - raised_by >= 3,
              f"{ticks() - raised_by} ticks in 3 s at 600 ms while the tick's report was open")
