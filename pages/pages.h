/*
 * Declares the entry points through which window messages reach the pages, each with the usual
 * Presentation Manager parameters; the shell, path, FAT and HPFS procedures pass all four
 * unchanged to PageProcedure, instantiated with that page's own Rows of message and command
 * handlers.
 */
#pragma once
// The dialog procedures of the notebook pages, one source file each.

#include "platform/pm.h"

MRESULT wpShellPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT wpStartupPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT wpTaskingPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT wpPathSettingsPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT wpSystemPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT wpSwapFilePage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT wpFATSettingsPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT wpHPFSSettingsPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT wpDOSSettingsPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT wpUserPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT wpAboutPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
