"""Hits and misses with the real mouse and keyboard, and what they do on screen."""

import time

from game import (LABEL, LABEL_BELOW_BUTTON, PLAY_AREA, PURPLE, TARGET_POSITIONS, TARGET_REACH,
                  TARGET_START, WIDE, Game, shows_aqua, target_on_screen)
from harness import Display, Rect, wait_until
from suite import case, check, check_equal, note


@case
def click_on_the_aqua_target_scores_one_and_moves_it(display: Display) -> None:
    game = Game.start(display)
    if not shows_aqua(display):
        note(f"{display.description}: the target keeps the system's button colours; it is "
             "found by its window and clicked there")
        check_equal(game.target(), game.px(TARGET_START), "the target's place at start")
        jumped = game.hit()
        check(jumped.within(game.px(TARGET_REACH)),
              f"the target jumped outside 0..{TARGET_POSITIONS - 1}: {jumped}")
        check_equal(game.score(), "1", "score after one hit")
        return
    if game.blend():
        note(f"{display.description}: at a scale of {display.scale:.3f} the face's edges may "
             f"blend with what lies beside them, so its place is checked to {game.blend()} "
             "pixels")
    face = game.wait_face()
    check(face.within(game.around(TARGET_START)),
          f"the aqua target lies at its stored place {game.px(TARGET_START)}, found {face}")
    game.window.click(*face.center)
    try:
        new_face = game.wait_face(unlike=face)
    except TimeoutError as timeout:
        raise AssertionError(f"{timeout}; the target's window lies at {game.target()}, the box "
                             f"reads {game.score()!r}") from None
    check(new_face.within(game.around(TARGET_REACH)),
          f"the target jumped outside 0..{TARGET_POSITIONS - 1}: {new_face}")
    check(new_face.within(game.target().inset(-game.blend())),
          f"aqua at {new_face} is not the target {game.target()}")
    check_equal(game.score(), "1", "score after one hit")


@case
def a_whole_interval_without_a_hit_costs_three_and_fills_the_play_area(display: Display) -> None:
    game = Game.start(display)
    if display.fits_screen:
        note(f"{display.description}: the window fills the screen already")
    else:
        game.window.toggle_maximized()
        wait_until(lambda: game.window.geometry().width > game.px(WIDE)[0] + 100, 5.0,
                   "the window to maximise")
    game.hit()  # 1, and the clock starts
    game.wait_fill()
    check_equal(game.score(), "-2", "score after a hit and a whole interval without one")

    frame, target = game.capture_steady()
    painted = game.window.painted_area()
    if (painted.width, painted.height) != (frame.width, frame.height):
        note(f"{display.description}: the program paints {painted.width} x {painted.height} "
             f"pixels of its {frame.width} x {frame.height} maximised client area")
        frame = frame.crop(painted)
    background = frame.pixel(frame.width - 1, frame.height - 1)
    check(background != PURPLE, "the window's background is purple")
    if not display.child_windows:
        note(f"{display.description}: no child windows to list; the box and the button are "
             "taken where the layout puts them, the target where its face shows")
    natives = game.natives()
    play_area = game.px(PLAY_AREA)
    blend = game.blend()
    if blend:
        note(f"{display.description}: at a scale of {display.scale:.3f} each edge may show "
             f"a blend of both sides in {blend} pixels, left out of the colours compared")
    over_the_play_area = [place.inset(-blend) for place in natives + [game.px(LABEL)]]

    filled = frame.covered(over_the_play_area, PURPLE).crop(play_area.inset(blend))
    area = filled.width * filled.height
    check(filled.rgb == bytes(PURPLE) * area,
          f"{area - len(filled.pixels_in(PURPLE, PURPLE))} pixels of the play area around the "
          "controls are not purple")
    rest = frame.covered(over_the_play_area, background)
    # A window that fills a page just large enough for the play area shows little or nothing
    # beyond it.
    right = min(play_area.right + blend, frame.width)
    bottom = min(play_area.bottom + blend, frame.height)
    for beyond in (Rect(right, 0, frame.width - right, frame.height),
                   Rect(0, bottom, right, frame.height - bottom)):
        part = rest.crop(beyond)
        check(part.rgb == bytes(background) * (beyond.width * beyond.height),
              f"{beyond} beyond the play area does not show the background {background}")

    # The box, both buttons and the target stay above the purple, and so does the label's text.
    # (The rounded corners of the buttons show what lies beneath them.)
    for place in natives:
        check(not frame.crop(place.inset(3 + blend)).pixels_in(PURPLE, PURPLE),
              f"purple shows through the native control at {place}")
    if shows_aqua(display):
        check(target_on_screen(frame.crop(target)) is not None, "the target's aqua face is hidden")
    line = game.px(LABEL_BELOW_BUTTON)
    label = frame.crop(line).covered([target.moved(-line.x, -line.y)], PURPLE)
    check(label.rgb != bytes(PURPLE) * (label.width * label.height),
          "the label's text is hidden by the purple play area")


@case
def tab_to_the_target_then_space_and_enter_score_two(display: Display) -> None:
    game = Game.start(display)
    place = game.target()
    for keys in (["Tab", "space"], ["Return"]):
        display.key(*keys)
        place = game.wait_jump(place)
    # Back to the box, which selects its text on the way in, and copy the score.
    display.key("shift+Tab")
    check_equal(display.clipboard_after(lambda: display.key("ctrl+c")), "2",
                "score after Space and Enter on the focused target")


@case
def a_thousand_fast_clicks_on_the_target_score_a_thousand(display: Display) -> None:
    game = Game.start(display)
    clicks = 1000
    if not (display.child_windows and display.direct_input):
        clicks = 100
        note(f"{display.description}: input passes through the compositor and the target is "
             f"looked for through it, some 0.1 s a click, so {clicks} clicks, each counted")
    place = game.target()
    began = time.monotonic()
    for _ in range(clicks):
        game.click_target(place)
        # The next click goes where the target jumped. It may jump onto the same place, so a
        # short wait without a move goes on with the next click, and the score tells.
        try:
            place = game.wait_jump(place, 0.5)
        except TimeoutError:
            pass
    print(f"  {clicks} clicks in {time.monotonic() - began:.1f} s")
    check(not game.reports(), "an error report is open")
    check_equal(game.score(), str(clicks), f"score after {clicks} clicks on the target")


@case
def holding_space_or_enter_on_the_focused_target_scores_one_hit_each(display: Display) -> None:
    game = Game.start(display)
    # The server repeats held keys here: Left held at the end of "123456" walks to its start.
    display.type("123456")
    display.hold("Left", 1.2)
    display.type("7")
    check_equal(game.score(), "7123456", "the box after holding Left and typing 7 (auto-repeat)")
    display.key("Tab")  # from the box to the target
    # Each hit starts a full interval of 3 s, so no tick comes between the two presses.
    place = game.target()
    display.hold("space", 1.2)
    place = game.wait_jump(place)
    display.hold("Return", 1.2)
    game.wait_jump(place)
    time.sleep(0.3)  # a click that a late repeat would add
    check_equal(game.score(), "7123458", "score after holding Space, then Enter, on the target")
