"""The installed program as a user meets it, one case per run:
    process_test.py CASE
Runs inside tests/support/with_tray_host.sh --window-manager (a virtual
display with a window manager and a tray host)."""
import contextlib
import os
import re
import shutil
import signal
import sys
import tempfile
import time

from pathlib import Path

import stored_accounts_cases
from scripted_pop3 import ScriptedPop3, account_on, mail
from desktop_user import (DEADLINE, OPTIONS, Failure, Mailbox, PrivateDisplay, Profile, Program, check,
                          ends_cleanly, first_use_ok, key, main_window, open_tray_menu, quits_leaving, tray_icon,
                          type_text, visible_windows, wait_for, wait_no_window, wait_window, window_manager_caught_up,
                          windows_named)

LATER_START = {"Settings": {"FirstUse": "1"}}


def starts_again(profile):
    """a new start shows the window: the last one left no lock behind."""
    with Program(profile) as program:
        main_window()
        program.signal(signal.SIGTERM)
        ends_cleanly(program, profile)


def add_account(window, profile):
    """Accounts page, Add Account: the new account is stored at once."""
    window.click_at(window.page_button("Accounts"))
    window.click_at(window.accounts_bar_button("AcntAdd"))
    wait_for(lambda: profile.setting("Settings", "AcntName1"), DEADLINE, "the new account is stored")


def case_first_start(profile):
    with Program(profile) as program:
        window = main_window()
        greeting = wait_window("First Time Use")
        wait_for(lambda: profile.setting("Settings", "FirstUse") == "1", DEADLINE, "the first start is recorded")
        check(profile.setting(OPTIONS, "RunStartUp") == "1", "start with the session is switched on")
        check((profile.config / "autostart" / "Veltrane.desktop").exists(), "the autostart entry is written")
        # The greeting goes into the tray with the window at a taskbar's
        # minimise, and the tray icon brings both back.
        icon = wait_for(tray_icon, DEADLINE, "the tray holds the program's icon")
        by_request(window)
        in_the_tray(window)
        wait_no_window("First Time Use")
        by_click(icon)
        wait_for(lambda: window.viewable() and window.wm_state() == "Normal", DEADLINE, "the window is back")
        greeting = wait_window("First Time Use")
        greeting.click(*first_use_ok())
        wait_no_window("First Time Use")
        window.click_at(window.page_button("Quit"))
        ends_cleanly(program, profile)
    starts_again(profile)


def quit_by_page_button(window, profile):
    window.click_at(window.page_button("Quit"))


def quit_from_tray(window, profile):
    window.minimise()
    wait_no_window("^Veltrane$")
    icon = wait_for(tray_icon, DEADLINE, "the tray holds the program's icon")
    open_tray_menu(icon)
    key("q")  # &Quit Application


def close_box_with_close_button_off(window, profile):
    window.activate()
    key("alt+F4")


def quit_with_unsaved_account(window, profile):
    add_account(window, profile)
    type_text(" Never Saved")
    # The page bar waits for the edit to be saved or cancelled; the tray's
    # Quit does not, and the edit is dropped without a question.
    quit_from_tray(window, profile)


QUITS = [
    # name, stored settings, how the user quits
    ("the Quit page button", {}, quit_by_page_button),
    ("the tray's Quit Application", {}, quit_from_tray),
    ("the close box with CloseButton off", {OPTIONS: {"CloseButton": "0"}}, close_box_with_close_button_off),
    ("Quit with an unsaved account on the Accounts page", {}, quit_with_unsaved_account),
]


def case_quit(profile):
    for name, settings, how in QUITS:
        print(f"-- {name}")
        profile.write_settings({**LATER_START, **settings})
        with Program(profile) as program:
            window = main_window()
            how(window, profile)
            ends_cleanly(program, profile)
        check("Never Saved" not in profile.settings_file.read_text(), "an unsaved edit is not stored")
    starts_again(profile)


def case_session_end(profile):
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        print(f"-- {signal.Signals(number).name}")
        profile.write_settings(LATER_START)
        # A message once opened in the mail client leaves its file behind.
        private = profile.tmp / f"veltrane-{os.getuid()}"
        private.mkdir(mode=0o700, exist_ok=True)
        (private / "temporary.eml").write_text("Subject: opened earlier\r\n\r\n")
        with Program(profile) as program:
            main_window()
            program.signal(number)
            ends_cleanly(program, profile)


