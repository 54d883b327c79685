// Dialogs from templates: the modal loop and its owner, dialog units, the dialog manager's keys,
// modeless dialogs, the item helpers, and message boxes.
#include "win/dialog.h"

#include <atomic>
#include <thread>

#include "backend/backend.h"
#include "fixtures/desktop.h"
#include "qmlibr.h"
#include "win/controls.h"

namespace {

// Opens dialogs from templates and message boxes, answers them with clicks, keys and messages, and
// checks results, focus, layout and the owner's state. DialogBoxParam and MessageBox return only
// once the box is closed, so a test that acts inside one first hands AnswerNextDialog a callback,
// which also copies out what must be checked after the box is gone. OkCancelProc and
// RecordCommands report through the globals g_seen and g_commands, which a test points at its
// locals before opening and resets afterwards. A modeless dialog has no loop of its own, so there
// the test pumps the messages.
class Dialogs : public DesktopTest {};

// Ends on OK and Cancel with their ids, which it records; counts WM_INITDIALOG and keeps its
// parameter.
struct Seen {
  int inits = 0;
  LPARAM param = 0;
  std::vector<int> commands;
};
// A global because a dialog procedure is a plain function without captures. Null means nothing is
// recorded; it must be reset before the Seen it points to goes away.
Seen* g_seen = nullptr;

INT_PTR OkCancelProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    if (g_seen) {
      ++g_seen->inits;
      g_seen->param = lParam;
    }
    // TRUE lets the dialog manager put the focus on the first tab stop, which the tests then read.
    return TRUE;
  }
  if (message == WM_COMMAND) {
    // Commands of other controls are taken without being recorded, so a test that works radio
    // buttons still sees OK and Cancel alone.
    if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
      if (g_seen) g_seen->commands.push_back(LOWORD(wParam));
      EndDialog(dialog, LOWORD(wParam));
    }
    return TRUE;
  }
  return FALSE;
}

HINSTANCE Program() { return nullptr; }

TEST_F(Dialogs, TheDebugInputTemplateReturnsOkAndCancel) {
  struct Case {
    const char* how;
    std::function<void(HWND)> answer;
    INT_PTR result;
  };
  const Case cases[] = {
      {"OK clicked", [](HWND d) { platform::Click(GetDlgItem(d, IDOK), 5, 5); }, IDOK},
      {"Cancel clicked", [](HWND d) { platform::Click(GetDlgItem(d, IDCANCEL), 5, 5); }, IDCANCEL},
      {"Enter in the edit", [](HWND) { platform::PressKeys({VK_RETURN}); }, IDOK},
      {"Escape", [](HWND) { platform::PressKeys({VK_ESCAPE}); }, IDCANCEL},
  };
  for (const Case& c : cases) {
    Seen seen;
    g_seen = &seen;
    RECT client{};
    int focus = 0;
    // Registered before the dialog opens, since DialogBoxParam below does not return until the
    // answer has ended it.
    platform::AnswerNextDialog([&](HWND d) {
      GetClientRect(d, &client);
      focus = GetDlgCtrlID(GetFocus());
      c.answer(d);
    });
    INT_PTR r = DialogBoxParam(GetLibRHandle(), MAKEINTRESOURCE(106), nullptr, OkCancelProc, 77);
    g_seen = nullptr;
    EXPECT_EQ(r, c.result) << c.how;
    EXPECT_EQ(seen.inits, 1);
    EXPECT_EQ(seen.param, 77);
    // 282 x 93 dialog units of the 9-point face: 6 x 12 pixels per 4 x 8 units.
    EXPECT_EQ(client.right, 423);
    // 93 * 12 / 8 = 139.5 is cut to 139, not rounded up; 282 * 6 / 4 is 423 exactly.
    EXPECT_EQ(client.bottom, 139);
    EXPECT_EQ(focus, 1014) << "the first tab stop, the edit, has the focus";
    EXPECT_EQ(platform::FindWindowByText("Debug Input"), nullptr) << "destroyed when its loop ended";
  }
}

