#pragma once
// The platform interface that the program's logic calls: the window operations of Presentation
// Manager, the help manager, the file dialog, the switch list and the session manager, together
// with the base services and the profile (platform/base_services.h).
//
// Texts cross this interface as std::string. A text carried in a message parameter is a pointer
// to a std::string (MPFROMP(&text)); a message that answers with a text (LM_QUERYITEMTEXT)
// writes it into the std::string that its second parameter points to. A query with a size
// copies at most size - 1 characters.

#include <string>

#include "platform/base_services.h"
#include "platform/os2_types.h"

// ---------------------------------------------------------------------------------------------
// Messages
inline constexpr ULONG WM_NULL = 0x0000;
inline constexpr ULONG WM_CREATE = 0x0001;
inline constexpr ULONG WM_DESTROY = 2;
inline constexpr ULONG WM_ENABLE = 0x0004;
inline constexpr ULONG WM_SHOW = 0x0005;
inline constexpr ULONG WM_SETFOCUS = 0x000F;
inline constexpr ULONG WM_COMMAND = 32;
inline constexpr ULONG WM_SYSCOMMAND = 0x0021;
inline constexpr ULONG WM_HELP = 34;
inline constexpr ULONG WM_PAINT = 0x0023;
inline constexpr ULONG WM_CLOSE = 0x0029;
inline constexpr ULONG WM_CONTROL = 48;
inline constexpr ULONG WM_INITDLG = 59;
inline constexpr ULONG WM_CHAR = 0x007A;

// Command sources carried in the low half of WM_COMMAND's second parameter.
inline constexpr USHORT CMDSRC_PUSHBUTTON = 1;
inline constexpr USHORT CMDSRC_MENU = 2;
inline constexpr USHORT CMDSRC_ACCELERATOR = 3;
inline constexpr USHORT CMDSRC_OTHER = 0;

// Dialog results and standard ids.
inline constexpr ULONG DID_OK = 1;
inline constexpr ULONG DID_CANCEL = 2;
inline constexpr ULONG DID_ERROR = 0xFFFF;

// ---------------------------------------------------------------------------------------------
// Window styles (the low 16 bits belong to the control class).
inline constexpr ULONG WS_VISIBLE = 0x80000000u;
inline constexpr ULONG WS_DISABLED = 0x40000000u;
inline constexpr ULONG WS_GROUP = 0x00010000u;
inline constexpr ULONG WS_TABSTOP = 0x00020000u;

// Frame styles of a dialog template.
inline constexpr ULONG FCF_TITLEBAR = 0x0001;
inline constexpr ULONG FCF_SYSMENU = 0x0002;
inline constexpr ULONG FCF_MINBUTTON = 0x0010;
inline constexpr ULONG FCF_MAXBUTTON = 0x0020;
inline constexpr ULONG FCF_SIZEBORDER = 0x0008;
inline constexpr ULONG FCF_DLGBORDER = 0x0200;

// Button styles.
inline constexpr ULONG BS_PUSHBUTTON = 0;
inline constexpr ULONG BS_CHECKBOX = 1;
inline constexpr ULONG BS_AUTOCHECKBOX = 2;
inline constexpr ULONG BS_RADIOBUTTON = 3;
inline constexpr ULONG BS_AUTORADIOBUTTON = 4;
inline constexpr ULONG BS_HELP = 0x0100;
inline constexpr ULONG BS_DEFAULT = 0x0400;

// Entry field styles.
inline constexpr ULONG ES_LEFT = 0x0000;
inline constexpr ULONG ES_MARGIN = 0x0008;
inline constexpr ULONG ES_AUTOSCROLL = 0x0004;
inline constexpr ULONG ES_READONLY = 0x0040;  // the user cannot type into it

// Static styles.
inline constexpr ULONG SS_TEXT = 0x0001;
inline constexpr ULONG SS_GROUPBOX = 0x0002;
inline constexpr ULONG SS_ICON = 0x0003;
inline constexpr ULONG DT_LEFT = 0x0000;
inline constexpr ULONG DT_CENTER = 0x0100;
inline constexpr ULONG DT_VCENTER = 0x0200;
inline constexpr ULONG DT_RIGHT = 0x0400;

