#pragma once

#include <QString>

class QObject;
class QWindow;

// A page's JavaScript dialogs, drawn by the host: an alert with its one default button, a confirm
// with "OK" then "Annuler" (true only for "OK"). A prompt gets no answer (null) and a
// before-unload lets the page go. The dialog does not block: the page waits for its answer while
// the desktop keeps drawing, and it is modal to the window it belongs to.
namespace BrowserDialogs {

enum class Kind { Alert, Confirm, Prompt, BeforeUnload };

// The answer to a request of the engine's view (its "type", "message", "accepted",
// dialogAccept(), dialogReject()), under the given title.
void answer(QObject *request, const QString &title, QWindow *window);

} // namespace BrowserDialogs