TEST_F(Dialogs, AWorkersSendIsAnsweredWhileAModalDialogIsOpen) {
  HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr,
                    [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                      return m == WM_USER + 5 ? static_cast<LRESULT>(wp) * 2 : Default(h, m, wp, lp);
                    });
  std::atomic<LRESULT> answer{0};
  std::thread worker;
  BOOL ownerEnabled = TRUE;
  platform::AnswerNextDialog([&](HWND d) {
    ownerEnabled = IsWindowEnabled(frame);
    // d is copied because the parameter is gone when the callback returns; the locals taken by
    // reference last until the join.
    worker = std::thread([&, d] {
      // Blocks the worker until the test's thread, busy in the modal loop, has run the frame's
      // procedure. A loop that did not serve sends would never get the IDOK and never end.
      answer = SendMessage(frame, WM_USER + 5, 21, 0);
      PostMessage(d, WM_COMMAND, IDOK, 0);  // ends the dialog once the send came back
    });
  });
  INT_PTR r = DialogBoxParam(GetLibRHandle(), MAKEINTRESOURCE(106), frame, OkCancelProc, 0);
  worker.join();
  EXPECT_EQ(r, IDOK);
  EXPECT_EQ(answer.load(), 42);
  EXPECT_FALSE(ownerEnabled) << "the owner waits while the dialog is open";
  EXPECT_TRUE(IsWindowEnabled(frame));
  EXPECT_EQ(GetActiveWindow(), frame);
}

TEST_F(Dialogs, TimersAndPostedMessagesRunInsideTheModalLoop) {
  int ticks = 0;
  bool posted = false;
  HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr,
                    [&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                      // ticks is counted for WM_TIMER alone. The third tick starts a chain that
                      // has to run inside the modal loop: the timer posts WM_USER + 1, whose
                      // handler posts the IDCANCEL that ends the dialog.
                      if (m == WM_TIMER && ++ticks == 3) {
                        KillTimer(h, 1);
                        PostMessage(h, WM_USER + 1, 0, 0);
                      }
                      if (m == WM_USER + 1) {
                        posted = true;
                        PostMessage(platform::FindWindowByText("Debug Input"), WM_COMMAND, IDCANCEL, 0);
                      }
                      return Default(h, m, wp, lp);
                    });
  SetTimer(frame, 1, 100, nullptr);
  EXPECT_EQ(DialogBoxParam(GetLibRHandle(), MAKEINTRESOURCE(106), frame, OkCancelProc, 0), IDCANCEL);
  EXPECT_EQ(ticks, 3);
  EXPECT_TRUE(posted);
}

TEST_F(Dialogs, QuittingEndsTheModalLoopAndLeavesTheQuitForTheMainLoop) {
  platform::AnswerNextDialog([](HWND) { PostQuitMessage(9); });
  DialogBoxParam(GetLibRHandle(), MAKEINTRESOURCE(106), nullptr, OkCancelProc, 0);
  MSG m;
  // The modal loop took the WM_QUIT to end itself and must have put it back with its exit code 9.
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 9u);
}

TEST_F(Dialogs, AMissingTemplateOrControlClassFailsWithoutLockingTheOwner) {
  HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 400, 300});
  EXPECT_EQ(DialogBoxParam(Program(), MAKEINTRESOURCE(999), frame, OkCancelProc, 0), -1);
  // Its "RnCustomClass" control has no class.
  EXPECT_EQ(DialogBoxParam(Program(), "TestDialogBox", frame, OkCancelProc, 0), -1);
  // The modeless call reports the same failure as a null handle where the modal one returns -1.
  EXPECT_EQ(CreateDialogParam(Program(), "TestDialogBox", frame, OkCancelProc, 0), nullptr);
  // A modal dialog disables its owner; after a failed start nothing would be left to enable it
  // again.
  EXPECT_TRUE(IsWindowEnabled(frame));
}

