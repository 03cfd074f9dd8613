#pragma once
// Modal windows: message boxes, common dialogs and forms shown modal each
// hold the program in a loop of their own until they close.

namespace vb {

// True while any modal window is open.
bool ModalWindowOpen();

// True while a loop of its own runs below the program's loop: a modal
// window's or a menu's, still on the way out once closed.
bool InnerLoopRunning();

// The modal window the program waits on, back on the screen (a window
// manager minimises it with the window it belongs to), in front and active.
void BringModalWindowForward();

// Closes every open pop-up menu, then every modal window unanswered, the
// newest first, as a person closing it would: a common dialog is cancelled, a message box gives the
// answer that does least (see MsgBox), a modal form unloads through its own
// handlers (which may refuse). Each window's loop returns once control is
// back in it.
void CloseModalWindows();

// While one lives the program is ending and nobody is there to answer: the
// modal windows open when it is made are closed unanswered (as by
// CloseModalWindows), and each message box or common dialog asked for later
// gives at once, without being shown, what one closed unanswered gives.
class ProgramEnding {
public:
    ProgramEnding();
    ~ProgramEnding();
    ProgramEnding(const ProgramEnding&) = delete;
    ProgramEnding& operator=(const ProgramEnding&) = delete;

    static bool Active();
};

}  // namespace vb
