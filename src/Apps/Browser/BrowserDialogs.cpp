/*
 * Answers a page's dialog request, either at once or through a message box that stays open after
 * answer() returns. Both paths end in finish(), which calls the accept or reject method and then
 * schedules the request's deletion. The request has to outlive the handler, so answer() takes
 * ownership before it chooses a path.
 */
#include "BrowserDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QQmlEngine>
#include <QWindow>

namespace BrowserDialogs {

namespace {

void finish(QObject *request, bool accept)
{
    if (!request)
        return;
    QMetaObject::invokeMethod(request, accept ? "dialogAccept" : "dialogReject");
    request->deleteLater();
}

} // namespace

void answer(QObject *request, const QString &title, QWindow *window)
{
    if (!request)
        return;
    request->setProperty("accepted", true);
    // Kept until answered: the page waits for it after the handler has returned.
    QQmlEngine::setObjectOwnership(request, QQmlEngine::CppOwnership);
    // The cast relies on Kind listing its values in the order of the engine's type numbers.
    const auto kind = Kind(request->property("type").toInt());
    // QMessageBox is a widget and needs a QApplication; without one, alerts and confirms are
    // rejected too.
    if (kind == Kind::Prompt || kind == Kind::BeforeUnload
        || !qobject_cast<QApplication *>(QCoreApplication::instance())) {
        finish(request, kind == Kind::BeforeUnload);
        return;
    }
    auto *box = new QMessageBox;
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("browserDialog"));
    box->setTextFormat(Qt::PlainText);
    box->setText(title);
    box->setInformativeText(request->property("message").toString());
    // The page's message is its own text, never markup of ours.
    if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        label->setTextFormat(Qt::PlainText);
    if (kind == Kind::Confirm) {
        QPushButton *ok = box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        QPushButton *cancel = box->addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole);
        box->setDefaultButton(ok);
        box->setEscapeButton(cancel);
    } else {
        box->setStandardButtons(QMessageBox::Ok);
    }
    box->setWindowModality(Qt::WindowModal);
    // Creates the native window now; before that, windowHandle() is null and no transient parent
    // could be set.
    box->winId();
    if (window && box->windowHandle())
        box->windowHandle()->setTransientParent(window);
    QPointer<QObject> pending(request);
    QObject::connect(box, &QMessageBox::finished, request, [box, pending, kind] {
        // An alert is accepted however it is closed, a confirm only through its OK button.
        const bool ok = kind == Kind::Alert
            || (box->clickedButton() && box->buttonRole(box->clickedButton()) == QMessageBox::AcceptRole);
        finish(pending, ok);
    });
    box->open();
}

} // namespace BrowserDialogs