TEST_F(Dialogs, TheKeysOfTheDialogManager) {
  Seen seen;
  g_seen = &seen;
  std::vector<int> focusIds;
  UINT radio2 = 0, radio1 = 0;
  platform::AnswerNextDialog([&](HWND d) {
    auto focusId = [&] { focusIds.push_back(GetDlgCtrlID(GetFocus())); };
    focusId();                      // OK, the first tab stop
    platform::PressKeys({VK_TAB});  // Cancel
    focusId();
    platform::PressKeys({VK_TAB});  // the radio group
    focusId();
    platform::PressKeys({VK_DOWN});  // the next radio button, checked by the arrow
    focusId();
    radio2 = IsDlgButtonChecked(d, 402);
    radio1 = IsDlgButtonChecked(d, 401);
    platform::PressKeys({VK_TAB});  // the check box
    focusId();
    platform::PressKeys({VK_TAB});  // past the disabled button to the edit
    focusId();
    platform::PressKeys({VK_SHIFT, VK_TAB});  // back
    focusId();
    platform::PressKeys({VK_TAB, VK_TAB});  // round to OK... via edit
    focusId();
    SetFocus(GetDlgItem(d, 2));
    platform::PressKeys({VK_RETURN});  // Enter on a focused button presses it
  });
  EXPECT_EQ(DialogBoxParam(Program(), "EveryControlDialogBox", nullptr, OkCancelProc, 0), IDCANCEL);
  g_seen = nullptr;
  EXPECT_EQ(focusIds, (std::vector<int>{1, 2, 401, 402, 404, 300, 404, 1}));
  EXPECT_EQ(radio2, BST_CHECKED);
  EXPECT_EQ(radio1, BST_UNCHECKED);
}

// Records every command of the session search page, ending on Cancel.
std::vector<int>* g_commands = nullptr;
INT_PTR RecordCommands(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message != WM_COMMAND) return message == WM_INITDIALOG;
  // Lists send WM_COMMAND too, so other codes are dropped. BN_CLICKED is 0, which lets the command
  // that Escape makes, with a zero high word, through as well.
  if (g_commands && HIWORD(wParam) == BN_CLICKED) g_commands->push_back(LOWORD(wParam));
  if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDCANCEL);
  return TRUE;
}

TEST_F(Dialogs, AButtonsAmpersandLetterPressesIt) {
  std::vector<int> commands;
  g_commands = &commands;
  platform::AnswerNextDialog([&](HWND d) {
    platform::PressKeys({VK_MENU, 'S'});  // "検索(&S)"
    SetFocus(GetDlgItem(d, 1008));
    platform::PressKeys({'S'});           // a button does not take letters: the letter is a mnemonic
    SetFocus(GetDlgItem(d, 1007));
    platform::PressKeys({'S'});           // a list takes its letters
    platform::PressKeys({VK_MENU, 'Q'});  // nobody's letter
    platform::PressKeys({VK_ESCAPE});
  });
  EXPECT_EQ(DialogBoxParam(GetLibRHandle(), MAKEINTRESOURCE(104), nullptr, RecordCommands, 0), IDCANCEL);
  g_commands = nullptr;
  // Alt+S and the bare S on a button give 1003 twice and Escape gives the last; the S typed in the
  // list and Alt+Q leave no trace.
  EXPECT_EQ(commands, (std::vector<int>{1003, 1003, IDCANCEL}));
}

TEST_F(Dialogs, EnterWithADisabledDefaultButtonDoesNothing) {
  std::vector<int>* commands = nullptr;
  Seen seen;
  g_seen = &seen;
  commands = &seen.commands;
  platform::AnswerNextDialog([&](HWND d) {
    EnableWindow(GetDlgItem(d, IDOK), FALSE);
    // With the focus in the edit, Enter goes to the default button; a focused button would be
    // pressed itself.
    SetFocus(GetDlgItem(d, 300));
    platform::PressKeys({VK_RETURN});
    // Makes Cancel the default, so the second Enter ends the dialog. Had the first one pressed OK,
    // IDOK would be in the list.
    SendMessage(d, DM_SETDEFID, 2, 0);
    platform::PressKeys({VK_RETURN});
  });
  EXPECT_EQ(DialogBoxParam(Program(), "EveryControlDialogBox", nullptr, OkCancelProc, 0), IDCANCEL);
  g_seen = nullptr;
  EXPECT_EQ(*commands, std::vector<int>{IDCANCEL});
}

