"""Cases of the mail component's message files, which a cleaner of the
temporary folder or a full disk can take away while a check runs."""
import time

from desktop_user import (DEADLINE, Profile, Program, check, ends_cleanly, main_window, visible_windows, wait_for,
                          wait_window)
from scripted_pop3 import ScriptedPop3, account_on, mail

REPORT = "^Veltrane - Rule Report Notification$"


def remove_message_files(profile):
    """what a cleaner does to the component's files: once the message's file
    is there, every file of the component in the temporary folder goes."""
    for f in wait_for(lambda: list(profile.tmp.glob("qelpop3-*/POP3*")), DEADLINE, "the message's file is made"):
        f.unlink()


def check_all(window, server, quits):
    window.click_at(window.page_command(0, "tbrButtons(kCheckAll)"))
    wait_for(lambda: server.quits() == quits, DEADLINE, f"check {quits} ends its session")


def case_message_files_removed_during_a_check(profile: Profile):
    # A rule marks the large message as spam, and its report opens when an
    # account with marked messages has new mail: it shows when, and only
    # when, that message is listed as new.
    server = ScriptedPop3([("small-1", mail("Small one", 3)), ("large-2", mail("Large one", 3000))])
    try:
        profile.write_settings({"Settings": account_on(server)})
        (profile.settings_file.parent / "Rules.ini").write_text(
            "[Rules]\nRuleCount=1\nShow=1\nShowNew=1\nTime=60\n[Rule1]\nName=Large\nEnabled=1\n"
            "Account=All Accounts\nAction=2\nDescCount=1\nDescription1=Subject Contains Large\n")
        server.held = {2}
        server.hook = lambda number: remove_message_files(profile)
        with Program(profile) as program:
            window = main_window()
            check_all(window, server, 1)
            # The check reads the messages after its session and shows a
            # report at once; a second is room for it to come.
            time.sleep(1)
            check(not visible_windows(REPORT), "the message whose file went is not listed as new")
            check([w for w in visible_windows("^Veltrane") if w.id != window.id] == [],
                  "no box: the result says what could not be read")
            server.held = set()
            check_all(window, server, 2)
            wait_window(REPORT)
            check([s.count("RETR 2") for s in server.sessions] == [1, 1], f"each check fetched it: {server.sessions}")
            program.signal(15)
            ends_cleanly(program, profile)
    finally:
        server.close()
