#pragma once

#include <windows.h>

#include <oleacc.h>

namespace autorun::win32 {

// Sent to a control by its screen reader's default action: the click runs from the message
// loop, so that a script waiting in a message box does not hold the screen reader's call.
constexpr UINT accessibleClick = WM_APP + 3;

// The answer to WM_GETOBJECT for the client area of a control that draws a model object: an
// IAccessible that a screen reader asks for the object's role, name, state and place, and
// whose default action clicks it.
LRESULT answerAccessibleClient(HWND control, WPARAM wParam);
// That IAccessible itself, as the screen reader's side of the marshalling sees it; the caller
// releases it.
IAccessible* createAccessibleClient(HWND control);

}