def case_session_end_with_a_question_open(profile):
    profile.write_settings(LATER_START)
    with Program(profile) as program:
        window = main_window()
        add_account(window, profile)
        window.click_at(window.accounts_bar_button("AcntDelete"))
        question = "^Delete Account - Proceed With Caution$"
        wait_window(question)
        program.signal(signal.SIGTERM)
        ends_cleanly(program, profile)
        check(not visible_windows(question), "the question is gone")
    check(profile.setting("Settings", "AcntName1") is not None,
          "the question closed unanswered gave the answer that does least: the account stays")


def in_the_tray(window):
    wait_for(lambda: not window.viewable() and not window.listed(), DEADLINE,
             "the window leaves the screen and the window manager's list for the tray")


def back_in_front(window):
    wait_for(lambda: window.viewable() and window.wm_state() == "Normal" and window.in_front(), DEADLINE,
             "the window is back, normal and in front",
             lambda: f"viewable {window.viewable()}, WM_STATE {window.wm_state()}, active {window.in_front()}")


def by_request(window):
    """the window manager's request (a taskbar, a window list, a shortcut)"""
    window.minimise()


def by_title_button(window):
    """openbox's title-bar button"""
    window.click_title_button(2)


def by_close_box(window):
    """the close box, which with CloseButton on (the default) goes to the tray"""
    window.activate()
    key("alt+F4")


def by_click(icon):
    """a left click on the tray icon"""
    icon.click(8, 8)


def by_show(icon):
    """the tray menu's Show Veltrane..."""
    open_tray_menu(icon)
    key("s")  # &Show Veltrane...


def case_minimise_to_the_tray_and_back(profile):
    profile.write_settings(LATER_START)
    with Program(profile) as program:
        window = main_window()
        icon = wait_for(tray_icon, DEADLINE, "the tray holds the program's icon")
        for minimise in (by_request, by_title_button, by_close_box):
            for restore in (by_click, by_click, by_click, by_show):
                print(f"-- minimised by {minimise.__doc__}, back by {restore.__doc__}")
                minimise(window)
                in_the_tray(window)
                restore(icon)
                back_in_front(window)
        print("-- a late word of the window manager on the window in the tray")
        by_request(window)
        in_the_tray(window)
        window.report_state_late()
        by_click(icon)
        back_in_front(window)
        program.signal(signal.SIGTERM)
        ends_cleanly(program, profile)


DELETE_QUESTION = "^Delete Account - Proceed With Caution$"


def ask_to_delete_the_account(window, profile):
    """a new account on the Accounts page, and its Delete Account question open."""
    add_account(window, profile)
    window.click_at(window.accounts_bar_button("AcntDelete"))
    return wait_window(DELETE_QUESTION)


def in_the_taskbar_with(window, box):
    wait_for(lambda: window.wm_state() == "Iconic" and window.listed() and not box.viewable(), DEADLINE,
             "the window stays minimised in the window manager's list, its question with it",
             lambda: f"WM_STATE {window.wm_state()}, listed {window.listed()}, question viewable {box.viewable()}")


def back_with_the_box_in_front(window, box, place):
    """the window back where it was (the window manager animates the way
    there), its question in front of it and active."""
    wait_for(lambda: window.viewable() and window.wm_state() == "Normal" and window.client() == place
             and box.viewable() and box.in_front() and box.above(window), DEADLINE,
             "the window is back in its place, its question in front of it and active",
             lambda: f"window viewable {window.viewable()}, WM_STATE {window.wm_state()}, at {window.client()} not "
                     f"{place}; question viewable {box.viewable()}, active {box.in_front()}, above {box.above(window)}")