// Combo box styles.
inline constexpr ULONG CBS_DROPDOWN = 0x0002;

// List box styles. LS_DIFFLINES is this program's own: the items are the lines of a unified
// diff, and the desktop colours the added ("+"), removed ("-") and hunk ("@@") lines.
inline constexpr ULONG LS_DIFFLINES = 0x0800;

// Notebook styles.
inline constexpr ULONG BKS_BACKPAGESBR = 0x0001;
inline constexpr ULONG BKS_MAJORTABRIGHT = 0x0010;
inline constexpr ULONG BKS_SPIRALBIND = 0x0100;

// ---------------------------------------------------------------------------------------------
// Entry field messages.
inline constexpr ULONG EM_SETTEXTLIMIT = 0x0143;  // mp1: limit in characters
inline constexpr ULONG EM_QUERYTEXTLIMIT = 0x0144;
// Sent to the owner as WM_CONTROL (mp1: id, EN_CHANGE) when the user has changed the text.
inline constexpr USHORT EN_CHANGE = 0x0004;

// Button messages and notifications.
inline constexpr ULONG BM_CLICK = 0x0120;       // as if the user clicked it
inline constexpr ULONG BM_QUERYCHECK = 0x0124;  // reply 1 checked, 0 unchecked
inline constexpr ULONG BM_SETCHECK = 0x0125;    // mp1: 0 or 1; reply: the previous state
inline constexpr ULONG BM_SETDEFAULT = 0x0127;
inline constexpr USHORT BN_CLICKED = 1;

// List and combo box messages.
inline constexpr SHORT LIT_END = -1;
inline constexpr SHORT LIT_NONE = -1;
inline constexpr SHORT LIT_FIRST = -1;
inline constexpr ULONG LM_QUERYITEMCOUNT = 0x0160;
inline constexpr ULONG LM_INSERTITEM = 0x0161;  // mp1: index or LIT_END; mp2: const std::string*
inline constexpr ULONG LM_DELETEITEM = 0x0163;  // mp1: index; reply: items left
inline constexpr ULONG LM_SELECTITEM = 0x0164;  // mp1: index; mp2: TRUE to select
inline constexpr ULONG LM_QUERYSELECTION = 0x0165;  // mp1: LIT_FIRST; reply: index or LIT_NONE
inline constexpr ULONG LM_QUERYITEMTEXT =
    0x0168;  // mp1: MPFROM2SHORT(index, max); mp2: std::string*
inline constexpr ULONG LM_DELETEALL = 0x016E;
// Sent to a list box's owner as WM_CONTROL (mp1: id, LN_SELECT; mp2: the list) when the user has
// selected another item.
inline constexpr USHORT LN_SELECT = 1;

// Notebook messages, attributes and colours.
inline constexpr ULONG BKM_INSERTPAGE = 0x0353;  // mp1: reference page id; mp2: (style, order)
inline constexpr ULONG BKM_DELETEPAGE = 0x0354;
inline constexpr ULONG BKM_QUERYPAGEID = 0x0356;  // mp1: reference page id; mp2: (order, style)
inline constexpr ULONG BKM_QUERYPAGECOUNT = 0x0357;
inline constexpr ULONG BKM_SETDIMENSIONS = 0x035C;  // mp1: (width, height); mp2: BKA_MAJORTAB...
inline constexpr ULONG BKM_SETNOTEBOOKCOLORS = 0x0360;    // mp1: colour index; mp2: region
inline constexpr ULONG BKM_SETPAGEWINDOWHWND = 0x0361;    // mp1: page id; mp2: window
inline constexpr ULONG BKM_QUERYPAGEWINDOWHWND = 0x0362;  // mp1: page id
inline constexpr ULONG BKM_SETTABTEXT = 0x0364;           // mp1: page id; mp2: const std::string*
inline constexpr ULONG BKM_QUERYTABTEXT = 0x0365;         // mp1: page id; mp2: std::string*
inline constexpr ULONG BKM_TURNTOPAGE = 0x0366;           // mp1: page id

