"""Cases of the stored number of accounts ("AcntNum") as a careless hand edit
or a broken disk leaves it: whatever it says, the stored accounts are loaded
and checked, the count is told once and put right, and adding an account
writes over none of them."""
import re
import signal
import time

from desktop_user import (DEADLINE, Mailbox, Profile, Program, check, key, main_window, quits_leaving,
                          visible_windows, wait_for, wait_no_window, wait_window)

BOX = "^Veltrane - Accounts$"

COUNTS = [
    # name, "AcntNum" as stored (None: none), the stored accounts it is tried with,
    # how the first start's box is answered
    # How each count is read and told is the start's own test: these stand for them.
    ("no count", None, (1, 2), "Return"),
    ("too small", "1", (2,), "Return"),
    ("the most accounts, the session ending while the box shows", "32767", (1,), "SIGTERM"),
]


def name(i):
    return f"Keep Me Caf\u00e9 {i}"


def stored_accounts(mailboxes, count):
    settings = {"FirstUse": "1"}
    if count is not None:
        settings["AcntNum"] = count
    for i, mailbox in enumerate(mailboxes, 1):
        settings.update({f"AcntName{i}": name(i), f"AcntServer{i}": "127.0.0.1", f"AcntPort{i}": str(mailbox.port),
                         f"AcntLoginID{i}": mailbox.user, f"AcntPassword{i}": mailbox.password})
    return {"Settings": settings}


def checks_every_account(window, mailboxes):
    """Check All: every stored account logs in to its own mailbox and fetches its message."""
    marks = [m.log_mark() for m in mailboxes]
    window.click_at(window.page_command(0, "tbrButtons(kCheckAll)"))
    for mailbox, mark in zip(mailboxes, marks):
        sessions = wait_for(lambda: mailbox.sessions_since(mark), DEADLINE, f"the account of {mailbox.user} is checked")
        check(re.search(r"retr=1/", sessions[0]), f"its message is fetched: {sessions}")


def no_box(program):
    """the start is over (the window answers) and no box came."""
    window = main_window()
    time.sleep(1)
    check(not visible_windows(BOX), "the count is not told again")
    return window


def stored_counts(profile, accounts):
    mailboxes = [Mailbox() for _ in range(accounts)]
    try:
        for i, mailbox in enumerate(mailboxes, 1):
            mailbox.add(f"uidl{i}", f"From: a@example.org\r\nSubject: For account {i}\r\n\r\nHello.\r\n")
        for what, count, tried, answer in COUNTS:
            if accounts not in tried:
                continue
            print(f"-- AcntNum {what}, {accounts} stored")
            profile.write_settings(stored_accounts(mailboxes, count))
            with Program(profile) as program:
                wait_window(BOX).activate()
                if answer == "SIGTERM":
                    program.signal(signal.SIGTERM)
                    check(program.wait_exit(DEADLINE) == 0, f"exit status 0: {program.output()}")
                else:
                    key(answer)
                    wait_no_window(BOX)
                    window = main_window()
                    checks_every_account(window, mailboxes)
                    quits_leaving(program, window, profile)
            check(profile.setting("Settings", "AcntNum") == str(accounts), "the count is put right")
            # Told once; an added account takes the next number.
            with Program(profile) as program:
                window = no_box(program)
                checks_every_account(window, mailboxes)
                window.click_at(window.page_button("Accounts"))
                window.click_at(window.accounts_bar_button("AcntAdd"))
                added = f"AcntName{accounts + 1}"
                wait_for(lambda: profile.setting("Settings", added), DEADLINE, "the added account is stored")
                quits_leaving(program, window, profile)
            stored = [(profile.setting("Settings", f"AcntName{i}"), profile.setting("Settings", f"AcntPassword{i}"))
                      for i in range(1, accounts + 1)]
            check(stored == [(name(i), m.password) for i, m in enumerate(mailboxes, 1)],
                  f"every stored account keeps its name and password: {stored}")
            check((profile.setting("Settings", added), profile.setting("Settings", "AcntNum")) ==
                  ("New Account1", str(accounts + 1)), "the added account is stored after them")
    finally:
        for mailbox in mailboxes:
            mailbox.release()


def case_stored_account_counts_with_one_account(profile: Profile):
    stored_counts(profile, 1)


def case_stored_account_counts_with_two_accounts(profile: Profile):
    stored_counts(profile, 2)