def case_a_question_open_at_a_minimise(profile):
    profile.write_settings(LATER_START)
    with Program(profile) as program:
        window = main_window()
        icon = wait_for(tray_icon, DEADLINE, "the tray holds the program's icon")
        box = ask_to_delete_the_account(window, profile)
        place = window.client()
        for minimise in (by_request, by_title_button):
            for restore in (by_click, by_show):
                print(f"-- minimised by {minimise.__doc__} with the question open, back by {restore.__doc__}")
                minimise(window)
                in_the_taskbar_with(window, box)
                restore(icon)
                back_with_the_box_in_front(window, box, place)
        print("-- the question answered once back")
        key("y")  # &Yes
        wait_no_window(DELETE_QUESTION)
        wait_for(lambda: profile.setting("Settings", "AcntName1") is None, DEADLINE, "the account is deleted")
        print("-- the tray's Quit with the question open")
        box = ask_to_delete_the_account(window, profile)
        by_request(window)
        in_the_taskbar_with(window, box)
        open_tray_menu(icon)
        key("q")  # &Quit Application
        ends_cleanly(program, profile)
    check(profile.setting("Settings", "AcntName1") is not None,
          "the question closed unanswered gave the answer that does least: the account stays")


def case_minimised_at_start(profile):
    profile.write_settings({**LATER_START, OPTIONS: {"MinimizeStartUp": "1"}})
    with Program(profile) as program:
        icon = wait_for(tray_icon, DEADLINE, "the tray holds the program's icon")
        # The menu answers from the program's loop, so the start is over.
        open_tray_menu(icon)
        window_manager_caught_up()
        listed = [w.id for w in windows_named("^Veltrane$") if w.listed()]
        check(not listed, f"only the tray icon: no window in the window manager's list, found {listed}")
        key("Escape")
        by_click(icon)
        back_in_front(main_window())
        program.signal(signal.SIGTERM)
        ends_cleanly(program, profile)


def case_first_start_minimised(profile):
    """a first start with Minimize Veltrane at StartUp: only the greeting and
    the tray icon; the tray gives the window back behind the greeting."""
    for restore in (by_click, by_show):
        print(f"-- back by {restore.__doc__}")
        shutil.rmtree(profile.config / "ZKT", ignore_errors=True)
        profile.write_settings({OPTIONS: {"MinimizeStartUp": "1"}})
        with Program(profile) as program:
            icon = wait_for(tray_icon, DEADLINE, "the tray holds the program's icon")
            greeting = wait_window("First Time Use")
            window_manager_caught_up()
            check(not [w for w in windows_named("^Veltrane$") if w.listed()], "the window is in the tray")
            restore(icon)
            window = main_window()
            wait_for(lambda: window.wm_state() == "Normal" and greeting.in_front() and greeting.above(window),
                     DEADLINE, "the window is back behind the greeting, which is active",
                     lambda: f"WM_STATE {window.wm_state()}, greeting active {greeting.in_front()}, "
                             f"above {greeting.above(window)}")
            greeting.click(*first_use_ok())
            wait_no_window("First Time Use")
            window.click_at(window.page_button("Quit"))
            ends_cleanly(program, profile)
        check(profile.setting("Settings", "FirstUse") == "1", "the first start is recorded")


def case_session_end_with_the_tray_menu_open(profile):
    profile.write_settings(LATER_START)
    with Program(profile) as program:
        window = main_window()
        by_request(window)
        in_the_tray(window)
        open_tray_menu(wait_for(tray_icon, DEADLINE, "the tray holds the program's icon"))
        signalled = time.monotonic()
        program.signal(signal.SIGTERM)
        ends_cleanly(program, profile)
        print(f"ended {time.monotonic() - signalled:.2f} s after the signal, the menu still open")


def window_in_the_tray(window, profile):
    by_request(window)
    in_the_tray(window)


def server_ends(display, window):
    display.end()


DISPLAY_ENDS = [
    # name, on a display of the case's own, what is open, how the display ends
    ("the server ends", True, lambda window, profile: None, server_ends),
    ("the server ends with the Delete Account question open", True, ask_to_delete_the_account, server_ends),
    ("xkill with the window in the tray", False, window_in_the_tray, lambda display, window: window.close_connection()),
]