TEST_F(Dialogs, AModelessDialogTakesItsKeysThroughIsDialogMessage) {
  Seen seen;
  g_seen = &seen;
  HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 400, 300});
  HWND d = CreateDialogParam(Program(), "EveryControlDialogBox", frame, OkCancelProc, 5);
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(IsWindowVisible(d)) << "its template has no WS_VISIBLE";
  EXPECT_TRUE(IsWindowEnabled(frame)) << "a modeless dialog leaves its owner alone";
  ShowWindow(d, SW_SHOW);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 1);
  platform::DeliverKey(VK_TAB, true);
  platform::DeliverKey(VK_TAB, false);
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    // IsDialogMessage returns nonzero once it has dealt with a message, which must then not be
    // dispatched a second time. Without this call Tab would not move from 1 to 2.
    if (!IsDialogMessage(d, &m)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 2);
  EXPECT_EQ(seen.param, 5);
  // No modal loop is there to destroy it, so the test does, and it keeps g_seen valid until then.
  DestroyWindow(d);
  g_seen = nullptr;
}

TEST_F(Dialogs, TheTemplatePlacesTheClientAreaFromTheOwnersClientAreaOnTheScreen) {
  HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 80, 600, 500});
  POINT ownerClient{0, 0};
  ClientToScreen(frame, &ownerClient);
  HWND d = CreateDialogParam(Program(), "EveryControlDialogBox", frame, OkCancelProc, 0);
  ASSERT_NE(d, nullptr);
  POINT origin{0, 0};
  ClientToScreen(d, &origin);
  // 10 units are 15 pixels both ways: 10 * 6 / 4 across and 10 * 12 / 8 down.
  EXPECT_EQ(origin.x, ownerClient.x + 15) << "10 units";
  EXPECT_EQ(origin.y, ownerClient.y + 15);
  DestroyWindow(d);
  // Without an owner 10 units from the screen's corner would put the caption above it.
  d = CreateDialogParam(Program(), "EveryControlDialogBox", nullptr, OkCancelProc, 0);
  RECT r;
  GetWindowRect(d, &r);
  EXPECT_EQ(r.top, 0);
  DestroyWindow(d);
}

TEST_F(Dialogs, ItemTextsAndNumbers) {
  HWND d = CreateDialogParam(Program(), "EveryControlDialogBox", nullptr, OkCancelProc, 0);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(SetDlgItemText(d, 300, "部隊"));
  char text[16];
  EXPECT_EQ(GetDlgItemText(d, 300, text, sizeof text), 4u);
  EXPECT_STREQ(text, "部隊");
  // Three bytes fit beside the terminator, but the second character takes bytes 3 and 4, so only
  // the first is copied.
  EXPECT_EQ(GetDlgItemText(d, 300, text, 4), 2u) << "never half a character";
  EXPECT_FALSE(SetDlgItemText(d, 999, "x"));
  struct Case {
    const char* text;
    BOOL isSigned;
    UINT value;
    BOOL translated;
  };
  // Spaces before the number are skipped, while an empty text or a letter after the digits fails.
  // The limits depend on the sign flag: 4294967295 is the last unsigned value, and 2147483648 is
  // one too many when signed. Each failure gives 0.
  const Case cases[] = {
      {"12", FALSE, 12, TRUE},
      {"  -5", TRUE, static_cast<UINT>(-5), TRUE},
      {"-5", FALSE, 0, FALSE},
      {"abc", FALSE, 0, FALSE},
      {"4294967295", FALSE, 4294967295u, TRUE},
      {"4294967296", FALSE, 0, FALSE},
      {"2147483648", TRUE, 0, FALSE},
      {"", FALSE, 0, FALSE},
      {"7x", FALSE, 0, FALSE},
  };
  for (const Case& c : cases) {
    SetDlgItemText(d, 300, c.text);
    // Neither TRUE nor FALSE, so a call that leaves it unwritten fails the check.
    BOOL ok = 2;
    EXPECT_EQ(GetDlgItemInt(d, 300, &ok, c.isSigned), c.value) << c.text;
    EXPECT_EQ(ok, c.translated) << c.text;
  }
  SetDlgItemInt(d, 300, static_cast<UINT>(-42), TRUE);
  GetDlgItemText(d, 300, text, sizeof text);
  EXPECT_STREQ(text, "-42");
  EXPECT_EQ(SendDlgItemMessage(d, 300, WM_GETTEXTLENGTH, 0, 0), 3);
  CheckDlgButton(d, 404, BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(d, 404), BST_CHECKED);
  CheckRadioButton(d, 401, 403, 403);
  // BST_UNCHECKED is 0, so the OR is 0 only when both are unchecked.
  EXPECT_EQ(IsDlgButtonChecked(d, 401) | IsDlgButtonChecked(d, 402), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(d, 403), BST_CHECKED);
  RECT r{0, 0, 4, 8};
  MapDialogRect(d, &r);
  EXPECT_EQ(r.right, 6);
  EXPECT_EQ(r.bottom, 12);
  DestroyWindow(d);
}

