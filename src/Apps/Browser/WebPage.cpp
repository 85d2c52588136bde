/*
 * Turns a tab's page commands into property writes and method calls by name on a QML view. The
 * view is held by a guarded pointer, tested before each call because the view can be destroyed
 * first.
 */
#include "WebPage.h"

#include <QMetaObject>
#include <QVariant>

ViewPage::ViewPage(QObject *view)
    : m_view(view)
{ }

void ViewPage::load(const QUrl &url)
{
    if (m_view)
        m_view->setProperty("url", QVariant::fromValue(url));
}
void ViewPage::stop()
{
    if (m_view)
        QMetaObject::invokeMethod(m_view, "stop");
}
void ViewPage::reload()
{
    if (m_view)
        QMetaObject::invokeMethod(m_view, "reload");
}
void ViewPage::back()
{
    if (m_view)
        QMetaObject::invokeMethod(m_view, "goBack");
}
void ViewPage::forward()
{
    if (m_view)
        QMetaObject::invokeMethod(m_view, "goForward");
}
void ViewPage::loadHtml(const QString &html, const QUrl &baseUrl)
{
    // The argument types must match the view's method, as it is looked up by signature at run
    // time.
    if (m_view)
        QMetaObject::invokeMethod(m_view, "loadHtml", Q_ARG(QString, html), Q_ARG(QUrl, baseUrl));
}