def case_the_display_ends(profile):
    for name, private, opened, end in DISPLAY_ENDS:
        print(f"-- {name}")
        shutil.rmtree(profile.config / "ZKT", ignore_errors=True)
        profile.write_settings(LATER_START)
        # A message once opened in the mail client leaves its file behind.
        private_temp = profile.tmp / f"veltrane-{os.getuid()}"
        private_temp.mkdir(mode=0o700, exist_ok=True)
        (private_temp / "temporary.eml").write_text("Subject: opened earlier\r\n\r\n")
        with PrivateDisplay() if private else contextlib.nullcontext() as display, Program(profile) as program:
            window = main_window()
            opened(window, profile)
            ended = time.monotonic()
            end(display, window)
            ends_cleanly(program, profile)
            print(f"ended {time.monotonic() - ended:.2f} s after the display")
        if opened is ask_to_delete_the_account:
            check(profile.setting("Settings", "AcntName1") is not None, "the unanswered question deleted nothing")
    starts_again(profile)


def case_second_instance(profile):
    profile.write_settings(LATER_START)
    with Program(profile) as first:
        window = main_window()
        before = profile.settings_file.read_text()
        second = Program(profile)
        # It ends by itself; the wait covers its own start (libraries, a
        # sanitizer's set-up on a busy machine), which no rule bounds.
        status = second.wait_exit(DEADLINE)
        check(status == 0, f"the second start ends quietly, status {status}")
        check(first.running(), "the first instance runs on")
        check(visible_windows("^Veltrane$")[0].id == window.id, "with its window")
        check(profile.settings_file.read_text() == before, "the second start wrote nothing")
        first.signal(signal.SIGTERM)
        ends_cleanly(first, profile)


def message(number):
    return (f"From: Sender {number} <sender{number}@example.org>\r\nTo: user@example.org\r\n"
            f"Subject: Message {number}\r\nDate: Mon, 7 Dec 2026 10:0{number}:00 +0000\r\n"
            f"Message-ID: <{number}@example.org>\r\n\r\nBody {number}.\r\n")


def case_account_added_and_checked(profile):
    mailbox = Mailbox()
    try:
        for n in (1, 2):
            mailbox.add(f"uidl{n}", message(n))
        profile.write_settings(LATER_START)
        with Program(profile) as program:
            window = main_window()
            add_account(window, profile)
            # The name field has the focus; the others follow in tab order.
            for text in ("Home mail", "127.0.0.1", str(mailbox.port), mailbox.user, mailbox.password):
                key("ctrl+a")
                type_text(text)
                key("Tab")
            window.click_at(window.page_command(1, "tbrButtons(kSaveAccount)"))
            stored = lambda k: profile.setting("Settings", k)
            wait_for(lambda: stored("AcntName1") == "Home mail", DEADLINE, "the account is saved under its name")
            check((stored("AcntServer1"), stored("AcntPort1"), stored("AcntLoginID1")) ==
                  ("127.0.0.1", str(mailbox.port), mailbox.user), "server, port and login are saved")
            window.click_at(window.page_button("Email"))
            mark = mailbox.log_mark()
            window.click_at(window.page_command(0, "tbrButtons(kCheckAll)"))
            # The server saw the account log in and fetch both messages.
            sessions = wait_for(lambda: mailbox.sessions_since(mark), DEADLINE, "the account logs in to the server")
            check(re.search(r"Logged out .*retr=2/", sessions[0]), f"both messages fetched: {sessions}")
            program.signal(signal.SIGTERM)
            ends_cleanly(program, profile)
    finally:
        mailbox.release()


def case_new_mail_sound_without_a_sound_card(profile):
    """The sound that announces new mail: on a machine without a sound card
    it is not heard, and the program's output stays free of the sound
    library's complaints."""
    mailbox = Mailbox()
    try:
        mailbox.add("uidl1", message(1))
        sound = Path(os.environ["VELTRANE_PREFIX"]) / "share" / "veltrane" / "Sounds" / "NewMail.wav"
        check(sound.is_file(), f"the install holds {sound}")
        account = {"AcntNum": "1", "AcntEnabled1": "1", "AcntName1": "Home mail", "AcntServer1": "127.0.0.1",
                   "AcntPort1": str(mailbox.port), "AcntLoginID1": mailbox.user,
                   "AcntPassword1": mailbox.password}
        options = {"EmailCheckStartUp": "1", "ShowEmailMsgBox": "1", "PlaySound": "1", "DefaultSound": str(sound)}
        profile.write_settings({"Settings": {**LATER_START["Settings"], **account}, OPTIONS: options})
        with Program(profile) as program:
            # The sound is played as the new-mail pop-up opens.
            wait_window("^Veltrane: ")
            program.signal(signal.SIGTERM)
            status = program.wait_exit(DEADLINE)
            output = program.output()
            check(status == 0, f"exit status {status}: {output}")
            check("ALSA" not in output, f"the sound library's complaints were printed:\n{output}")
    finally:
        mailbox.release()