TEST_F(Dialogs, MessageBoxesAnswerByScriptOrByTheirButtons) {
  HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 400, 300});
  platform::AnswerNextMessageBox(IDYES);
  EXPECT_EQ(MessageBox(frame, "保存せずにゲームを終了しますか？", "tvwin", MB_YESNO | MB_ICONQUESTION), IDYES);

  struct Case {
    UINT type;
    std::function<void(HWND)> answer;
    int result;
  };
  // Escape means Cancel where there is one, and OK where that is the sole button.
  const Case cases[] = {
      {MB_YESNO, [](HWND b) { platform::Click(platform::FindWindowById(b, IDNO), 5, 5); }, IDNO},
      {MB_OK | MB_ICONEXCLAMATION, [](HWND) { platform::PressKeys({VK_ESCAPE}); }, IDOK},
      {MB_OKCANCEL, [](HWND) { platform::PressKeys({VK_ESCAPE}); }, IDCANCEL},
      // No Cancel: Escape and the close box do nothing, Enter takes the default (the second).
      {MB_YESNO | MB_DEFBUTTON2,
       [](HWND b) {
         platform::PressKeys({VK_ESCAPE});
         SendMessage(b, WM_CLOSE, 0, 0);
         // Lets whatever Escape or WM_CLOSE set off take effect, before Enter picks the second
         // button, No.
         platform::RunUntilIdle();
         platform::PressKeys({VK_RETURN});
       },
       IDNO},
  };
  for (const Case& c : cases) {
    // Starts as TRUE so that a callback that never ran fails the check below.
    BOOL ownerEnabled = TRUE;
    std::string caption;
    platform::AnswerNextDialog([&](HWND b) {
      ownerEnabled = IsWindowEnabled(frame);
      caption = platform::ReadWindowText(b);
      c.answer(b);
    });
    EXPECT_EQ(MessageBox(frame, "ファイルを読み込めません。", nullptr, c.type), c.result) << c.type;
    EXPECT_FALSE(ownerEnabled);
    EXPECT_EQ(caption, "エラー");
    EXPECT_TRUE(IsWindowEnabled(frame));
  }
}

TEST_F(Dialogs, WithNothingScriptedTheHeadlessDesktopTakesTheDefaultButton) {
  // Nothing is registered, so the default button answers: the second of Yes and No is No.
  EXPECT_EQ(MessageBox(nullptr, "上書きしますか。", "", MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(MessageBox(nullptr, "Weapon Error", "ERROR", MB_OK), IDOK);
}

TEST_F(Dialogs, ASystemModalBoxWithoutOwnerHoldsEveryWindowOfTheThread) {
  HWND a = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 200, 200});
  HWND b = Make(WS_POPUP | WS_VISIBLE, RECT{300, 0, 400, 100});
  BOOL aEnabled = TRUE, bEnabled = TRUE;
  platform::AnswerNextDialog([&](HWND) {
    aEnabled = IsWindowEnabled(a);
    bEnabled = IsWindowEnabled(b);
    platform::PressKeys({VK_RETURN});
  });
  // No owner is named, yet MB_SYSTEMMODAL disables both windows while the box is open, and both
  // must be enabled again after it.
  EXPECT_EQ(MessageBox(nullptr, "セッションに参加できませんでした。", "tvwin", MB_OK | MB_SYSTEMMODAL), IDOK);
  EXPECT_FALSE(aEnabled);
  EXPECT_FALSE(bEnabled);
  EXPECT_TRUE(IsWindowEnabled(a));
  EXPECT_TRUE(IsWindowEnabled(b));
}

}  // namespace
