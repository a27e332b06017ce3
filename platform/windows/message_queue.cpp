// The anchor block and the message queue. Messages are delivered by direct calls on the one
// thread, so the queue holds nothing; the handles only show that the program started the
// window system.

#include "platform/pm.h"
#include "platform/windows/window_table.h"

HAB WinInitialize(ULONG) {
    return tollvane::NewHandle();
}

HMQ WinCreateMsgQueue(HAB, LONG) {
    return tollvane::NewHandle();
}

BOOL WinDestroyMsgQueue(HMQ queue) {
    return queue != NULLHANDLE ? TRUE : FALSE;
}

BOOL WinTerminate(HAB anchor) {
    return anchor != NULLHANDLE ? TRUE : FALSE;
}