def case_settings_edited_by_hand(profile):
    # What an editor leaves: a byte-order mark, CR LF, blanks and tabs around
    # "=", a "%" typed as it is, no line end on the last line.
    profile.settings_file.parent.mkdir(parents=True, exist_ok=True)
    profile.settings_file.write_bytes(b"\xef\xbb\xbf[Settings]\r\nFirstUse = 1\r\nAcntNum\t=\t1\r\n"
                                      b"AcntName1=Home 50%\r\n[Settings\\Options]\r\nMinutes=45")
    with Program(profile) as program:
        window = main_window()
        time.sleep(1)
        check(not visible_windows("First Time Use|Settings Not Read"), "neither a greeting nor a warning")
        window.click_at(window.page_button("Quit"))
        ends_cleanly(program, profile)
    check(not list(profile.settings_file.parent.glob("settings.ini.*")), "nothing was set aside")
    check((profile.setting("Settings", "AcntNum"), profile.setting(OPTIONS, "Minutes")) == ("1", "45"),
          "what was typed is still stored")


NO_SETTINGS = bytes(4096)  # as a crash can leave a file


def settings_that_are_no_settings(profile):
    """a settings.ini that cannot be read as settings: the start sets it aside."""
    profile.settings_file.parent.mkdir(parents=True, exist_ok=True)
    profile.settings_file.write_bytes(NO_SETTINGS)


def set_aside_and_no_first_use(profile):
    copies = list(profile.settings_file.parent.glob("settings.ini.damaged-*"))
    check([c.read_bytes() for c in copies] == [NO_SETTINGS], f"the file is kept as it was: {copies}")
    check((profile.setting("Settings", "FirstUse"), profile.setting(OPTIONS, "RunStartUp")) == ("1", "0"),
          "no first use, and start with the session stored as the session does it: off")
    check(not (profile.config / "autostart" / "Veltrane.desktop").exists(), "autostart is not switched on")


KEPT = "Keep Me Caf\u00e9"
KEPT_SETTINGS = f"# Settings of ZKT\\Veltrane\n[Settings]\nFirstUse=1\nAcntNum=1\nAcntName1={KEPT}\nAcntPassword1=s3cret\n"


def classic_line_ends(profile):
    profile.settings_file.parent.mkdir(parents=True, exist_ok=True)
    profile.settings_file.write_bytes(KEPT_SETTINGS.replace("\n", "\r").encode())


def account_kept(profile):
    check((profile.setting("Settings", "AcntName1"), profile.setting("Settings", "AcntPassword1")) == (KEPT, "s3cret"),
          f"the account and its password are still stored: {profile.settings_file.read_bytes()!r}")
    check(not list(profile.settings_file.parent.glob("settings.ini.*")), "nothing was set aside")


def only_comments(profile):
    profile.settings_file.parent.mkdir(parents=True, exist_ok=True)
    profile.settings_file.write_text("# Settings of ZKT\\Veltrane\n# AcntNum=1\n; AcntName1=Old\n")


def comments_set_aside(profile):
    copies = list(profile.settings_file.parent.glob("settings.ini.damaged-*"))
    check([c.read_text() for c in copies] == ["# Settings of ZKT\\Veltrane\n# AcntNum=1\n; AcntName1=Old\n"],
          f"the file is kept as it was: {copies}")


def a_folder(profile):
    profile.settings_file.mkdir(parents=True)
    (profile.settings_file / "inside").write_text("mine")


def a_fifo(profile):
    profile.settings_file.parent.mkdir(parents=True, exist_ok=True)
    os.mkfifo(profile.settings_file)


def a_device_link(profile):
    profile.settings_file.parent.mkdir(parents=True, exist_ok=True)
    profile.settings_file.symlink_to("/dev/null")