inline constexpr USHORT BKA_MAJOR = 0x0040;
inline constexpr USHORT BKA_MINOR = 0x0080;
inline constexpr USHORT BKA_AUTOPAGESIZE = 0x0100;
inline constexpr USHORT BKA_FIRST = 0x0004;
inline constexpr USHORT BKA_LAST = 0x0002;
inline constexpr USHORT BKA_NEXT = 0x0008;
inline constexpr USHORT BKA_PREV = 0x0010;
inline constexpr USHORT BKA_TOP = 0x0020;
inline constexpr USHORT BKA_MAJORTAB = 0x0001;
inline constexpr USHORT BKA_MINORTAB = 0x0002;
inline constexpr USHORT BKA_PAGEBUTTON = 0x0100;
inline constexpr ULONG BKA_BACKGROUNDPAGECOLORINDEX = 1;
inline constexpr ULONG BKA_BACKGROUNDMAJORCOLORINDEX = 3;
inline constexpr ULONG BKA_BACKGROUNDMINORCOLORINDEX = 5;
inline constexpr LONG CLR_PALEGRAY = 15;

// ---------------------------------------------------------------------------------------------
// Anchor block and message queue.
HAB WinInitialize(ULONG options);
HMQ WinCreateMsgQueue(HAB anchor, LONG queueSize);
BOOL WinDestroyMsgQueue(HMQ queue);
BOOL WinTerminate(HAB anchor);

// Dialogs. `resource` is the template number; `module` NULLHANDLE for the program file itself.
// WM_INITDLG (mp1 the focus window, mp2 `createParams`) runs inside the load.
HWND WinLoadDlg(HWND parent, HWND owner, PFNWP procedure, HMODULE module, ULONG resource,
                void* createParams);
// Loads, runs modally and destroys a dialog; returns what WinDismissDlg was given.
ULONG WinDlgBox(HWND parent, HWND owner, PFNWP procedure, HMODULE module, ULONG resource,
                void* createParams);
// Runs a loaded dialog modally until it is dismissed; returns what WinDismissDlg was given.
ULONG WinProcessDlg(HWND dialog);
BOOL WinDismissDlg(HWND dialog, ULONG result);
MRESULT WinDefDlgProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
BOOL WinDestroyWindow(HWND window);

