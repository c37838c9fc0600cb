"""The registry of end-to-end cases and the checks they use."""

from typing import Callable

from harness import Display

Case = Callable[[Display], None]
CASES: list[Case] = []


def case(function: Case) -> Case:
    """Registers a case; cases run in the order they are registered, each with a fresh game."""
    CASES.append(function)
    return function


def check(condition: object, message: str) -> None:
    if not condition:
        raise AssertionError(message)


def note(message: str) -> None:
    """Says in the output what a case checks instead, where the display cannot do what it
    checks elsewhere."""
    print(f"  note: {message}", flush=True)


def check_equal(actual: object, expected: object, what: str) -> None:
    if actual != expected:
        raise AssertionError(f"{what}: expected {expected!r}, got {actual!r}")