def left_as_it_was(profile):
    path = profile.settings_file
    check(path.is_dir() or path.is_fifo() or (path.is_symlink() and os.readlink(path) == "/dev/null"),
          "what stands at the path is left as it was")
    check(not path.is_dir() or [p.name for p in path.iterdir()] == ["inside"], "the folder holds what it held")
    left = sorted(p.name for p in path.parent.iterdir() if p.name != "frmMain.ini")
    check(left == ["settings.ini"], f"nothing was set aside or written beside it: {left}")


def a_save_is_told_once(program, window, profile):
    """adding an account cannot be stored: one box says so."""
    window.click_at(window.page_button("Accounts"))
    window.click_at(window.accounts_bar_button("AcntAdd"))
    wait_window("^Veltrane - Accounts$").activate()
    time.sleep(1)
    check(len(visible_windows("^Veltrane - Accounts$")) == 1, "one box")
    key("Return")
    wait_no_window("^Veltrane - Accounts$")


SETTINGS_FILES = [
    # name, how the file is made, whether its box shows, what the user does then, how the files end
    ("classic line ends (CR alone)", classic_line_ends, False, None, account_kept),
    ("binary data", settings_that_are_no_settings, True, None, set_aside_and_no_first_use),
    ("only comments", only_comments, True, None, comments_set_aside),
    ("a folder", a_folder, True, a_save_is_told_once, left_as_it_was),
    ("a FIFO", a_fifo, True, a_save_is_told_once, left_as_it_was),
    ("a link to a device", a_device_link, True, None, left_as_it_was),
]


def case_settings_files_a_user_keeps(profile):
    for name, make, told, then, kept in SETTINGS_FILES:
        print(f"-- {name}")
        shutil.rmtree(profile.config / "ZKT", ignore_errors=True)
        make(profile)
        with Program(profile) as program:
            window = main_window(30)
            if told:
                wait_window("^Veltrane - Settings Not Read$", 30).activate()
                key("Return")
                wait_no_window("Settings Not Read", 30)
            else:
                time.sleep(1)
                check(not visible_windows("Settings Not Read"), "no warning")
            check(not visible_windows("First Time Use"), "no first-use greeting")
            if then:
                then(program, window, profile)
            quits_leaving(program, window, profile)
        check(not (profile.config / "autostart" / "Veltrane.desktop").exists(), "autostart is not switched on")
        kept(profile)


def install_without_component(profile):
    """a copy of the install whose mail component library is missing."""
    source = Path(os.environ["VELTRANE_PREFIX"])
    prefix = profile.root / "prefix"
    (prefix / "bin").mkdir(parents=True, exist_ok=True)
    shutil.copy2(source / "bin" / "veltrane", prefix / "bin")
    (prefix / "share").mkdir(exist_ok=True)
    (prefix / "share" / "veltrane").symlink_to(source / "share" / "veltrane")
    libraries = prefix / "lib" / "veltrane"
    libraries.mkdir(parents=True, exist_ok=True)
    for library in (source / "lib" / "veltrane").iterdir():
        if library.name != "libqelpop3.so":
            (libraries / library.name).symlink_to(library)
    profile.write_settings(LATER_START)
    return prefix


def shut_down_after_the_start(program, profile, before):
    """the start ends as after an answer, then the shutdown runs as at any session's end."""
    ends_cleanly(program, profile)
    set_aside_and_no_first_use(profile)


def ended_before_the_window(program, profile, before):
    """the start could not finish: the program ends at once, quietly and leaving the settings alone."""
    status = program.wait_exit(DEADLINE)
    check(status == 0, f"exit status {status}: {program.output()}")
    check(profile.leftovers() == [], f"left behind: {profile.leftovers()}")
    check(profile.settings_file.read_bytes() == before, "the settings are as they were")


START_BOXES = [
    # name, how the start is made to show its box, the box, the signal, how the program ended
    ("Settings Not Read, SIGTERM", settings_that_are_no_settings, "^Veltrane - Settings Not Read$", signal.SIGTERM,
     shut_down_after_the_start),
    ("Settings Not Read, SIGHUP", settings_that_are_no_settings, "^Veltrane - Settings Not Read$", signal.SIGHUP,
     shut_down_after_the_start),
    ("the component library missing, SIGINT", install_without_component, "^Veltrane - Start$", signal.SIGINT,
     ended_before_the_window),
]