// Messages. To a null or destroyed window WinSendMsg does nothing and returns 0.
MRESULT WinSendMsg(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT WinSendDlgItemMsg(HWND dialog, ULONG id, ULONG message, MPARAM mp1, MPARAM mp2);

// Windows and their texts.
HWND WinWindowFromID(HWND parent, ULONG id);
HWND WinQueryWindow(HWND window, LONG relation);
inline constexpr LONG QW_PARENT = 5;
inline constexpr LONG QW_OWNER = 6;
BOOL WinSetDlgItemText(HWND dialog, ULONG id, const std::string& text);
std::string WinQueryDlgItemText(HWND dialog, ULONG id, LONG size);
BOOL WinSetWindowText(HWND window, const std::string& text);
std::string WinQueryWindowText(HWND window, LONG size);
BOOL WinEnableWindow(HWND window, BOOL enable);
BOOL WinIsWindowEnabled(HWND window);
BOOL WinIsWindow(HAB anchor, HWND window);
BOOL WinSetFocus(HWND desktop, HWND window);
// The first child of `dialog` that the Tab key stops at: a tab stop that is enabled and shown,
// in the order of the dialog's children; NULLHANDLE when there is none. (`item` is unused for
// this code.)
inline constexpr ULONG EDI_FIRSTTABITEM = 0;
HWND WinEnumDlgItem(HWND dialog, HWND item, ULONG code);
HWND WinQueryFocus(HWND desktop);

// Per-window data: a pointer that the program keeps in its window (a dialog's or a page's own
// state) instead of in a global. The window system only holds it: it frees nothing when the
// window is destroyed, and the pointer is gone with the window. QWL_USER is the one place.
inline constexpr LONG QWL_USER = 0;
BOOL WinSetWindowPtr(HWND window, LONG index, void* pointer);
// The pointer last set, nullptr when none was set, for another index or a null or destroyed
// window.
void* WinQueryWindowPtr(HWND window, LONG index);

// Message boxes.
inline constexpr ULONG MB_OK = 0x0000;
inline constexpr ULONG MB_OKCANCEL = 0x0001;
inline constexpr ULONG MB_YESNO = 0x0004;
// Save, Discard and Cancel, as the desktop words them: Save is the default button, and Escape
// (or closing the box) answers MBID_CANCEL.
inline constexpr ULONG MB_SAVEDISCARDCANCEL = 0x0009;
inline constexpr ULONG MB_ICONQUESTION = 0x0010;
inline constexpr ULONG MB_WARNING = 0x0020;
inline constexpr ULONG MB_INFORMATION = 0x0030;
inline constexpr ULONG MB_ERROR = 0x0040;
inline constexpr ULONG MB_MOVEABLE = 0x4000;
// The button that Enter presses (and that has the focus when the box opens), counted in the
// order of the style's buttons; without one of these flags it is the first button.
inline constexpr ULONG MB_DEFBUTTON1 = 0x0000;
inline constexpr ULONG MB_DEFBUTTON2 = 0x0100;
inline constexpr ULONG MB_DEFBUTTON3 = 0x0200;
inline constexpr ULONG MBID_OK = 1;
inline constexpr ULONG MBID_CANCEL = 2;
inline constexpr ULONG MBID_YES = 6;
inline constexpr ULONG MBID_NO = 7;
inline constexpr ULONG MBID_SAVE = 10;
inline constexpr ULONG MBID_DISCARD = 11;
inline constexpr ULONG MBID_ERROR = 0xFFFF;
ULONG WinMessageBox(HWND parent, HWND owner, const std::string& text, const std::string& title,
                    USHORT windowId, ULONG style);

// Help manager.
inline constexpr ULONG HM_DISPLAY_HELP = 0x0222;  // mp1: panel number; mp2: HM_RESOURCEID
inline constexpr ULONG HM_RESOURCEID = 0;
inline constexpr ULONG HM_PANELNAME = 1;

struct HELPINIT {
    ULONG cb = sizeof(HELPINIT);
    ULONG ulReturnCode = 0;
    std::string pszTutorialName;
    ULONG helpTableResource = 0;  // resource of the help table in the program file
    HMODULE hmodHelpTableModule = NULLHANDLE;
    HMODULE hmodAccelActionBarModule = NULLHANDLE;
    ULONG idAccelTable = 0;
    ULONG idActionBar = 0;
    std::string pszHelpWindowTitle;
    ULONG fShowPanelId = 0;
    std::string pszHelpLibraryName;
};
inline constexpr ULONG CMIC_HIDE_PANEL_ID = 0;
inline constexpr ULONG CMIC_SHOW_PANEL_ID = 1;

// A help instance, or NULLHANDLE when the help library cannot be opened.
HWND WinCreateHelpInstance(HAB anchor, HELPINIT* init);
BOOL WinAssociateHelpInstance(HWND helpInstance, HWND application);
BOOL WinDestroyHelpInstance(HWND helpInstance);

// The standard file dialog.
inline constexpr ULONG FDS_CENTER = 0x0001;
inline constexpr ULONG FDS_OPEN_DIALOG = 0x0100;
inline constexpr ULONG FDS_SAVEAS_DIALOG = 0x0200;
inline constexpr size_t CCHMAXPATH = 260;

struct FILEDLG {
    ULONG cbSize = sizeof(FILEDLG);
    ULONG fl = 0;
    LONG lReturn = 0;  // DID_OK or DID_CANCEL once the dialog ends
    std::string pszTitle;
    std::string szFullFile;  // initial file name or pattern; the chosen full name afterwards
};
// Non-null when the dialog was shown.
HWND WinFileDlg(HWND parent, HWND owner, FILEDLG* dialog);

// Switch list, pointers, rectangles, system values and positions.
inline constexpr UCHAR SWL_VISIBLE = 4;
inline constexpr UCHAR SWL_JUMPABLE = 2;
struct SWCNTRL {
    HWND hwnd = NULLHANDLE;
    HWND hwndIcon = NULLHANDLE;
    HPROGRAM hprog = NULLHANDLE;
    PID idProcess = 0;
    ULONG idSession = 0;
    UCHAR uchVisibility = 0;
    UCHAR fbJump = 0;
    std::string szSwtitle;  // at most 63 characters
};
HSWITCH WinAddSwitchEntry(const SWCNTRL* entry);
BOOL WinQueryWindowProcess(HWND window, PID* process, TID* thread);
HPOINTER WinLoadPointer(HWND desktop, HMODULE module, ULONG resource);

struct RECTL {
    LONG xLeft = 0, yBottom = 0, xRight = 0, yTop = 0;
};
BOOL WinQueryWindowRect(HWND window, RECTL* rectangle);
inline constexpr LONG SV_CXSCREEN = 20;
inline constexpr LONG SV_CYSCREEN = 21;
LONG WinQuerySysValue(HWND desktop, LONG index);
inline constexpr ULONG SWP_SIZE = 0x0001;
inline constexpr ULONG SWP_MOVE = 0x0002;
inline constexpr ULONG SWP_ZORDER = 0x0004;
inline constexpr HWND HWND_TOP = 3;
BOOL WinSetWindowPos(HWND window, HWND behind, LONG x, LONG y, LONG cx, LONG cy, ULONG flags);

// Sessions.
inline constexpr USHORT SSF_RELATED_INDEPENDENT = 0;
inline constexpr USHORT SSF_RELATED_CHILD = 1;
inline constexpr USHORT SSF_FGBG_FORE = 0;
inline constexpr USHORT SSF_FGBG_BACK = 1;
inline constexpr USHORT SSF_TRACEOPT_NONE = 0;
inline constexpr USHORT SSF_INHERTOPT_SHELL = 0;
inline constexpr USHORT SSF_INHERTOPT_PARENT = 1;
inline constexpr USHORT SSF_TYPE_DEFAULT = 0;
inline constexpr USHORT SSF_CONTROL_VISIBLE = 0x0000;

struct STARTDATA {
    USHORT Length = sizeof(STARTDATA);
    USHORT Related = SSF_RELATED_INDEPENDENT;
    USHORT FgBg = SSF_FGBG_FORE;
    USHORT TraceOpt = SSF_TRACEOPT_NONE;
    std::string PgmTitle;
    std::string PgmName;    // the program
    std::string PgmInputs;  // its parameters, given to it as one argument when not empty
    std::string TermQ;
    std::string Environment;
    USHORT InheritOpt = SSF_INHERTOPT_SHELL;
    USHORT SessionType = SSF_TYPE_DEFAULT;
    std::string IconFile;
    HPROGRAM PgmHandle = NULLHANDLE;
    USHORT PgmControl = SSF_CONTROL_VISIBLE;
    LONG InitXPos = 0, InitYPos = 0, InitXSize = 0, InitYSize = 0;
    std::string ObjectBuffer;  // name of a failing module
    ULONG ObjectBuffLen = 0;
};
// 0 when the session was started. The program does not wait for it.
APIRET DosStartSession(const STARTDATA* start, ULONG* sessionId, PID* process);

// The status line along the bottom of a frame window: three parts, each a text and, where the
// program puts one, a push button. The window system keeps them, so that every display shows
// them and tests can read them. Pressing a part's button sends WM_COMMAND with its command to
// the frame (CMDSRC_PUSHBUTTON).
inline constexpr ULONG TVSL_FILES = 1;  // the files being edited
inline constexpr ULONG TVSL_SAVED = 2;  // what the last Save changed
inline constexpr ULONG TVSL_CHECK = 3;  // the boot check's verdict
BOOL TvSetStatusText(HWND frame, ULONG part, const std::string& text);
std::string TvQueryStatusText(HWND frame, ULONG part);
// An empty label removes the part's button.
BOOL TvSetStatusButton(HWND frame, ULONG part, USHORT command, const std::string& label);

// A message box as WinMessageBox shows it, with a detail below its text: the file and the
// system's reason behind a failure, for instance. An empty detail gives the plain box.
ULONG TvMessageBoxDetail(HWND parent, HWND owner, const std::string& text, const std::string& title,
                         const std::string& detail, USHORT windowId, ULONG style);

// TRUE once the desktop has asked the program to end from outside (the session ends, or a
// terminal or kill asks it to), FALSE otherwise. From then on every message box answers as its
// Escape would, and the program ends without asking the user anything more.
BOOL TvProgramEnding();