def case_session_end_while_the_start_shows_a_box(profile):
    for name, prepare, box, number, ended in START_BOXES:
        print(f"-- {name}")
        shutil.rmtree(profile.config / "ZKT", ignore_errors=True)
        prefix = prepare(profile)
        before = profile.settings_file.read_bytes()
        with Program(profile, prefix=prefix) as program:
            wait_window(box)
            program.signal(number)
            ended(program, profile, before)
            check(not visible_windows("^Veltrane"), "no window is left")
        left = sorted(p.name for p in profile.settings_file.parent.iterdir()
                      if not p.name.startswith("settings.ini.damaged-"))
        check(left in (["settings.ini"], ["frmMain.ini", "settings.ini"]), f"nothing half-written: {left}")


def case_handler_fails(profile):
    profile.write_settings(LATER_START)
    failure = "^Veltrane - Unexpected Error$"
    with Program(profile, preload=os.environ["VELTRANE_FAILING_HELP"]) as program:
        window = main_window()
        help_button = window.page_command(0, "tbrButtons(kEmailHelp)")
        window.click_at(help_button)
        box = wait_window(failure)
        box.activate()
        key("Return")  # OK
        wait_no_window(failure)
        check(program.running(), "the program goes on after the box")
        # The same failure again is told once: no second box.
        window.click_at(help_button)
        time.sleep(1)
        check(not visible_windows(failure), "the same failure is told in a box only once")
        # The program still answers its user.
        window.click_at(window.page_button("Quit"))
        ends_cleanly(program, profile)


def checks_the_slow_server_at_start(profile, server, at_start="1"):
    profile.write_settings({"Settings": account_on(server, "Slow"), OPTIONS: {"EmailCheckStartUp": at_start}})


def run_folders(tmp):
    """the mail component's folders of runs, and the message files in each."""
    return {folder: sorted(folder.glob("POP3*")) for folder in tmp.glob("qelpop3-*")}


def case_killed_check_leaves_nothing_behind(profile):
    # More than a message may hold in memory: it goes to a file.
    server = ScriptedPop3([("slow-1", mail("Slow", 20000))], endless={1})
    try:
        checks_the_slow_server_at_start(profile, server)
        with Program(profile) as killed:
            main_window()
            folders = wait_for(lambda: {d: f for d, f in run_folders(profile.tmp).items() if f}, DEADLINE,
                               "the check writes the message it receives")
            killed.kill()
        (left, files), = folders.items()
        check(all(f.exists() for f in files), "a killed run leaves its files behind")
        # Another instance (another session's runtime folder, the same
        # temporary folder) is inside a check when the killed one starts again.
        other = Profile(profile.root / "other")
        other.tmp = profile.tmp
        checks_the_slow_server_at_start(other, server)
        with Program(other) as running:
            live = wait_for(lambda: {d: f for d, f in run_folders(profile.tmp).items() if f and d != left}, DEADLINE,
                            "the other instance writes the message it receives")
            checks_the_slow_server_at_start(profile, server, at_start="0")
            with Program(profile) as again:
                wait_for(lambda: len(visible_windows("^Veltrane$")) == 2, DEADLINE, "the start shows the window")
                wait_for(lambda: not left.exists(), DEADLINE, "the killed run's files are removed at the next start")
                check(all(f.exists() for files in live.values() for f in files),
                      "the running instance's files are left alone")
                again.signal(signal.SIGTERM)
                check(again.wait_exit(DEADLINE) == 0, "the start again ends cleanly")
            running.signal(signal.SIGTERM)
            status = running.wait_exit(DEADLINE)
            check(status == 0, f"the other instance ends cleanly, status {status}: {running.output()}")
        check(profile.leftovers() == [], f"left behind: {profile.leftovers()}")
    finally:
        server.close()


# This file's cases and those of the *_cases.py modules beside it.
CASES = {name[len("case_"):]: f for module in (sys.modules[__name__], stored_accounts_cases)
         for name, f in vars(module).items() if name.startswith("case_")}


def main():
    name = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="profile.", dir=os.environ.get("TMPDIR")) as root:
        try:
            CASES[name](Profile(root))
        except Failure as failure:
            print(f"FAIL {name}: {failure}")
            return 1
    print(f"PASS {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

